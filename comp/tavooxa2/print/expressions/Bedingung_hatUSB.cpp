/*
 * Holds when the current field has a USB and the document type allows it. The type is tested
 * before the cast, so excluded types give false without reaching the exception for an unsuitable
 * field.
 */
#include "comp/tavooxa2/print/expressions/Bedingungen.h"

namespace tavo::print2 {

namespace {

const char* const kQuelle = "comp/tavooxa2/print/expressions/Bedingung_hatUSB";

}  // namespace

bool Bedingung_hatUSB::evaluate(FormatState* state, FormatTemplateInstanceAbstract* /*instance*/)
{
    BaseIntrusivePtr<FormatStateVariables> global;
    BaseIntrusivePtr<DataField> field;
    if (!getGlobalUndFeld(state, global, field) || istFZDoderKEeUTyp(text(*global, "export.dokument.typ"))) {
        return false;
    }
    return hatUSB(alsDataItemDataField(field.get(), kQuelle, __LINE__), state);
}

}  // namespace tavo::print2
