#pragma once

// Constant format records of the generated field tables. A field row holds a
// type code and a pointer to the record of that type; null list pointers mean
// empty lists, lists of texts end with a null pointer.

#include <cstdint>

namespace korvelrules_51_0 {

// Common base, so that a field row can point at any record; the type code says
// which record it is.
struct FormatDef {};

// Type 0, number and money amount.
struct FormatDefZahl : FormatDef {
    bool negativErlaubt;
    bool nullErlaubt;
    bool fuehrendeNullenErlaubt;
    std::int32_t maxVorkommastellen;  // -1 none
    std::int32_t nachkommastellen;    // -1 none
    std::int32_t maxNachkommastellen; // -1 none
    std::int32_t minLaenge;           // bytes, -1 none
    std::int32_t minLaengeMeta;
    std::int32_t maxLaenge; // bytes, -1 none
    std::int32_t maxLaengeMeta;
    std::int32_t art; // 0 plain number, otherwise money amount
    const char* minWert; // empty: none
    const char* maxWert; // empty: none
};

// Type 1, text.
struct FormatDefString : FormatDef {
    std::int32_t minLaenge; // code points, -1 none
    std::int32_t maxLaenge;
    std::int32_t minLaengeMeta;
    std::int32_t maxLaengeMeta;
    const char* muster; // empty: none
    const char* fehlertext;
    bool zeilenumbruchErlaubt;
    bool ohnePruefung;
};

// Type 2, date.
struct FormatDefDatum : FormatDef {
    const char* muster;
    bool jahrAb1900;
    std::int32_t teilbekanntheit; // 0 Bekannt, 1 TagOptional, 2 MonatOptional, 3 JahrOptional
};

// Type 3, date range.
struct FormatDefDatumBereich : FormatDef {
    const char* muster;
    bool jahrAb1900;
    const char* bereichTrenner;
    std::int32_t bereichsArt; // 0 none, 1 end in the next year, 2 start in the previous year
};

// Type 4, yes.
struct FormatDefJa : FormatDef {
    const char* wahr;
};

// Type 5, yes/no.
struct FormatDefJaNein : FormatDef {
    const char* wahr;
    const char* falsch;
};

// Type 6, predefined type.
struct FormatDefVordefiniert : FormatDef {
    std::int32_t minLaenge;
    std::int32_t maxLaenge;
    const char* typName;
};

// Type 7, closed value list.
struct FormatDefEnumeration : FormatDef {
    const char* fehlertext;
    const char* const* werte;
    const char* const* anzeigewerte;  // one per value, or null
    const char* const* attributNamen; // or null
    // Value by value, one entry per attribute name.
    const char* const* attributWerte;
    const char* sValue;
    std::int32_t reserviert; // never read
};

// Type 8, open value list.
struct FormatDefOffeneEnumeration : FormatDef {
    std::int32_t maxLaenge;
    const char* const* werte;
};

// Type 9, value list from a stored value table.
struct FormatDefTabellenEnumeration : FormatDef {
    const char* fehlertext;
    const char* tabellenName;
    const char* schluesselSpalte;
    const char* const* kategorieSpalten;
};

} // namespace korvelrules_51_0
