#pragma once

// Turns a field's type code and format record into its format object.

#include "korvelrules/formats/FormatDef.h"
#include "korvelrules/formats/IFormatDefinition.h"

#include <functional>

namespace korvelrules_51_0 {

class ITableCache;

// Type codes of the generated field table.
enum FormatTypCode {
    FORMAT_ZAHL = 0,
    FORMAT_STRING = 1,
    FORMAT_DATUM = 2,
    FORMAT_DATUM_BEREICH = 3,
    FORMAT_JA = 4,
    FORMAT_JA_NEIN = 5,
    FORMAT_VORDEFINIERT = 6,
    FORMAT_ENUMERATION = 7,
    FORMAT_OFFENE_ENUMERATION = 8,
    FORMAT_TABELLEN_ENUMERATION = 9
};

// A new format owned by the caller; null for an unknown type code. The table
// cache is asked for only by type 9, so forms without stored tables need none.
IFormatDefinition* createFormatDefinition(int typeCode, const FormatDef* record,
                                          const std::function<ITableCache*()>& tableCache);

// The same with the form's application object, whose getTableCache answers the
// stored tables (and throws when the form has none).
template <class Application>
IFormatDefinition* createFormatDefinition(int typeCode, const FormatDef* record, Application* application)
{
    return createFormatDefinition(typeCode, record, [application]() { return application->getTableCache(); });
}

} // namespace korvelrules_51_0
