#pragma once

#include <string>
#include <vector>

#include "platform/print2/FormatContext.h"
#include "platform/print2/FormatStateVariables.h"
#include "platform/print2/IteratorAttendant.h"
#include "util/Pattern.h"

namespace tavo::plugin2::iface {
class IPrintDaten;
}

namespace tavo::print2 {

// Fills the variables of block texts with data of the current position:
// "$name.Wert$" with the field's display value, "$#path$" with the current
// repetition number of the path. A text handed over by addFormatContext is
// rewritten at the beginning of the next field. Inserted text is never
// searched again, so a value that itself looks like a variable prints as it
// stands.
class BlockVariableAttendant : public IteratorAttendant {
public:
    BlockVariableAttendant();
    ~BlockVariableAttendant() override;
    void dump(std::ostream& out) const override;

    void beginFeld(FormatState* state, FormatTemplateInstanceAbstract* instance, DataField* field) override;
    void addFormatContext(FormatState* state, BaseIntrusivePtr<FormatContext> context) override;

    // The value of a value variable for data kinds without A12DV: the
    // field's occurrence in form vordruckNr and sub-area usb.
    std::string replaceVariable(const plugin2::iface::IPrintDaten& printDaten, const std::string& name,
                                long vordruckNr, long usb) const;

private:
    void ersetze(FormatState* state, FormatStateVariables& lokal, const plugin2::iface::IPrintDaten& printDaten,
                 FormatContext& kontext) const;

    std::vector<BaseIntrusivePtr<FormatContext>> offen_;
    util::Pattern erkennung_;
    util::Pattern wertVariable_;
    util::Pattern indexVariable_;
};

}  // namespace tavo::print2
