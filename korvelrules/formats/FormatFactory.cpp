/*
 * Allocates the format object that belongs to a field's type code, after casting the general
 * record to the type that code stands for. The cast is not verified at run time, so the caller
 * must pair code and record correctly. The string, enumeration and table codes all lead to
 * FormatDefinitionString, whose constructor is chosen by the record type.
 */
#include "korvelrules/formats/FormatFactory.h"

#include "korvelrules/engine/ITableCache.h"
#include "korvelrules/formats/FormatDefinitionDatum.h"
#include "korvelrules/formats/FormatDefinitionJa.h"
#include "korvelrules/formats/FormatDefinitionString.h"
#include "korvelrules/formats/FormatDefinitionVordefiniert.h"
#include "korvelrules/formats/FormatDefinitionZahl.h"

#include <stdexcept>

namespace korvelrules_51_0 {

namespace {

// Turns a null record into an exception before it is dereferenced. The result refers to the
// caller's record and is not a copy.
template <class Record>
const Record& record(const FormatDef* def)
{
    if (def == nullptr) {
        throw std::invalid_argument("Formatdefinition ohne Formatsatz");
    }
    return *static_cast<const Record*>(def);
}

// Predefined field types are built by the verifier side of the formats.
IFormatDefinition* createVordefiniertesFormat(const FormatDefVordefiniert& def)
{
    return new FormatDefinitionVordefiniert(def);
}

} // namespace

IFormatDefinition* createFormatDefinition(int typeCode, const FormatDef* def,
                                          const std::function<ITableCache*()>& tableCache)
{
    // The record is tested inside the cases, so an unknown code returns null even if the record is
    // null too.
    switch (typeCode) {
    case FORMAT_ZAHL: return new FormatDefinitionZahl(record<FormatDefZahl>(def));
    case FORMAT_STRING: return new FormatDefinitionString(record<FormatDefString>(def));
    case FORMAT_DATUM: return new FormatDefinitionDatum(record<FormatDefDatum>(def));
    case FORMAT_DATUM_BEREICH: return new FormatDefinitionDatumBereich(record<FormatDefDatumBereich>(def));
    case FORMAT_JA: return new FormatDefinitionJa(record<FormatDefJa>(def));
    case FORMAT_JA_NEIN: return new FormatDefinitionJaNein(record<FormatDefJaNein>(def));
    case FORMAT_VORDEFINIERT: return createVordefiniertesFormat(record<FormatDefVordefiniert>(def));
    case FORMAT_ENUMERATION: return new FormatDefinitionString(record<FormatDefEnumeration>(def));
    case FORMAT_OFFENE_ENUMERATION: return new FormatDefinitionString(record<FormatDefOffeneEnumeration>(def));
    case FORMAT_TABELLEN_ENUMERATION: {
        const FormatDefTabellenEnumeration& tabellenDef = record<FormatDefTabellenEnumeration>(def);
        // The function object is tested first because calling an empty std::function throws
        // std::bad_function_call; this way an empty function and a null cache end in the same
        // error. The record is read before that, so a null record is reported first.
        ITableCache* cache = tableCache ? tableCache() : nullptr;
        if (cache == nullptr) {
            throw std::runtime_error("Fuer die Werteliste aus einer gespeicherten Tabelle ist kein Tabellenspeicher "
                                     "vorhanden.");
        }
        return new FormatDefinitionString(tabellenDef, *cache);
    }
    default: return nullptr;
    }
}

} // namespace korvelrules_51_0
