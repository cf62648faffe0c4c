/*
 * Reacts to print events by keeping variables that the rest of the print run can read. Each field
 * with a Kennzahl raises a counter in the global scope, and a multiple-entry group sets a flag in
 * the local scope. The attendant itself keeps no state for this.
 */
#include "ustq71/UStQ71GenericIteratorAttendant.h"

#include <string>

#include "comp/tavooxa2/print/PrintLog.h"
#include "platform/print2/FormatTemplate.h"
#include "platform/print2/PrintKeys.h"
#include "util/TraceScope.h"

namespace tavo::ustq71 {

using print2::BaseIntrusivePtr;
using print2::FormatState;
using print2::FormatStateVariables;
using print2::printLog;

UStQ71GenericIteratorAttendant::UStQ71GenericIteratorAttendant() = default;
UStQ71GenericIteratorAttendant::~UStQ71GenericIteratorAttendant() = default;

void UStQ71GenericIteratorAttendant::dump(std::ostream& out) const
{
    out << "UStQ71GenericIteratorAttendant " << getName();
}

void UStQ71GenericIteratorAttendant::beginFeld(FormatState* state, print2::FormatTemplateInstanceAbstract* instance,
                                               print2::DataField* field)
{
    BaseIntrusivePtr<FormatStateVariables> global;
    // Without global variables the whole event is skipped, the base handling included.
    if (!getVariables(state, FormatState::SCOPE_GLOBAL, global)) {
        return;
    }
    // Comes before the check for a Kennzahl, so that fields without one still get the base
    // handling.
    BasicIteratorAttendant::beginFeld(state, instance, field);
    if (field == nullptr || !field->hasKennzahl()) {
        return;
    }
    const std::string& key = print2::getContext_KEY_FELDMITKZ_NUMMER();
    // Starts at 0 for the case that no count is stored yet: the first field with a Kennzahl stores
    // 1, the third stores 3.
    int anzahl = 0;
    global->getIntVariable(key, anzahl);
    printLog(1, "Setze " + key + " auf : " + std::to_string(anzahl + 1));
    global->setIntVariable(key, anzahl + 1);
}

void UStQ71GenericIteratorAttendant::beginMehrfachangabe(FormatState* state,
                                                         print2::FormatTemplateInstanceAbstract* instance)
{
    const util::TraceScope trace(0, "tavo::ustq71::UStQ71GenericIteratorAttendant::beginMehrfachangabe");
    FormatStateVariables* lokal = state != nullptr ? state->getLocalVariables() : nullptr;
    if (lokal == nullptr) {
        printLog(4, "Kein lokaler Gueltigkeitsbereich fuer Variablen verfuegbar - Abbruch");
        return;
    }
    // dynamic_cast passes null through, so a missing instance, a missing template and a template
    // that is no group all end at the check below.
    auto* gruppe = dynamic_cast<print2::FormatTemplateGroup*>(instance != nullptr ? instance->getTemplate() : nullptr);
    if (gruppe == nullptr) {
        return;
    }
    for (const auto& angabe : gruppe->getMembers()) {
        std::string position;
        std::string vorlageRef;
        angabe->getConfiguration()->getParameterAsString("position", position);
        angabe->getConfiguration()->getParameterAsString("vorlageRef", vorlageRef);
        // Position "1" with "angabe_xfeld" leaves the variable alone, position "1" with any other
        // or an empty vorlageRef sets it, and position "2" is not looked at. No opposite value is
        // written.
        if (position == "1" && vorlageRef != "angabe_xfeld") {
            lokal->setStringVariable("mehrfachangabe.hat.hilfsspalte", "ja");
        }
    }
}

}  // namespace tavo::ustq71
