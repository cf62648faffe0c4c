/*
 * Checks the format records of the form's table against sample values. For each row the test looks
 * up the record by its id, has the factory build a format object from the record's type and
 * definition, and runs one valid and one invalid value through it. The valid value must give no
 * error and the invalid one exactly one, whose key is then compared, along with its text where the
 * row gives one. For strings that are too long, the expected text is derived from the record's own
 * maximum length.
 */
#include "generated/tavo_q71_2023/MetaTabellen_tavo_q71_2023.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "korvelrules/formats/FormatFactory.h"
#include "korvelrules/formats/FormatTestSupport.h"

namespace tavo_q71_2023 {
namespace {

using namespace formattest;

// Returns a pointer into kFormate, so the caller must not free it. An unknown id gives nullptr,
// and if an id occurred twice the first record would win.
const FormatEintrag* formatNachId(const char* id)
{
    for (std::size_t i = 0; i < kFormatAnzahl; ++i) {
        if (std::strcmp(kFormate[i].id, id) == 0) {
            return &kFormate[i];
        }
    }
    return nullptr;
}

// One good and one bad value per format record of the form: the bad one gives
// exactly one formal error with its key (and, where the form words it, its text).
struct Satz {
    const char* name;
    // Compared with the type in the record, so a record that changes its type needs its row
    // changed too.
    int typ;
    std::string gueltig;
    std::string ungueltig;
    const char* key;
    // With nullptr the text is not compared here; for stringZuLang it is still checked at the end
    // of the loop.
    const char* text;
};

// Plain ASCII letters, so the length is the same whether bytes or characters are counted.
std::string zeichen(std::size_t n)
{
    return std::string(n, 'a');
}

// The %s is filled in by zuLang(), while $/F$ stays as it is, because the checked texts still
// contain it.
const char* const kZuLang = "Das Feld '$/F$' darf maximal %s Zeichen enthalten.";

// zuLang(25) gives "... darf maximal 25 Zeichen enthalten." The template must keep its %s: without
// it find() returns npos and replace() throws.
std::string zuLang(int n)
{
    std::string text = kZuLang;
    return text.replace(text.find("%s"), 2, std::to_string(n));
}

TEST(FormFormatsTest, EveryRecordOfTheFormBuildsAndChecks)
{
    // The loop runs over these rows and not over kFormate, so a record is covered only if it has a
    // row. Where a limit is tested, the pair often sits right at it: 22000 passes and 22001 fails
    // for F12. An invalid value must break just one check, as 0123 does for F13 with its leading
    // zero.
    const Satz saetze[] = {
        {"F01", 4, "1", "X", "feldJaFalsch", "'$/F$': Unzulässiges Zeichen: Es darf nur '1' (für Ja) eingetragen werden."},
        {"F02", 1, zeichen(999), zeichen(1000), "stringZuLang", nullptr},
        {"F03", 1, "1234", "12a", "stringFalschesMuster", "Das Feld '$/F$' darf nur Ziffern enthalten."},
        {"F04", 1, "123456", "1234567", "stringZuLang", nullptr},
        {"F05", 1, zeichen(25), zeichen(26), "stringZuLang", nullptr},
        {"F06", 1, "12345", "1234", "stringZuKurz", "Das Feld '$/F$' muss mindestens 5 Zeichen enthalten."},
        {"F07", 1, "123456", "12 34", "stringFalschesMuster", "Das Feld '$/F$' darf nur Ziffern enthalten."},
        {"F08", 3, "01.01-30.06", "30.06-01.01", "datumBereichNichtGueltig", nullptr},
        {"F09", 7, "3", "4", "stringFalschesMuster",
         "Bitte wählen Sie im Feld '$/F$' einen zulässigen Wert aus. Es sind die Werte \"1\", \"2\" oder \"3\" "
         "erlaubt."},
        {"F10", 1, zeichen(55), zeichen(56), "stringZuLang", nullptr},
        {"F11", 1, zeichen(60), zeichen(61), "stringZuLang", nullptr},
        {"F12", 0, "22000", "22001", "zahlZuGross",
         "Der im Feld '$/F$' eingegebene Wert muss kleiner oder gleich 22000 sein."},
        {"F13", 0, "-123", "0123", "zahlHatFuehrendeNullen", nullptr},
        {"F14", 0, "-1,50", "1,5", "zahlFalscheAnzahlNachkommastellen", nullptr},
        {"F15", 0, "123", "-123", "zahlMitVorzeichen", nullptr},
        {"F16", 0, "1,50", "-1,50", "zahlMitVorzeichen", nullptr},
        {"F17", 2, "31.12.2023", "31.12.1899", "datumFalsch", nullptr},
        {"F18", 0, "1,50", "1", "zahlOhneDezimalTrenner", nullptr},
        {"F19", 4, "X", "1", "feldJaFalsch", nullptr},
        {"F22", 1, "123.45-6", "-1", "stringFalschesMuster",
         "Die Kontonummer im Feld $/F$ muss mindestens eine Ziffer enthalten. Bei der Angabe der Kontonummer sind nur "
         "die Ziffern 0 bis 9, der Punkt, das Leerzeichen und der Bindestrich zulässig."},
        {"F23", 5, "2", "0", "feldJaNeinFalsch", nullptr},
        {"F24", 1, zeichen(14), zeichen(15), "stringZuLang", nullptr},
        {"F25", 1, "50", "51", "stringFalschesMuster",
         "Bei der Umsatzsteuererklärung ist die Unterfallart \"50\" im Feld '$/F$' anzugeben."},
        {"F26", 7, "01", "02", "stringFalschesMuster",
         "Bei der Umsatzsteuererklärung ist im Feld '$/F$' nur der Wert \"01\" zulässig."},
        {"F28", 1, zeichen(13), zeichen(12), "stringZuKurz", nullptr},
        {"F30", 1, "2023", "23", "stringZuKurz", nullptr},
        {"F31", 1, zeichen(45), zeichen(46), "stringZuLang", nullptr},
        {"F32", 1, zeichen(30), zeichen(31), "stringZuLang", nullptr},
        {"F33", 1, "12345", "1234", "stringFalschesMuster", nullptr},
        {"F34", 1, zeichen(29), zeichen(30), "stringZuLang", nullptr},
        {"F35", 1, zeichen(50), zeichen(51), "stringZuLang", nullptr},
        {"F36", 1, "A1B", "a1b", "stringFalschesMuster",
         "Der angegebene Wert im Feld $/F$ entspricht keiner gültigen Telenummer."},
        {"F37", 1, "O", "X", "stringFalschesMuster", nullptr},
        {"F39", 1, "1", zeichen(11), "stringZuLang", nullptr},
        {"F40", 1, zeichen(2997), zeichen(2998), "stringZuLang", nullptr},
    };
    for (const Satz& satz : saetze) {
        const FormatEintrag* eintrag = formatNachId(satz.name);
        // Ends the whole test, not just this row, because the lines below dereference the pointer.
        ASSERT_NE(eintrag, nullptr) << satz.name;
        EXPECT_EQ(eintrag->typ, satz.typ) << satz.name;
        const std::unique_ptr<IFormatDefinition> format(createFormatDefinition(eintrag->typ, eintrag->format, nullptr));
        ASSERT_NE(format, nullptr) << satz.name;
        // A new object for each row keeps errors of one record out of the next.
        Pruefung pruefung;
        EXPECT_EQ(pruefung.pruefe(*format, satz.gueltig), 0) << satz.name << ": " << pruefung.text();
        EXPECT_EQ(pruefung.pruefe(*format, satz.ungueltig), 1) << satz.name;
        // Key and text are read after the second check and so belong to the invalid value.
        EXPECT_EQ(pruefung.key(), satz.key) << satz.name;
        if (satz.text != nullptr) {
            EXPECT_EQ(pruefung.text(), satz.text) << satz.name;
        }
        // The std::string makes this a comparison of contents; two char pointers would be compared
        // by address.
        if (std::string(satz.key) == "stringZuLang") {
            // The cast fits because the rows with this key all have type 1. A row of another type
            // with this key would read the definition as the wrong structure.
            const auto maxLaenge = static_cast<const FormatDefString*>(eintrag->format)->maxLaenge;
            EXPECT_EQ(pruefung.text(), zuLang(maxLaenge)) << satz.name;
        }
    }
}

}  // namespace
}  // namespace tavo_q71_2023
