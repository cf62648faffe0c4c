/*
 * Pins down how FormatDefinitionString behaves when built from four kinds of record: a plain text
 * with pattern and lengths, a closed list, an open list, and a list read from a stored table.
 * Values to be checked go through Pruefung, which runs the check and then answers the key and text
 * of the finding, while convert, compare and getParameter are called on the format directly. The
 * arrays and the closed list at the top are constants shared between tests; each test builds its
 * own formats.
 */
#include "korvelrules/formats/FormatDefinitionString.h"

#include "korvelrules/engine/ITableCache.h"

#include "FormatTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace formattest;

namespace {

FormatDefString text(int minL, int maxL, const char* muster = "", const char* fehlertext = "", bool newline = false)
{
    // The first pair of lengths is what the check enforces, the second what getParameter reports.
    // With minL -1 there is no enforced minimum but MinLaenge is still reported as 1, which is why
    // text(-1, 5) accepts an empty value.
    return FormatDefString{{}, minL, maxL, minL == -1 ? 1 : minL, maxL, muster, fehlertext, newline, false};
}

// The arrays carry no length, so each one needs its closing nullptr.
const char* const kWerte[] = {"1", "2", "3", nullptr};
const char* const kAnzeige[] = {"vereinbart", "vereinnahmt", "teilweise", nullptr};
const char* const kAttributNamen[] = {"kurz", "lang", nullptr};
// One row per value of kWerte, one column per name of kAttributNamen, laid out flat. "lang" of "2"
// is row 1, column 1, so index 1 * 2 + 1 = 3, "vereinnahmte". Adding an attribute name means
// adding an entry to each row.
const char* const kAttributWerte[] = {"v", "vereinbarte", "n", "vereinnahmte", "t", "teilweise", nullptr};
const FormatDefEnumeration kListe{{}, "Im Feld '$Feld$' ist '$Feld.Wert$' nicht erlaubt.", kWerte, kAnzeige,
                                  kAttributNamen, kAttributWerte, "S", 0};

} // namespace

TEST(FormatDefinitionString, TextChecks)
{
    struct Fall {
        FormatDefString format;
        const char* value;
        const char* key;
        const char* text;
    };
    // The pattern must match the whole value and is tried before the lengths. Lengths count
    // characters, not bytes: "M\xC3\xBClr" has five bytes but fits into 4. Where line breaks are
    // allowed, "\r\n" counts as one character, so "a\r\nb" fits into 3 but not into 2. An empty
    // Fehlertext stays empty for a pattern finding. $Feld.Wert$ is filled in before $Feld$, so a
    // value that itself contains $Feld$ has that part replaced as well.
    const Fall faelle[] = {
        {text(-1, 4, "[0-9]+", "Das Feld '$Feld$' darf nur Ziffern enthalten."), "12", "", ""},
        {text(-1, 4, "[0-9]+", "Das Feld '$Feld$' darf nur Ziffern enthalten."), "12a", "stringFalschesMuster",
         "Das Feld '$/F$' darf nur Ziffern enthalten."},
        // A matching pattern still leaves the length test.
        {text(-1, 4, "[0-9]+", "x"), "12345", "stringZuLang", "Das Feld '$/F$' darf maximal 4 Zeichen enthalten."},
        {text(-1, 4, "[0-9]+", ""), "a", "stringFalschesMuster", ""},
        {text(-1, 10, "[0-9]+", "'$Feld.Wert$' in $Feld$"), "a$Feld$", "stringFalschesMuster", "'a$/F$' in $/F$"},
        {text(5, 5, "\\d+", "t"), "1234", "stringZuKurz", "Das Feld '$/F$' muss mindestens 5 Zeichen enthalten."},
        {text(-1, 4), "M\xC3\xBCller", "stringZuLang", "Das Feld '$/F$' darf maximal 4 Zeichen enthalten."},
        {text(-1, 4), "M\xC3\xBClr", "", ""},
        {text(-1, 999), "a\rb", "stringMitNewline", "Das Feld '$/F$' darf keine Zeilenumbrüche enthalten."},
        {text(-1, 999), "a\n", "stringMitNewline", "Das Feld '$/F$' darf keine Zeilenumbrüche enthalten."},
        {text(-1, 3, "", "", true), "a\r\nb", "", ""},
        {text(-1, 2, "", "", true), "a\r\nb", "stringZuLang", "Das Feld '$/F$' darf maximal 2 Zeichen enthalten."},
        {text(-1, 5), "", "", ""},
        // A maximum of 0 means none.
        {text(-1, 0), "beliebig lang", "", ""},
    };
    for (const Fall& fall : faelle) {
        const FormatDefinitionString format(fall.format);
        // A new Pruefung per row keeps the key and text of one row from showing up in the next;
        // valid rows expect both to be empty.
        Pruefung pruefung;
        EXPECT_EQ(pruefung.pruefe(format, fall.value), *fall.key == '\0' ? 0 : 1) << fall.value;
        EXPECT_EQ(pruefung.key(), fall.key) << fall.value;
        EXPECT_EQ(pruefung.text(), fall.text) << fall.value;
    }
}

TEST(FormatDefinitionString, TextParameters)
{
    const FormatDefinitionString format(text(-1, 4, "[0-9]+", "eigen"));
    // any_cast throws if the stored type differs, so these lines fix the type of each parameter as
    // well as its value.
    EXPECT_EQ(boost::any_cast<int>(*format.getParameter("MinLaenge")), 1);
    EXPECT_EQ(boost::any_cast<int>(*format.getParameter("MaxLaenge")), 4);
    EXPECT_EQ(boost::any_cast<std::string>(*format.getParameter("Feldtyp")), "String");
    EXPECT_EQ(boost::any_cast<std::string>(*format.getParameter("Fehlertext")), "eigen");
    // A parameter that does not apply is answered with an empty boost::any, not with a null
    // pointer, so callers have to test empty() before casting.
    EXPECT_TRUE(format.getParameter("SValue")->empty());
    EXPECT_TRUE(format.getParameter("EnumerationWerte")->empty());
    EXPECT_EQ(format.getMinLaenge(), 1);
    EXPECT_EQ(format.getFormatTyp(), 1);
    // A missing error text also gives an empty any rather than an empty string.
    EXPECT_TRUE(FormatDefinitionString(text(-1, 4)).getParameter("Fehlertext")->empty());
}

TEST(FormatDefinitionString, ClosedListExpectsValuesOrDisplayTexts)
{
    const FormatDefinitionString format(kListe);
    Pruefung gespeichert;
    EXPECT_EQ(gespeichert.pruefe(format, "2"), 0);
    // A value outside the list shares its key with a pattern mismatch; there is no separate key
    // for lists.
    EXPECT_EQ(gespeichert.pruefe(format, "4"), 1);
    EXPECT_EQ(gespeichert.key(), "stringFalschesMuster");
    EXPECT_EQ(gespeichert.text(), "Im Feld '$/F$' ist '4' nicht erlaubt.");

    // With this option the check expects what the user sees, so the stored value "2" is now the
    // wrong one.
    Pruefung anzeige(Optionen{{"KonvertiereEnumerationen", "j"}});
    EXPECT_EQ(anzeige.pruefe(format, "vereinnahmt"), 0);
    EXPECT_EQ(anzeige.pruefe(format, "2"), 1);

    // Unlike a pattern finding, a list finding with an empty text falls back to a general wording.
    const FormatDefEnumeration ohneText{{}, "", kWerte, nullptr, nullptr, nullptr, "", 0};
    const FormatDefinitionString ohne(ohneText);
    EXPECT_EQ(gespeichert.pruefe(ohne, "9"), 1);
    EXPECT_EQ(gespeichert.text(), "Das Feld '$/F$' enthält einen ungültigen Wert.");
    // Without display texts the stored values are expected also when converting is asked for.
    EXPECT_EQ(anzeige.pruefe(ohne, "2"), 0);
}

TEST(FormatDefinitionString, ClosedListConvertsComparesAndAnswersAttributes)
{
    const FormatDefinitionString format(kListe);
    const DarstellungsOptionen an(',', info({{"KonvertiereEnumerationen", "j"}}), 2023);
    const DarstellungsOptionen aus(',', DarstellungsInformation(), 2023);
    // The third argument gives the direction: true turns a stored value into its display text,
    // false turns it back.
    EXPECT_EQ(format.convert("2", an, true, nullptr), "vereinnahmt");
    EXPECT_EQ(format.convert("vereinnahmt", an, false, nullptr), "2");
    // Unknown values pass through unchanged, so convert does not replace the check.
    EXPECT_EQ(format.convert("9", an, true, nullptr), "9");
    EXPECT_EQ(format.convert("2", aus, true, nullptr), "2");

    EXPECT_EQ(format.compare("3", "1"), 1);
    EXPECT_EQ(format.compare("1", "3"), -1);
    // "9" is not in the list but still gets an answer: it sorts after "3".
    EXPECT_EQ(format.compare("9", "3"), 1);
    EXPECT_EQ(format.compare("2", "2"), 0);

    EXPECT_EQ(format.getEnumerationAttribut("2", "lang"), "vereinnahmte");
    EXPECT_EQ(format.getEnumerationAttribut("3", "kurz"), "t");
    // An unknown attribute and an unknown value both give an empty string instead of an exception.
    EXPECT_EQ(format.getEnumerationAttribut("3", "fehlt"), "");
    EXPECT_EQ(format.getEnumerationAttribut("9", "kurz"), "");
    EXPECT_EQ(boost::any_cast<std::string>(*format.getParameter("SValue")), "S");
    EXPECT_EQ(boost::any_cast<std::string>(*format.getParameter("Feldtyp")), "Enumeration");
    EXPECT_EQ(boost::any_cast<std::vector<std::string>>(*format.getParameter("EnumerationOberflaechenwerte")),
              (std::vector<std::string>{"vereinbart", "vereinnahmt", "teilweise"}));
    EXPECT_EQ(boost::any_cast<int>(*format.getParameter("MinLaenge")), 1);
    // A closed list has no maximum length, reported as -1.
    EXPECT_EQ(boost::any_cast<int>(*format.getParameter("MaxLaenge")), -1);
    EXPECT_TRUE(format.getCategoryValues({"x"}).empty());
}

TEST(FormatDefinitionString, StringComparisonIgnoresCase)
{
    const FormatDefinitionString format(text(-1, 10));
    // Results are exactly -1, 0 or 1, and a text that is the beginning of the other one is the
    // smaller.
    EXPECT_EQ(format.compare("abc", "ABC"), 0);
    EXPECT_EQ(format.compare("abc", "abd"), -1);
    EXPECT_EQ(format.compare("abcd", "ABC"), 1);
}

TEST(FormatDefinitionString, OpenListAcceptsAnyValueWithinItsLength)
{
    const FormatDefOffeneEnumeration def{{}, 3, kWerte};
    const FormatDefinitionString format(def);
    Pruefung pruefung;
    // "xyz" is not among kWerte; the open list only suggests values and limits their length to 3.
    EXPECT_EQ(pruefung.pruefe(format, "xyz"), 0);
    EXPECT_EQ(pruefung.pruefe(format, "wxyz"), 1);
    EXPECT_EQ(pruefung.key(), "stringZuLang");
    EXPECT_EQ(boost::any_cast<std::string>(*format.getParameter("Feldtyp")), "NichtAbgeschlosseneEnumeration");
    EXPECT_EQ(format.getMaxLaenge(), 3);
    // The list gives no order: texts compare as texts.
    EXPECT_EQ(format.compare("3", "1"), 1);
    // In byte order "a" would come after "B"; ignoring case puts it first.
    EXPECT_EQ(format.compare("a", "B"), -1);
}

TEST(FormatDefinitionString, StoredTableGivesValuesDisplayTextsAndCategories)
{
    // Columns are tied together by name: Code_Display holds the display texts of Code, and
    // Code.Waehrung its attribute Waehrung. Entries at the same index form a row. DE appears twice
    // on purpose, and Kaputt has two values but one display text.
    const ITableCache cache(std::map<std::string, ITableCache::Tabelle>{
        {"Laender",
         {{"Code", {"DE", "AT", "DE", "FR"}},
          {"Code_Display", {"Deutschland", "Oesterreich", "Deutschland (neu)", "Frankreich"}},
          {"Code.Waehrung", {"EUR", "EUR", "EUR", "EUR"}},
          {"Zone", {"EU", "EU", "EU", "EU"}},
          {"Nachbar", {"n", "j", "n", "j"}}}},
        {"Kaputt", {{"K", {"a", "b"}}, {"K_Display", {"A"}}}}});
    // Two category columns, so a filter below needs one value for each.
    const char* const kategorien[] = {"Zone", "Nachbar", nullptr};
    const FormatDefTabellenEnumeration def{{}, "", "Laender", "Code", kategorien};
    const FormatDefinitionString format(def, cache);

    EXPECT_EQ(boost::any_cast<std::vector<std::string>>(*format.getParameter("EnumerationWerte")),
              (std::vector<std::string>{"DE", "AT", "FR"}));
    // The list keeps the first row of a repeated value, so "Deutschland" stands here although
    // convert answers "Deutschland (neu)".
    EXPECT_EQ(boost::any_cast<std::vector<std::string>>(*format.getParameter("EnumerationOberflaechenwerte")),
              (std::vector<std::string>{"Deutschland", "Oesterreich", "Frankreich"}));
    const DarstellungsOptionen an(',', info({{"KonvertiereEnumerationen", "j"}}), 2023);
    // Later rows overwrite earlier ones in both directions.
    EXPECT_EQ(format.convert("DE", an, true, nullptr), "Deutschland (neu)");
    // The older display text remains known, so it still leads back to DE.
    EXPECT_EQ(format.convert("Deutschland", an, false, nullptr), "DE");
    EXPECT_EQ(format.getEnumerationAttribut("AT", "Waehrung"), "EUR");
    EXPECT_EQ(format.getEnumerationAttribut("AT", "Sprache"), "");
    EXPECT_EQ(format.getCategoryValues({"EU", "j"}), (std::set<std::string>{"AT", "FR"}));
    // Rows 0 and 2 both match and both hold DE, which the set merges into one entry.
    EXPECT_EQ(format.getCategoryValues({"EU", "n"}), (std::set<std::string>{"DE"}));
    // One value for two category columns matches nothing; it is not treated as a partial filter.
    EXPECT_TRUE(format.getCategoryValues({"EU"}).empty());

    Pruefung pruefung;
    EXPECT_EQ(pruefung.pruefe(format, "FR"), 0);
    EXPECT_EQ(pruefung.pruefe(format, "IT"), 1);
    EXPECT_EQ(pruefung.text(), "Das Feld '$/F$' enthält einen ungültigen Wert.");

    const FormatDefTabellenEnumeration kaputt{{}, "", "Kaputt", "K", nullptr};
    try {
        FormatDefinitionString unvollstaendig(kaputt, cache);
        // FAIL records the failure and returns from the test; it throws nothing that the catch
        // below could swallow.
        FAIL() << "inconsistent columns accepted";
    } catch (const std::invalid_argument& e) {
        // what() gives a char pointer, so EXPECT_STREQ is needed to compare the characters rather
        // than the addresses.
        EXPECT_STREQ(e.what(), "Inconsistent table for columns K and K_Display");
    }
    const FormatDefTabellenEnumeration fehlt{{}, "", "Fehlt", "K", nullptr};
    // A table missing from the cache is told apart from a malformed one by its exception type.
    EXPECT_THROW(FormatDefinitionString(fehlt, cache), std::out_of_range);
}
