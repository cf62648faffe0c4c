/*
 * Accepts a signed live print in client mode, judged from global variables alone. Only the exact
 * document type FZD is excluded, so FZDoMStB and KEeU pass that term like any ordinary type.
 */
#include "comp/tavooxa2/print/expressions/Bedingungen.h"

#include "platform/print2/PrintKeys.h"

namespace tavo::print2 {

namespace {

const char* const kQuelle = "comp/tavooxa2/print/expressions/Bedingung_nichtFuerFABestimmt";

}  // namespace

bool Bedingung_nichtFuerFABestimmt::evaluate(FormatState* state, FormatTemplateInstanceAbstract* /*instance*/)
{
    const BaseIntrusivePtr<FormatStateVariables> global = globalOderAbbruch(state, kQuelle, __LINE__);
    return text(*global, "export.tavoprint.betriebsmodus") == "client" &&
           text(*global, "export.dokument.typ") != "FZD" && druckmodus(*global) == PRINT_MODE_LIVE &&
           text(*global, "export.steuerfall.istSigniert") == "ja";
}

}  // namespace tavo::print2
