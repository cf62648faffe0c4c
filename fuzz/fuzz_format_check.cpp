// Every field format over hostile values: the first byte picks the format, the second the display
// options. A check answers 0, 1 or 2 and reports what it finds; conversion and comparison never
// crash. A failure of the formats' own making is a std::runtime_error; converting a date that
// cannot be one passes on the date library's std::out_of_range.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "korvelrules/formats/FormatDef.h"
#include "korvelrules/formats/FormatFactory.h"
#include "korvelrules/formats/FormatTestSupport.h"
#include "korvelrules/verifiers/FakeDefdaten.h"

namespace {

using namespace korvelrules_51_0;
using namespace formattest;

// Fills a number record by position, so the arguments must keep the member order of FormatDefZahl.
// Three members are the same for each row: the flag after nullErlaubt is false, 1 stands between
// minL and maxL, and 16 follows maxL. A row that names no bound texts passes two empty ones.
FormatDefZahl zahl(bool neg, bool nullErlaubt, int vor, int d, int m, int minL, int maxL, int art,
                   const char* minWert = "", const char* maxWert = "")
{
    return FormatDefZahl{{}, neg, nullErlaubt, false, vor, d, m, minL, 1, maxL, 16, art, minWert, maxWert};
}

// These ten rows become formats 0 to 9 in buildFormats. The fuzz input picks a format by its
// position, so a row added or moved here makes saved inputs exercise a different format from then
// on.
const FormatDefZahl kZahlen[] = {
    zahl(false, true, 12, 2, 2, -1, -1, 1),     zahl(true, true, 12, 2, 2, -1, -1, 1),
    zahl(true, true, 5, 0, 0, 1, 5, 1, "", "22000"), zahl(false, false, 12, 0, 0, -1, -1, 1, "10", ""),
    zahl(false, true, -1, 2, 2, -1, -1, 0, "", "1.5"), zahl(true, true, 3, 0, -1, -1, -1, 0),
    zahl(false, true, -1, 0, 3, -1, -1, 0),     zahl(true, true, 5, 2, -1, 5, 8, 0, "-10", ""),
    zahl(false, true, -1, -1, -1, -1, -1, 0),   zahl(true, true, 12, 1, 1, -1, -1, 1),
};
const FormatDefString kTexte[] = {
    {{}, -1, 4, 1, 4, "[0-9]+", "Das Feld '$Feld$' darf nur Ziffern enthalten.", false, false},
    {{}, 2, 70, 2, 70, "", "", true, false},
    {{}, -1, -1, 1, -1, "", "", false, false},
    {{}, 1, 25, 1, 25, "([A-Z]{2})?[0-9 ]*", "Muster verletzt", false, false},
    {{}, -1, 99, 1, 99, "", "", false, true},
};
const FormatDefDatum kDaten[] = {
    {{}, "dd.MM.yyyy", false, 0}, {{}, "dd.MM.yyyy", true, 1}, {{}, "dd.MM.yyyy", false, 2},
    {{}, "dd.MM.yyyy", false, 3}, {{}, "dd.MM", false, 0},     {{}, "MM.yyyy", true, 0},
    {{}, "yyyy", false, 0},
};
const FormatDefDatumBereich kBereiche[] = {
    {{}, "dd.MM", false, "-", 0}, {{}, "dd.MM", true, "-", 1}, {{}, "dd.MM.yyyy", true, "-", 0},
    {{}, "dd.MM", false, "-", 2},
};
const FormatDefJa kJa[] = {{{}, "X"}, {{}, "1"}};
const FormatDefJaNein kJaNein[] = {{{}, "1", "2"}, {{}, "ja", "nein"}};
const char* const kTypen[] = {"IDNr", "Steuernummer", "Bundesfinanzamtsnummer", "Laenderkuerzel", "UStIdNr",
                              "Bundessteuernummer", "EMail", "IBAN", "BIC", "DATUM_MMJJ", "DATUM_TTMMJJ",
                              "deutscheUStIdNr", "EinheitswertAktenzeichen", "WirtschaftsIdentifikationsnummer",
                              "StrafAktenzeichen", "WirtschaftsIdentifikationsnummerU", "IBANinternational"};
// A value list with display values and attributes, and an open one.
const char* const kWerte[] = {"A", "B", "10", nullptr};
// Three entries and a closing null, the same count as kWerte. The record receives bare pointers,
// so the null has to stay last when a value is added, and the lists have to grow together.
const char* const kAnzeige[] = {"Anfang", "Bis", "Zehn", nullptr};
const char* const kAttributNamen[] = {"k", nullptr};
const char* const kAttributWerte[] = {"a", "b", "z", nullptr};
const FormatDefEnumeration kListe{{}, "Feld '$Feld$': '$Feld.Wert$' ist kein Wert der Liste.", kWerte, kAnzeige,
                                  kAttributNamen, kAttributWerte, "S", 0};
// Shares kWerte with kListe, so a change to that list alters both the closed and the open
// enumeration.
const FormatDefOffeneEnumeration kOffeneListe{{}, 10, kWerte};

// Makes one record per name in kTypen, in that order and with the same 1 and 64 for each, so the
// predefined formats differ only in their type name.
std::vector<FormatDefVordefiniert> vordefinierte()
{
    std::vector<FormatDefVordefiniert> records;
    for (const char* typ : kTypen) {
        records.push_back(FormatDefVordefiniert{{}, 1, 64, typ});
    }
    return records;
}

// Creates one definition per record, in a fixed order that fixes the index of each: numbers 0 to
// 9, texts 10 to 14, dates 15 to 21, ranges 22 to 25, the yes and yes/no forms 26 to 29,
// predefined types 30 to 46, and the two enumerations 47 and 48.
std::vector<std::unique_ptr<IFormatDefinition>> buildFormats()
{
    // Static because the factory gets the address of each record; a local vector would be gone
    // once this function returns. It is complete before the caller's static list of formats is, so
    // it is also destroyed after that list.
    static const std::vector<FormatDefVordefiniert> kVordefiniert = vordefinierte();
    std::vector<std::unique_ptr<IFormatDefinition>> formats;
    // The provider answers null, so the formats run without a table cache.
    const auto add = [&formats](int code, const FormatDef* record) {
        formats.emplace_back(createFormatDefinition(code, record, []() -> ITableCache* { return nullptr; }));
    };
    for (const auto& record : kZahlen) add(FORMAT_ZAHL, &record);
    for (const auto& record : kTexte) add(FORMAT_STRING, &record);
    for (const auto& record : kDaten) add(FORMAT_DATUM, &record);
    for (const auto& record : kBereiche) add(FORMAT_DATUM_BEREICH, &record);
    for (const auto& record : kJa) add(FORMAT_JA, &record);
    for (const auto& record : kJaNein) add(FORMAT_JA_NEIN, &record);
    for (const auto& record : kVordefiniert) add(FORMAT_VORDEFINIERT, &record);
    add(FORMAT_ENUMERATION, &kListe);
    add(FORMAT_OFFENE_ENUMERATION, &kOffeneListe);
    return formats;
}

// Five option sets, chosen by the second byte modulo 5, so byte 7 takes the third one. The empty
// set comes first and shows how the formats behave when no option is given.
const Optionen kOptionen[] = {
    {},
    {{"DezimalTrenner", "."}},
    {{"DezimalTrenner", "."}, {"KonvertiereSteuernummer", "j"}, {"KonvertiereEnumerationen", "j"}, {"WertWahr", "ja"}},
    {{"DatumReihenfolge", "TMJ"}, {"DatumTrenner", "."}, {"DatumBereichTrenner", "-"}},
    {{"DatumReihenfolge", "JMT"}, {"DatumTrenner", "/"}, {"DatumBereichTrenner", "-"}, {"DatumNullenOptional", "j"},
     {"KonvertiereSteuernummer", "j"}},
};

} // namespace

// Takes three single bytes, then the value, then the comparison value, and sends them through
// check, convert and compare. Each stage has its own try block, so an expected exception in one
// does not keep the later ones from running. An exception type that a stage does not list leaves
// the function and counts as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built on the first input and reused for the later ones; the tests reach the definitions only
    // through const pointers.
    static const std::vector<std::unique_ptr<IFormatDefinition>> formats = buildFormats();
    q71fuzz::Input input(data, size);
    // With 49 formats, byte 50 gives index 1, the second number row.
    const IFormatDefinition* format = formats[input.byte() % formats.size()].get();
    Q71_FUZZ_CHECK(format != nullptr);
    const Optionen& optionen = kOptionen[input.byte() % (sizeof(kOptionen) / sizeof(kOptionen[0]))];
    const bool suppress = (input.byte() & 1) != 0;
    const std::string value = input.text();
    const std::string other = input.rest();

    testing::FakeDefdaten definitionData;
    Pruefung pruefung(optionen);
    SammelErgebnis& ergebnis = pruefung.ergebnis;
    // Only std::runtime_error is expected here. std::out_of_range derives from std::logic_error,
    // so it is not caught at this stage, unlike in the two conversions below.
    try {
        const FormatCheckContext context(value, &pruefung.feld, &ergebnis, suppress, &pruefung.optionen,
                                         &definitionData, nullptr, &pruefung.daten);
        const int result = format->check(context, &pruefung.meta);
        Q71_FUZZ_CHECK(result >= 0 && result <= 2);
        // In effect this concerns result 1: without suppression it must have left at least one
        // entry in fehler. Results 0 and 2 and suppressed runs may leave the list empty.
        Q71_FUZZ_CHECK(result == 0 || suppress || !ergebnis.fehler.empty() || result == 2);
    } catch (const std::runtime_error&) {
    }
    try {
        format->convert(value, pruefung.optionen, true, &definitionData);
    } catch (const std::runtime_error&) {
    } catch (const std::out_of_range&) {
    }
    // The same conversion with the flag reversed. It stands in a block of its own because the
    // first call may throw, which would otherwise skip this one.
    try {
        format->convert(value, pruefung.optionen, false, &definitionData);
    } catch (const std::runtime_error&) {
    } catch (const std::out_of_range&) {
    }
    try {
        const int order = format->compare(value, other);
        // The order must be exactly -1, 0 or 1; a bare difference such as 5 fails even though its
        // sign is right.
        Q71_FUZZ_CHECK(order >= -1 && order <= 1);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
