#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "comp/tavooxa2/OxaApplikationsbedingung.h"
#include "comp/tavooxa2/ProcessingStep.h"
#include "korvelrules/engine/IQYValidator.h"

namespace korvelrules_51_0 {
class IMetaDatenartVZApp;
}

namespace tavo::oxa2 {

class FeldPfadTabelle;
class OxaErgebnisAdapter;

// The block step that runs the form's validator on one data block: run
// options from the control data and settings, the empty-context check, the
// adapters of the rule engine, and the result code from the counts of errors
// and hints.
class OxaValidator : public INutzdatenProcessingStep {
public:
    // The empty-context check as the metadata's schema version asks.
    // pfade, when given for the validator's metadata, answers for the paths it holds
    // whether they name a group; not owned.
    explicit OxaValidator(const korvelrules_51_0::IQYValidator* validator, const FeldPfadTabelle* pfade = nullptr);
    OxaValidator(const korvelrules_51_0::IQYValidator* validator, bool leereKontextePruefen,
                 const FeldPfadTabelle* pfade = nullptr);
    ~OxaValidator() override;

    int process(plugin2::iface::IControlData* control, OXADaten* block, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;
    // Logs again what the constructor logged, for a step that serves one more delivery.
    void meldeAufbau() const;

    // An existing name is overwritten in the map; every condition stays owned.
    void addApplikationsbedingung(const std::string& name, std::unique_ptr<OxaApplikationsbedingung> bedingung);
    void setKontextAllerBedingungen(plugin2::iface::IControlData* control, OXADaten* block, ProcessingContext* context,
                                    OxaErgebnisAdapter* ergebnis);

private:
    int runValidation(plugin2::iface::IControlData* control, OXADaten* block, ProcessingContext* context,
                      plugin2::iface::IResultCollector* results);

    korvelrules_51_0::ApplikationsBedingungen bedingungen_;
    std::vector<std::unique_ptr<OxaApplikationsbedingung>> bedingungObjekte_;
    const korvelrules_51_0::IQYValidator* validator_;
    bool leereKontextePruefen_;
    // The check was set from the metadata's schema version, not given.
    bool ausSchemaversion_ = false;
    const FeldPfadTabelle* pfade_;
};

// Active unless the metadata's "kXMLSchemaSpecificationVersion" begins with
// "1." (two characters at least); without a text value inactive.
bool isLeereKontextePruefungAktiv(const korvelrules_51_0::IMetaDatenartVZApp* meta);

}  // namespace tavo::oxa2
