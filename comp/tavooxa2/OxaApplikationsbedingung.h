#pragma once

#include <set>
#include <string>

#include "korvelrules/engine/IApplikationsBed.h"

namespace tavo::plugin2::iface {
class IControlData;
}

namespace tavo::oxa2 {

class OXADaten;
class OxaErgebnisAdapter;
class ProcessingContext;

// An application condition of rules that decides from the processing call it
// belongs to; the validation step hands it that call's objects before every
// validator run. None of them is owned.
class OxaApplikationsbedingung : public korvelrules_51_0::IApplikationsBed {
public:
    OxaApplikationsbedingung();
    ~OxaApplikationsbedingung() override;

    void setKontext(plugin2::iface::IControlData* control, OXADaten* block, ProcessingContext* context,
                    OxaErgebnisAdapter* ergebnis);
    plugin2::iface::IControlData* getControlData() const { return control_; }
    OXADaten* getBlock() const { return block_; }
    ProcessingContext* getProcessingContext() const { return context_; }
    OxaErgebnisAdapter* getErgebnis() const { return ergebnis_; }

private:
    plugin2::iface::IControlData* control_ = nullptr;
    OXADaten* block_ = nullptr;
    ProcessingContext* context_ = nullptr;
    OxaErgebnisAdapter* ergebnis_ = nullptr;
};

// "TAVO_DV_Freigabedatum_pruefen": the release-date rules apply unless the
// caller set the processing flag "TAVO_VALIDIERE_OHNE_FREIGABEDATUM" and either
// sent no transmission data or is a manufacturer of the built-in list.
class CheckFreigabedatumPruefen : public OxaApplikationsbedingung {
public:
    CheckFreigabedatumPruefen();
    ~CheckFreigabedatumPruefen() override;

    bool isErfuellt(korvelrules_51_0::IDaten* daten, const korvelrules_51_0::IIdentifier* feld,
                    std::set<const korvelrules_51_0::IIdentifier*>& erzeugt,
                    const std::set<const korvelrules_51_0::IIdentifier*>& formalFehler,
                    korvelrules_51_0::ILogger* logger) override;
};

// The manufacturer id read as a decimal int (leading blanks and a sign
// allowed, stopping at the first non-digit) is on the built-in list. An id
// without digits or out of range is logged and not on it.
bool isHerstellerFreigegeben(const std::string& herstellerId);

}  // namespace tavo::oxa2
