#pragma once

#include <string>
#include <vector>

#include "comp/tavooxa2/ProcessingStep.h"

namespace korvelrules_51_0 {
class IMetaDatenartVZApp;
}

namespace tavo::oxa2 {

// Whether a block may carry receipt-reference data for this data kind and
// test marker, and whether they are well formed: the MurnId with its check
// character, the VerifikationsId, and the reference ids of single fields.
class CheckMurnDaten : public INutzdatenProcessingStep {
public:
    // erlaubteTestmerker: the test markers allowed when eingeschraenkt is
    // set, each entry a '|'-separated list (entries are joined by '|').
    CheckMurnDaten(const korvelrules_51_0::IMetaDatenartVZApp* meta, bool murnDatenErlaubt, bool eingeschraenkt,
                   std::vector<std::string> erlaubteTestmerker);
    ~CheckMurnDaten() override;
    int process(plugin2::iface::IControlData* control, OXADaten* block, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;

    static bool checkMurnId(const std::string& murnId);
    // On failure one error text is appended to fehler.
    static bool checkUuid(const std::string& uuid, std::string& fehler);
    // False for an empty value, true for an empty list, else whether the
    // value is one of the '|'-separated entries.
    static bool isInListe(const std::string& wert, const std::string& liste);

private:
    int checkReferenzIds(const OXADaten& block) const;

    const korvelrules_51_0::IMetaDatenartVZApp* meta_;
    bool murnDatenErlaubt_;
    bool eingeschraenkt_;
    std::string erlaubteTestmerker_;
};

}  // namespace tavo::oxa2
