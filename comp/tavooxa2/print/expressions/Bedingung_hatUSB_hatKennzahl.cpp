/*
 * Holds for a field with both Kennzahl and USB. hatKennzahl runs first and stops a null field,
 * which would otherwise make alsDataItemDataField throw.
 */
#include "comp/tavooxa2/print/expressions/Bedingungen.h"

namespace tavo::print2 {

namespace {

const char* const kQuelle = "comp/tavooxa2/print/expressions/Bedingung_hatUSB_hatKennzahl";

}  // namespace

bool Bedingung_hatUSB_hatKennzahl::evaluate(FormatState* state, FormatTemplateInstanceAbstract* /*instance*/)
{
    BaseIntrusivePtr<DataField> field;
    return getAktuellesFeld(state, field) && hatKennzahl(field.get()) &&
           hatUSB(alsDataItemDataField(field.get(), kQuelle, __LINE__), state);
}

}  // namespace tavo::print2
