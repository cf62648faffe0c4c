/*
 * Defines the accessors for the shared variable and property names. They all come from one macro:
 * the string is built on the first call, kept for the rest of the program and returned by
 * reference, so callers may hold on to that reference.
 */
#include "platform/print2/PrintKeys.h"

namespace tavo::print2 {

namespace {

// Function-local statics: safe to use from the static constructors of the
// plug-in and free of initialisation-order questions.
#define PRINT2_KEY(function, text)      \
    const std::string& function()       \
    {                                   \
        static const std::string k(text); \
        return k;                       \
    }

}  // namespace

// These lines expand to whole function definitions, which is why no semicolon follows, and a
// qualified name defines a static class member in the same way. They must stand outside the
// unnamed namespace, or the functions declared in the header would have no definition. The texts
// are a contract with whoever spells them out, such as a template that reads "feld.wert": changing
// one here breaks that reader without any compile error.
PRINT2_KEY(getContext_KEY_LETZTER_SB, "context.letzterSachbereich")
PRINT2_KEY(getContext_KEY_FELDMITKZ_NUMMER, "context.feldMitKennzahl.nummer")
PRINT2_KEY(getTAVOPRINT2_CONTEXT_PRINT_MODE, "tavoprint2.context.druckmodus")
PRINT2_KEY(getPrintOutput_VAR_FIELD_VALUE, "feld.wert")
PRINT2_KEY(getPrintOutput_VAR_FIELD_KZ, "feld.kz")
PRINT2_KEY(getPrintOutput_VAR_FIELD_KZVALUE, "feld.kzwert")
PRINT2_KEY(getPrintOutput_VAR_FIELD_SB, "feld.sb")
PRINT2_KEY(getPrintOutput_VAR_FIELD_SBKEY, "feld.sbkey")
PRINT2_KEY(getPrintOutput_VAR_FIELD_MURNMARKIERUNG, "feld.murnmarkierung")

PRINT2_KEY(DataItemSetTAVOData2::getPropertyFeldkennung, "Feldkennung")
PRINT2_KEY(DataItemSetTAVOData2::getPropertyKennzahl, "Kennzahl")
PRINT2_KEY(DataItemSetTAVOData2::getPropertyKennzahl_ignoriert, "KennzahlIgnoriert")
PRINT2_KEY(DataItemSetTAVOData2::getPropertyLfdnr_vordruck, "LfdnrVordruck")
PRINT2_KEY(DataItemSetTAVOData2::getPropertyMzi, "Mzi")
PRINT2_KEY(DataItemSetTAVOData2::getPropertySachbereich, "Sachbereich")
PRINT2_KEY(DataItemSetTAVOData2::getPropertySonderdruck, "Sonderdruck")
PRINT2_KEY(DataItemSetTAVOData2::getPropertyUntersachbereich, "Untersachbereich")
PRINT2_KEY(DataItemSetTAVOData2::getPropertyWert, "Wert")
PRINT2_KEY(DataItemSetTAVOData2::getPropertyWertlaenge, "Wertlaenge")
PRINT2_KEY(DataItemSetTAVOData2::getPropertyFormat, "Format")
PRINT2_KEY(DataItemSetTAVOData2::getPropertyAnzahlnachkommastellen, "Anzahlnachkommastellen")
PRINT2_KEY(DataItemSetTAVOData2::getPropertyIndex, "Index")
PRINT2_KEY(DataItemSetTAVOData2::getPropertyFeldformat, "Feldformat")
PRINT2_KEY(DataItemSetTAVOData2::getPropertyReferenzId, "ReferenzId")

#undef PRINT2_KEY

}  // namespace tavo::print2
