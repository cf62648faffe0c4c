/*
 * Holds when the current field has a Kennzahl. The global store must exist too, though nothing is
 * read from it.
 */
#include "comp/tavooxa2/print/expressions/Bedingungen.h"

namespace tavo::print2 {

bool Bedingung_hatKennzahl::evaluate(FormatState* state, FormatTemplateInstanceAbstract* /*instance*/)
{
    BaseIntrusivePtr<FormatStateVariables> global;
    BaseIntrusivePtr<DataField> field;
    return getGlobalUndFeld(state, global, field) && hatKennzahl(field.get());
}

}  // namespace tavo::print2
