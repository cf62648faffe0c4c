/*
 * Holds when the local variable "mehrfachangabe.hat.hilfsspalte" is exactly "ja"; a missing
 * variable or local store gives false.
 */
#include "comp/tavooxa2/print/expressions/Bedingungen.h"

namespace tavo::print2 {

bool Bedingung_hatHilfsspalte::evaluate(FormatState* state, FormatTemplateInstanceAbstract* /*instance*/)
{
    BaseIntrusivePtr<FormatStateVariables> lokal;
    if (!getVariables(state, FormatState::SCOPE_LOCAL, lokal)) {
        return false;
    }
    return text(*lokal, "mehrfachangabe.hat.hilfsspalte") == "ja";
}

}  // namespace tavo::print2
