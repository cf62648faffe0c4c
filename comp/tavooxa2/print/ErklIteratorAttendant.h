#pragma once

#include "comp/tavooxa2/print/BasicIteratorAttendant.h"

namespace tavo::print2 {

// Also remembers, in the global store, the Sachbereich of the last printed
// field that had one (read by the Sachbereich-change conditions).
class ErklIteratorAttendant : public BasicIteratorAttendant {
public:
    ErklIteratorAttendant();
    ~ErklIteratorAttendant() override;
    void dump(std::ostream& out) const override;

    void endFeld(FormatState* state, FormatTemplateInstanceAbstract* instance, DataField* field) override;
};

}  // namespace tavo::print2
