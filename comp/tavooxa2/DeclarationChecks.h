#pragma once

#include <string>
#include <vector>

#include "comp/tavooxa2/DataProcessingInfo.h"
#include "comp/tavooxa2/OXAIdentifier.h"
#include "comp/tavooxa2/ProcessingStep.h"

namespace korvelrules_51_0 {
class IMetaDatenartVZApp;
}

namespace tavo::oxa2 {

// Checks of the declaration header, the receipt-reference data and the inserted-field markers.

// Whether a block may carry receipt-reference data, and their form.
// Its checks are not built yet: until they are, it passes every delivery.
class CheckMurnDaten : public INutzdatenProcessingStep {
public:
    CheckMurnDaten(const korvelrules_51_0::IMetaDatenartVZApp* meta, bool murnDatenErlaubt, bool eingeschraenkt, std::vector<std::string> erlaubteWerte);
    ~CheckMurnDaten() override;
    int process(plugin2::iface::IControlData* control, OXADaten* block, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;

private:
    [[maybe_unused]] const korvelrules_51_0::IMetaDatenartVZApp* meta_;
    [[maybe_unused]] bool murnDatenErlaubt_;
    [[maybe_unused]] bool eingeschraenkt_;
    [[maybe_unused]] std::vector<std::string> erlaubteWerte_;
};

// The authentication field against the transmission data.
// Its checks are not built yet: until they are, it passes every delivery.
class CheckAuthentification : public INutzdatenProcessingStep {
public:
    explicit CheckAuthentification(OXAIdentifier feld);
    ~CheckAuthentification() override;
    int process(plugin2::iface::IControlData* control, OXADaten* block, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;

private:
    [[maybe_unused]] OXAIdentifier feld_;
};

// The receiver of the header against the tax number.
// Its checks are not built yet: until they are, it passes every delivery.
class CheckErklEmpfaenger : public IErklProcessingStep {
public:
    explicit CheckErklEmpfaenger(const DataProcessingInfo& info);
    ~CheckErklEmpfaenger() override;
    int process(plugin2::iface::IControlData* control, OXAErklDaten* erklaerung, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;

private:
    [[maybe_unused]] char gueltigeEmpfaengerArt_;
};

// The kind of notice retrieval.
// Its checks are not built yet: until they are, it passes every delivery.
class CheckRueckuebermittlungE : public IErklProcessingStep {
public:
    CheckRueckuebermittlungE();
    ~CheckRueckuebermittlungE() override;
    int process(plugin2::iface::IControlData* control, OXAErklDaten* erklaerung, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;
};

// The public key of the notice retrieval.
// Its checks are not built yet: until they are, it passes every delivery.
class CheckSchluesselRueckuebermittlungE : public IErklProcessingStep {
public:
    CheckSchluesselRueckuebermittlungE();
    ~CheckSchluesselRueckuebermittlungE() override;
    int process(plugin2::iface::IControlData* control, OXAErklDaten* erklaerung, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;
};

// The inserted-field markers of the payload.
// Its checks are not built yet: until they are, it passes every delivery.
class CheckEingefuegtKennzeichen : public INutzdatenProcessingStep {
public:
    explicit CheckEingefuegtKennzeichen(const korvelrules_51_0::IMetaDatenartVZApp* meta);
    ~CheckEingefuegtKennzeichen() override;
    int process(plugin2::iface::IControlData* control, OXADaten* block, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;

private:
    [[maybe_unused]] const korvelrules_51_0::IMetaDatenartVZApp* meta_;
};

}  // namespace tavo::oxa2
