/*
 * Holds for a field with MZI 1 that starts a new Sachbereich, including the first one of all.
 */
#include "comp/tavooxa2/print/expressions/Bedingungen.h"

namespace tavo::print2 {

bool Bedingung_hatMZI_1_istSachbereichswechsel::evaluate(FormatState* state, FormatTemplateInstanceAbstract* /*instance*/)
{
    BaseIntrusivePtr<DataField> field;
    return getAktuellesFeld(state, field) && hatMZI_1(field.get()) && istSachbereichswechsel(state);
}

}  // namespace tavo::print2
