/*
 * Decides whether a print-out is signed and has a transmission date, using global variables only.
 * Without the global scope or the current field the answer is false.
 */
#include "comp/tavooxa2/print/expressions/Bedingungen.h"

namespace tavo::print2 {

bool Bedingung_mitSendAuthVersendet::evaluate(FormatState* state, FormatTemplateInstanceAbstract* /*instance*/)
{
    BaseIntrusivePtr<FormatStateVariables> global;
    BaseIntrusivePtr<DataField> field;
    if (!getGlobalUndFeld(state, global, field)) {
        return false;
    }
    return global->hasVariable("export.meta.datenuebermittlung.datum") &&
           text(*global, "export.steuerfall.istSigniert") == "ja";
}

}  // namespace tavo::print2
