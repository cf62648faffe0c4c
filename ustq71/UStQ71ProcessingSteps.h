#pragma once

#include <string>

#include "comp/tavooxa2/DataProcessingInfo.h"
#include "comp/tavooxa2/ProcessingSteps.h"
#include "korvelrules/engine/IQYValidator.h"

namespace tavo::oxa2 {
class OxaValidator;
}

namespace korvelrules_51_0 {
class IMetaDatenartVZApp;
}

namespace tavo::ustq71 {

struct UStQ71Felder;

// The processing of a delivery of the annual VAT return: delivery checks,
// then per block the header and declaration checks, the enrichments around
// the validation, last the receiver of the transfer header.
class UStQ71ProcessingSteps : public oxa2::IProcessingStep {
public:
    // No argument is owned; the validator must hand out its metadata. felder, when given
    // for the validator's metadata, spare the lookups of the fields the enrichments fill.
    UStQ71ProcessingSteps(const korvelrules_51_0::IQYValidator& validator, const oxa2::DataProcessingInfo& info,
                          const UStQ71Felder* felder = nullptr);
    ~UStQ71ProcessingSteps() override;

    int process(plugin2::iface::IProcessingData* daten, oxa2::ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;
    int countSteps(const std::string& className) const override;

    // Whether a pipeline built now from these arguments would be this one: the same
    // validator with the same metadata, the same fields and what the steps take from
    // the processing information. Throws what building throws from the information.
    bool passtZu(const korvelrules_51_0::IQYValidator& validator, const oxa2::DataProcessingInfo& info,
                 const UStQ71Felder* felder) const;
    // Logs again what building the pipeline logged, for a pipeline that serves one more call:
    // every call's log reads the same whether its pipeline is new or not.
    void meldeAufbau() const;

private:
    const korvelrules_51_0::IQYValidator* validator_;
    const korvelrules_51_0::IMetaDatenartVZApp* meta_ = nullptr;
    const UStQ71Felder* felder_ = nullptr;
    unsigned int hoechstzahlBloecke_ = 0;
    char empfaengerArt_ = 0;
    // The validation step among the steps (owned by them).
    const oxa2::OxaValidator* validierung_ = nullptr;
    oxa2::ProcessingSteps root_;
};

}  // namespace tavo::ustq71
