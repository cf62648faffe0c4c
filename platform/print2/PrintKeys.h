#pragma once

#include <string>

#include "platform/print2/Print2Export.h"

namespace tavo::print2 {

// Names of the variables the engine and the print classes share. The
// template reads the output variables of the current field under these names.
PRINT2_EXPORT const std::string& getContext_KEY_LETZTER_SB();
PRINT2_EXPORT const std::string& getContext_KEY_FELDMITKZ_NUMMER();
// Global int: 0 unknown, 1 preview, 2 live, 3 debug.
PRINT2_EXPORT const std::string& getTAVOPRINT2_CONTEXT_PRINT_MODE();
PRINT2_EXPORT const std::string& getPrintOutput_VAR_FIELD_VALUE();
PRINT2_EXPORT const std::string& getPrintOutput_VAR_FIELD_KZ();
PRINT2_EXPORT const std::string& getPrintOutput_VAR_FIELD_KZVALUE();
PRINT2_EXPORT const std::string& getPrintOutput_VAR_FIELD_SB();
PRINT2_EXPORT const std::string& getPrintOutput_VAR_FIELD_SBKEY();
PRINT2_EXPORT const std::string& getPrintOutput_VAR_FIELD_MURNMARKIERUNG();

// The print modes under getTAVOPRINT2_CONTEXT_PRINT_MODE.
enum PrintMode : int { PRINT_MODE_UNKNOWN = 0, PRINT_MODE_PREVIEW = 1, PRINT_MODE_LIVE = 2, PRINT_MODE_DEBUG = 3 };

// Names of the properties of a declaration field's data item.
class PRINT2_EXPORT DataItemSetTAVOData2 {
public:
    static const std::string& getPropertyFeldkennung();
    static const std::string& getPropertyKennzahl();
    static const std::string& getPropertyKennzahl_ignoriert();
    static const std::string& getPropertyLfdnr_vordruck();
    static const std::string& getPropertyMzi();
    static const std::string& getPropertySachbereich();
    static const std::string& getPropertySonderdruck();
    static const std::string& getPropertyUntersachbereich();
    static const std::string& getPropertyWert();
    static const std::string& getPropertyWertlaenge();
    static const std::string& getPropertyFormat();
    static const std::string& getPropertyAnzahlnachkommastellen();
    // Followed by the level number (from 0): one property per path level.
    static const std::string& getPropertyIndex();
    static const std::string& getPropertyFeldformat();
    static const std::string& getPropertyReferenzId();
};

}  // namespace tavo::print2
