/*
 * Holds for a field with a Kennzahl whose Sachbereich equals the stored one; a field without
 * Sachbereich passes too.
 */
#include "comp/tavooxa2/print/expressions/Bedingungen.h"

namespace tavo::print2 {

bool Bedingung_hatKennzahl_keinSachbereichswechsel::evaluate(FormatState* state, FormatTemplateInstanceAbstract* /*instance*/)
{
    BaseIntrusivePtr<DataField> field;
    return getAktuellesFeld(state, field) && hatKennzahl(field.get()) && !istSachbereichswechsel(state);
}

}  // namespace tavo::print2
