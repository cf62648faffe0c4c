#pragma once

#include "comp/tavooxa2/print/ErklIteratorAttendant.h"

namespace tavo::ustq71 {

// The main attendant of the annual VAT return: also counts the printed
// fields that carry a Kennzahl and marks multiple-entry rows whose first
// column is a help column.
class UStQ71GenericIteratorAttendant : public print2::ErklIteratorAttendant {
public:
    UStQ71GenericIteratorAttendant();
    ~UStQ71GenericIteratorAttendant() override;
    void dump(std::ostream& out) const override;

    void beginFeld(print2::FormatState* state, print2::FormatTemplateInstanceAbstract* instance,
                   print2::DataField* field) override;
    void beginMehrfachangabe(print2::FormatState* state, print2::FormatTemplateInstanceAbstract* instance) override;
};

}  // namespace tavo::ustq71
