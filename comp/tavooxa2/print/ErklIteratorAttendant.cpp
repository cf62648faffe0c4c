/*
 * Keeps the Sachbereich of each finished field as a string variable in the global store, so that
 * it outlives the field itself.
 */
#include "comp/tavooxa2/print/ErklIteratorAttendant.h"

#include "comp/tavooxa2/print/PrintLog.h"
#include "platform/print2/PrintKeys.h"

namespace tavo::print2 {

ErklIteratorAttendant::ErklIteratorAttendant() = default;
ErklIteratorAttendant::~ErklIteratorAttendant() = default;

void ErklIteratorAttendant::dump(std::ostream& out) const
{
    out << "ErklIteratorAttendant " << getName();
}

void ErklIteratorAttendant::endFeld(FormatState* state, FormatTemplateInstanceAbstract*, DataField* field)
{
    if (field == nullptr || !field->hasSachbereich()) {
        return;
    }
    BaseIntrusivePtr<FormatStateVariables> global;
    // Without a global store the value is dropped silently: nothing is set and nothing is logged.
    if (!getVariables(state, FormatState::SCOPE_GLOBAL, global)) {
        return;
    }
    const std::string& key = getContext_KEY_LETZTER_SB();
    global->setStringVariable(key, field->getSachbereich());
    printLog(1, "Setze >" + key + "< auf >" + field->getSachbereich() + "<");
}

}  // namespace tavo::print2
