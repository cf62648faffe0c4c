#pragma once

#include <string>

#include "comp/tavooxa2/CheckEmpfaenger.h"
#include "comp/tavooxa2/DataProcessingInfo.h"
#include "comp/tavooxa2/FeldPfadTabelle.h"
#include "comp/tavooxa2/OXAIdentifier.h"
#include "comp/tavooxa2/ProcessingStep.h"

namespace korvelrules_51_0 {
class IMetaDatenartVZApp;
}

namespace tavo::oxa2 {

// Checks of a block or tax return before the generated rules run. The
// authentication, receiver and notice-retrieval checks report numbered
// errors of the host's catalogue and answer 610001002, so processing goes on.

// The authentication field against the transmission data.
class CheckAuthentification : public INutzdatenProcessingStep {
public:
    explicit CheckAuthentification(OXAIdentifier feld);
    ~CheckAuthentification() override;
    int process(plugin2::iface::IControlData* control, OXADaten* block, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;

private:
    OXAIdentifier feld_;
};

// The receiver of the header against the tax number, then by the receiver kind.
class CheckErklEmpfaenger : public IErklProcessingStep {
public:
    explicit CheckErklEmpfaenger(const DataProcessingInfo& info);
    explicit CheckErklEmpfaenger(char gueltigeEmpfaengerArt);
    ~CheckErklEmpfaenger() override;
    int process(plugin2::iface::IControlData* control, OXAErklDaten* erklaerung, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;

private:
    CheckEmpfaenger empfaenger_;
};

// The kind of notice retrieval: "INTERNET" when a notice is wanted, else none.
class CheckRueckuebermittlungE : public IErklProcessingStep {
public:
    CheckRueckuebermittlungE();
    ~CheckRueckuebermittlungE() override;
    int process(plugin2::iface::IControlData* control, OXAErklDaten* erklaerung, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;
};

// Fields whose metadata carry the inserted marker "J" or "P": the plug-in
// fills them itself, so a delivery must not bring them.
class CheckEingefuegtKennzeichen : public INutzdatenProcessingStep {
public:
    // pfade, when given for the same metadata, answers the paths it holds; not owned.
    explicit CheckEingefuegtKennzeichen(const korvelrules_51_0::IMetaDatenartVZApp* meta,
                                        const FeldPfadTabelle* pfade = nullptr);
    ~CheckEingefuegtKennzeichen() override;
    int process(plugin2::iface::IControlData* control, OXADaten* block, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;

private:
    const korvelrules_51_0::IMetaDatenartVZApp* meta_;
    const FeldPfadTabelle* pfade_;
};

// The manufacturer id of the transmission data as a number: -1 unless its
// trimmed text is made of digits only.
int herstellerNummer(const std::string& herstellerId);

}  // namespace tavo::oxa2
