/*
 * Holds when the operating mode is "client" or "unbekannt", the document is not an "FZD" and the
 * print mode is not live. An absent operating mode gives false, an absent print mode does not
 * prevent true.
 */
#include "comp/tavooxa2/print/expressions/Bedingungen.h"

#include "platform/print2/PrintKeys.h"

namespace tavo::print2 {

namespace {

const char* const kQuelle = "comp/tavooxa2/print/expressions/Bedingung_istVorschau";

}  // namespace

bool Bedingung_istVorschau::evaluate(FormatState* state, FormatTemplateInstanceAbstract* /*instance*/)
{
    const BaseIntrusivePtr<FormatStateVariables> global = globalOderAbbruch(state, kQuelle, __LINE__);
    const std::string modus = text(*global, "export.tavoprint.betriebsmodus");
    return (modus == "client" || modus == "unbekannt") && text(*global, "export.dokument.typ") != "FZD" &&
           druckmodus(*global) != PRINT_MODE_LIVE;
}

}  // namespace tavo::print2
