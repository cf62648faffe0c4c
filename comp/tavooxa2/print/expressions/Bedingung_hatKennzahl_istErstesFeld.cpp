/*
 * Holds for a field with a Kennzahl while the counter in the global store is 1. A missing counter
 * gives false, and the field is then not examined.
 */
#include "comp/tavooxa2/print/expressions/Bedingungen.h"

#include "platform/print2/PrintKeys.h"

namespace tavo::print2 {

bool Bedingung_hatKennzahl_istErstesFeld::evaluate(FormatState* state, FormatTemplateInstanceAbstract* /*instance*/)
{
    BaseIntrusivePtr<FormatStateVariables> global;
    BaseIntrusivePtr<DataField> field;
    if (!getGlobalUndFeld(state, global, field)) {
        return false;
    }
    int nummer = 0;
    return global->getIntVariable(getContext_KEY_FELDMITKZ_NUMMER(), nummer) && nummer == 1 &&
           hatKennzahl(field.get());
}

}  // namespace tavo::print2
