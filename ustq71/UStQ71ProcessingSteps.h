#pragma once

#include <string>

#include "comp/tavooxa2/DataProcessingInfo.h"
#include "comp/tavooxa2/ProcessingSteps.h"
#include "korvelrules/engine/IQYValidator.h"

namespace tavo::ustq71 {

// The processing of a delivery of the annual VAT return: delivery checks,
// then per block the header and declaration checks, the enrichments around
// the validation, last the receiver of the transfer header.
class UStQ71ProcessingSteps : public oxa2::IProcessingStep {
public:
    // Neither argument is owned; the validator must hand out its metadata.
    UStQ71ProcessingSteps(const korvelrules_51_0::IQYValidator& validator, const oxa2::DataProcessingInfo& info);
    ~UStQ71ProcessingSteps() override;

    int process(plugin2::iface::IProcessingData* daten, oxa2::ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;
    int countSteps(const std::string& className) const override;

private:
    oxa2::ProcessingSteps root_;
};

}  // namespace tavo::ustq71
