/*
 * Tests the document type, reversed when the parameter "negiert" is "ja" in any case. A missing
 * type counts as no match, so the reversed form holds; a missing global store gives false either
 * way.
 */
#include "comp/tavooxa2/print/expressions/Bedingungen.h"

#include "util/Utf8.h"

namespace tavo::print2 {

bool Bedingung_istFZDoderKEeU::evaluate(FormatState* state, FormatTemplateInstanceAbstract* /*instance*/)
{
    BaseIntrusivePtr<FormatStateVariables> global;
    if (!getVariables(state, FormatState::SCOPE_GLOBAL, global)) {
        return false;
    }
    std::string typ;
    const bool ergebnis = global->getStringVariable("export.dokument.typ", typ) && istFZDoderKEeUTyp(typ);
    return util::toUpper(getParameter("negiert")) == "JA" ? !ergebnis : ergebnis;
}

}  // namespace tavo::print2
