#pragma once

#include <string>
#include <vector>

#include "platform/print2/FormatFixationExternalClass.h"

namespace tavo::ustq71 {

// The fixation the print template of the annual VAT return names: decides
// the document type (KE, the adviser print-out FZD, the authenticated
// dispatch without adviser FZDoMStB, or none), exports the data of the
// adviser's cooperation and runs the general declaration fixation.
class UStQ71Vorbereitung : public print2::FormatFixationExternalClass {
public:
    UStQ71Vorbereitung();
    ~UStQ71Vorbereitung() override;

    void prepare(print2::FormatState* state, std::vector<std::string> names,
                 const print2::SimplyTypedMap& classVariables, print2::SimplyTypedMap& exportVariables) override;
    void finish(print2::FormatState* state) override;
};

}  // namespace tavo::ustq71
