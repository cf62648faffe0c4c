// The field formatters: every printed value in its display form, by format kind.

#include "comp/tavooxa2/print/Formatter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <typeinfo>

#include "comp/tavooxa2/print/FormatterRegistry.h"
#include "host/HostLogger.h"
#include "host/LandesDaten.h"
#include "platform/print2/DataField.h"
#include "platform/print2/FormatState.h"
#include "print2/EngineTestSupport.h"
#include "print2/FakePrintDaten.h"
#include "util/Punycode.h"

using namespace tavo::print2::businesslogic::formatter;
using tavo::print2::DataField;
using tavo::print2::DataFieldWerte;
using tavo::print2::FormatState;
using testprint::hatZeile;

namespace {

// Converts tax numbers and file references as "BESCHEID " + value, or fails.
class BescheidLandesDaten final : public tavo::host::LandesDaten {
public:
    // Both conversions read this at call time, so a test can switch them from success to failure
    // halfway through.
    bool gelingt = true;
    int convertToBescheidSteuernummer(const std::string& s, std::string& out) const override
    {
        // The output is written even when the call then reports failure with 1. A formatter that
        // ignored the return code would print "BESCHEID 21", where the failure rows expect plain
        // "21".
        out = "BESCHEID " + s;
        return gelingt ? 0 : 1;
    }
    int convertToBescheidEWAz(const std::string& s, std::string& out) const override
    {
        out = "EWAZ " + s;
        return gelingt ? 0 : 1;
    }
};

// Holds what a formatter call needs, for one test. Variables, host behaviour and logged lines
// persist between calls, so the order of steps within a test matters. Members are destroyed in
// reverse order, which keeps logger alive for as long as logging refers to it.
struct Umgebung {
    FormatState state;
    testprint::FakePrintDaten daten;
    BescheidLandesDaten landesDaten;
    tavo::host::HostLogger logger;
    tavo::host::ScopedLogging logging{&logger, nullptr};
    // When false, formatiere() passes nullptr instead of the print data, so a formatter has to
    // manage without the host's conversions.
    bool mitSicht = true;
    // The assessment year handed to each context. It completes dates without a year ("07" becomes
    // "07.2023") and bounds the Kennzahl text of date ranges.
    std::string jahr = "2023";

    Umgebung()
    {
        // Opens a field level before a test can call lokal(), which writes through the pointer
        // from getLocalVariables().
        state.pushLevel(tavo::print2::FormatStateVariables::Ebene::Feld);
        daten.landesDaten = &landesDaten;
    }
    void global(const std::string& name, const std::string& wert) { state.global().setStringVariable(name, wert); }
    void lokal(const std::string& name, const std::string& wert)
    {
        state.getLocalVariables()->setStringVariable(name, wert);
    }

    // Field text and Kennzahl text ("<unverändert>" when the formatter left it).
    std::pair<std::string, std::string> formatiere(const std::string& formatName, const std::string& wert,
                                                   DataFieldWerte w = {})
    {
        // The name and value given as arguments replace whatever w carried. w is a copy, so the
        // caller's table row stays unchanged.
        w.formatName = formatName;
        w.wert = wert;
        // Rows that don't care about the field get this path. The expected log lines and the
        // enumeration text are keyed to it, so changing it here means changing them too.
        if (w.kennung.empty()) {
            w.kennung = "/USt2A/Test/E0000001";
        }
        // The context receives the address of feld, so feld has to live until format() has
        // returned.
        const DataField feld(w);
        const FieldContext context(&feld, &state, jahr, mitSicht ? &daten : nullptr);
        // The marker tells a Kennzahl text that was never written from one that was deliberately
        // emptied: Zahl with "JJJJ" leaves the marker, Datum with "TTMM" sets "".
        std::string kz = "<unverändert>";
        // The formatter comes from the registry by name, as in a print, so every table row also
        // checks the name lookup.
        const std::string text = FormatterRegistry::getInstance().getFormatter(formatName).format(context, &kz);
        return {text, kz};
    }
};

// Leaves the format name and value to formatiere(). An empty kennung is replaced there by the
// default path, so only rows whose result depends on the field need to pass one.
DataFieldWerte mit(const std::string& format, int nachkommastellen = -1, const std::string& kennung = "")
{
    DataFieldWerte w;
    w.format = format;
    w.nachkommastellen = nachkommastellen;
    w.kennung = kennung;
    return w;
}

// Sets only the predefined type. The rows give the same name again as the format name, because the
// registry chooses by format name while the formatter works from this one.
DataFieldWerte vordefiniert(const std::string& typ)
{
    DataFieldWerte w;
    w.vordefiniertName = typ;
    return w;
}

// One table row: the input and both expected outputs. Text and Kennzahl text are kept apart
// because they can differ, as with "31.12.2023" printed beside "31122023".
struct Fall {
    std::string formatName;
    DataFieldWerte werte;
    std::string wert;
    std::string text;
    std::string kennzahl;
};

// Uses EXPECT, so a failing row doesn't hide the ones after it. The messages name format, pattern
// and value, since the line number is the same for every row.
void pruefe(Umgebung& u, const std::vector<Fall>& faelle)
{
    for (const Fall& f : faelle) {
        const auto [text, kz] = u.formatiere(f.formatName, f.wert, f.werte);
        EXPECT_EQ(f.text, text) << f.formatName << " '" << f.werte.format << "' " << f.wert;
        EXPECT_EQ(f.kennzahl, kz) << f.formatName << " '" << f.werte.format << "' " << f.wert << " (Kennzahl)";
    }
}

}  // namespace

// With two decimals, digits without a point count as cents: "123456" becomes "1.234,56" and "5" is
// padded to "0,05". A value with a point keeps the decimals it came with, so "-1900.5" becomes
// "-1.900,5" and isn't filled up to two places. The pattern "ha/a/m" cuts pairs of digits from the
// right: "1234567" gives "123/45/67", and "123" is padded to "0/01/23".
TEST(Formatter, NumbersAndAmountsPrintWithDecimalCommaCentsAndThousandsPoints)
{
    Umgebung u;
    pruefe(u, {
                  {"GeldBetragMitCent", mit("", 2), "5", "0,05", "0,05"},
                  {"GeldBetragMitCent", mit("", 2), "12", "0,12", "0,12"},
                  {"GeldBetragMitCent", mit("", 2), "", "0,00", "0,00"},
                  {"GeldBetragMitCent", mit("", 2), "123456", "1.234,56", "1.234,56"},
                  {"GeldBetragMitCent", mit("", 2), "1900.00", "1.900,00", "1.900,00"},
                  // The sign stays in front of the padded digits.
                  {"GeldBetragMitCent", mit("", 2), "-5", "-0,05", "-0,05"},
                  {"GeldBetragMitCent", mit("", 2), "-12", "-0,12", "-0,12"},
                  {"GeldBetragMitCent", mit("", 2), "-123456", "-1.234,56", "-1.234,56"},
                  {"GeldBetragMitCent", mit("", 2), "-1900.5", "-1.900,5", "-1.900,5"},
                  {"GeldBetragOhneCent", mit("", 0), "100000", "100.000", "100.000"},
                  {"GeldBetragOhneCent", mit("", 0), "-1234567", "-1.234.567", "-1.234.567"},
                  {"Zahl", mit("", -1), "1234.5", "1.234,5", "1.234,5"},
                  // Not a number: nothing is cut off at a stray sign.
                  {"Zahl", mit("", -1), "12-3456", "12-3456", "12-3456"},
                  {"GeldBetragMitCent", mit("", 2), "2023-123456", "2023-1234,56", "2023-1234,56"},
                  {"Zahl", mit("", -1), "1234,", "1.234,", "1.234,"},
                  {"Zahl", mit("ha/a/m"), "123", "0/01/23", "0/01/23"},
                  {"Zahl", mit("ha/a/m"), "1234567", "123/45/67", "123/45/67"},
                  {"Zahl", mit("ha/a/m"), "", "0/00/00", "0/00/00"},
                  {"Zahl", mit("JJJJ"), "2023", "2023", "<unverändert>"},
              });
}

// Patterns "MM" and "TT.MM." gain the year from the context, while "TTMM" only gains its points.
// The Kennzahl text follows the pattern as well: "TT.MM." gives the digits "3112", whereas "TTMM"
// and "JJJJMMTT" empty it. "311" is one digit short for "TTMM" and is printed unchanged rather
// than cut in the wrong place.
TEST(Formatter, DatesFollowTheirPatternAndAValueTooShortPrintsAsItStands)
{
    Umgebung u;
    pruefe(u, {
                  {"Datum", mit("MM"), "07", "07.2023", "07.2023"},
                  {"Datum", mit("TTMM"), "3112", "31.12.", ""},
                  {"Datum", mit("TT.MM."), "31.12.", "31.12.2023", "3112"},
                  {"Datum", mit("JJJJMMTT"), "20231231", "31.12.2023", ""},
                  {"Datum", mit(""), "31.12.2023", "31.12.2023", "31122023"},
                  {"Datum", mit("TTMM"), "311", "311", ""},
                  {"Datum", mit("TTMM"), "", "", ""},
                  {"Datum", mit("JJJJMMTT"), "2023", "2023", ""},
              });
}

// The printed text is the value itself; only the Kennzahl text is cut to the year 2023. For
// "01.07.2022-30.06.2023" the start lies before the year and becomes 0101, the end stays 3006,
// giving "01013006". An end in 2024 becomes 3112 in the same way. A range wholly outside the year
// gives "keinWert".
TEST(Formatter, DateRangesOfThePeriodFieldsShowThePartInTheAssessmentYear)
{
    Umgebung u;
    const std::string zeitraum = "/USt2A/Allg/Zeitraum/0500703";
    pruefe(u, {
                  {"DatumBereich", mit("", -1, zeitraum), "01.01.2023-31.12.2023", "01.01.2023-31.12.2023", "01013112"},
                  {"DatumBereich", mit("", -1, zeitraum), "01.07.2022-30.06.2023", "01.07.2022-30.06.2023", "01013006"},
                  {"DatumBereich", mit("", -1, zeitraum), "01.03.2023-31.10.2024", "01.03.2023-31.10.2024", "01033112"},
                  {"DatumBereich", mit("", -1, "/X/0501903"), "01.01.2021-31.12.2022", "01.01.2021-31.12.2022",
                   "keinWert"},
                  {"DatumBereich", mit("", -1, "/X/0503903"), "01.01.2024-31.12.2024", "01.01.2024-31.12.2024",
                   "keinWert"},
                  // Other fields, other lengths and partially known parts keep their digits.
                  {"DatumBereich", mit("", -1, "/X/0500704"), "01.01.2023-31.12.2023", "01.01.2023-31.12.2023",
                   "0101202331122023"},
                  {"DatumBereich", mit("", -1, zeitraum), "01.07.2022-", "01.07.2022-", "01072022"},
                  {"DatumBereich", mit("", -1, zeitraum), "??.??.2022-30.06.2023", "??.??.2022-30.06.2023",
                   "202230062023"},
              });

    // The braces matter: with DataFieldWerte() this line would declare a function instead of a
    // field.
    const DataField feld(DataFieldWerte{});
    const FieldContext context(&feld, &u.state, "2023", nullptr);
    // A caller may pass nullptr for the Kennzahl text, so the formatter has to test the pointer
    // before writing through it.
    EXPECT_EQ("", DatumBereichFormatter().format(context, nullptr)) << "no Kennzahl text asked for";
}

TEST(Formatter, TickBoxesPrintThroughTheTemplatesTrueAndFalseTexts)
{
    Umgebung u;
    // Has to run before the template texts are set below, because u keeps its variables: without
    // them both formats print the bare value.
    pruefe(u, {{"Ja", {}, "X", "X", "X"}, {"JaNein", {}, "1", "1", "1"}});

    u.global("k_true_drucktext", "${wert} (= Ja)");
    u.global("k_false_drucktext", "${wert} (= Nein)");
    u.global("k_true_kennzahltext", "[${wert}]");
    // For JaNein, jaWert decides which value means yes: with "1" the value "1" takes the true text
    // and "2" the false text. Ja takes the true text without such a comparison. In these rows
    // k_true_kennzahltext reaches only Ja; the Kennzahl text of JaNein comes from the drucktext
    // variables.
    u.lokal("jaWert", "1");
    pruefe(u, {
                  {"Ja", {}, "X", "X (= Ja)", "[X]"},
                  {"JaNein", {}, "1", "1 (= Ja)", "1 (= Ja)"},
                  {"JaNein", {}, "2", "2 (= Nein)", "2 (= Nein)"},
                  // An inserted value is not searched again.
                  {"Ja", {}, "${wert}", "${wert} (= Ja)", "[${wert}]"},
              });
    // With "true" as the yes value, the printed text becomes the word "Ja" or "Nein", while the
    // Kennzahl text still passes the raw value through the template text.
    u.lokal("jaWert", "true");
    pruefe(u, {
                  {"JaNein", {}, "true", "Ja", "true (= Ja)"},
                  {"JaNein", {}, "false", "Nein", "false (= Nein)"},
              });
}

// A conversion changes only the printed text. The Kennzahl text keeps the delivered value, or just
// its digits for DATUM_TTMMJJ, where "31.12.23" gives "311223".
TEST(Formatter, PredefinedTypesUseTheHostsDisplayConversions)
{
    Umgebung u;
    pruefe(u, {
                  {"Steuernummer", vordefiniert("Steuernummer"), "2181508150", "BESCHEID 2181508150", "2181508150"},
                  {"EinheitswertAktenzeichen", vordefiniert("EinheitswertAktenzeichen"), "123", "EWAZ 123", "123"},
                  {"DATUM_TTMMJJ", vordefiniert("DATUM_TTMMJJ"), "31.12.23", "31.12.23", "311223"},
                  {"IBAN", vordefiniert("IBAN"), "DE02120300000000202051", "DE02120300000000202051",
                   "DE02120300000000202051"},
              });
    // Has to stand before the failing conversions below, whose messages go to the same logger.
    EXPECT_FALSE(hatZeile(u.logger, "fehlgeschlagen"));

    // From here on both conversions return 1. The value is then printed as delivered and an error
    // line names the conversion and the field, so a failing host doesn't stop the print.
    u.landesDaten.gelingt = false;
    pruefe(u, {
                  {"Steuernummer", vordefiniert("Steuernummer"), "21", "21", "21"},
                  {"EinheitswertAktenzeichen", vordefiniert("EinheitswertAktenzeichen"), "123", "123", "123"},
              });
    EXPECT_TRUE(hatZeile(u.logger,
                         "4 VordefiniertFormatter: convertToBescheidEWAz fehlgeschlagen bei Feld /USt2A/Test/E0000001"));

    // Without print data there is no LandesDaten to ask, and the formatter must return the value
    // rather than follow a null pointer.
    u.mitSicht = false;
    pruefe(u, {{"Steuernummer", vordefiniert("Steuernummer"), "2181508150", "2181508150", "2181508150"}});

    // The format name leads to the predefined formatter, but the field names no predefined type.
    // The value is still printed, the Kennzahl text is emptied and the field is logged.
    pruefe(u, {{"IBAN", {}, "x", "x", ""}});
    EXPECT_TRUE(hatZeile(u.logger, "4 Illegales Feldformat für VordefiniertFormatter: /USt2A/Test/E0000001"));
}

TEST(Formatter, EmailAddressesPrintDecodedWhenTheDecodedTextIsPermitted)
{
    Umgebung u;
    std::string kodiert;
    ASSERT_TRUE(tavo::util::utf8str::encodeEmailAddress("info@müller.de", kodiert));
    // Makes sure the encoding really changed the address; otherwise the next check would pass
    // without any decoding.
    ASSERT_NE("info@müller.de", kodiert);
    // Only the printed text is decoded. The Kennzahl text keeps the encoded form.
    pruefe(u, {{"EMail", vordefiniert("EMail"), kodiert, "info@müller.de", kodiert}});

    // This address can be encoded too, but its decoded characters aren't permitted in print. It
    // stays encoded in both outputs, and a log line says so.
    std::string fremd;
    ASSERT_TRUE(tavo::util::utf8str::encodeEmailAddress("info@例え.jp", fremd));
    pruefe(u, {{"EMail", vordefiniert("EMail"), fremd, fremd, fremd}});
    EXPECT_TRUE(hatZeile(u.logger, "3 VordefiniertFormatter: Die E-Mail-Addresse \"" + fremd +
                                       "\" in Feld /USt2A/Test/E0000001 wird nicht dekodiert gedruckt"));
}

TEST(Formatter, EnumerationsPrintTheirDisplayTextOnlyWhenTheTemplateAsksForIt)
{
    Umgebung u;
    // The key pairs the field path with the value. The path has to equal the default kennung in
    // formatiere(), or the lookup finds nothing.
    u.daten.enumerationTexte[{"/USt2A/Test/E0000001", "1"}] = "Soll-Versteuerung";
    pruefe(u, {{"Enumeration", {}, "1", "1", "1"}});
    // Setting this variable switches the display text on. The Kennzahl text remains the key, and
    // the key "9", which has no text in the fake, prints as itself.
    u.lokal("oberflaechenwertDrucken", "");
    pruefe(u, {{"Enumeration", {}, "1", "Soll-Versteuerung", "1"}, {"Enumeration", {}, "9", "9", "9"}});
}

TEST(FormatterRegistry, AnswersTheFormatterOfEachFormatNameAndTheTextFormatterForOthers)
{
    const FormatterRegistry& r = FormatterRegistry::getInstance();
    // Holds pointers because std::type_info can't be copied. The objects that typeid refers to
    // live until the program ends, so the pointers stay valid.
    const std::vector<std::pair<std::string, const std::type_info*>> faelle = {
        {"String", &typeid(StringFormatter)},
        {"Zahl", &typeid(ZahlFormatter)},
        {"Datum", &typeid(DatumFormatter)},
        {"DatumBereich", &typeid(DatumBereichFormatter)},
        {"Ja", &typeid(JaFormatter)},
        {"JaNein", &typeid(JaNeinFormatter)},
        {"GeldBetragMitCent", &typeid(GeldMitCentFormatter)},
        {"GeldBetragOhneCent", &typeid(GeldOhneCentFormatter)},
        {"Länderkürzel", &typeid(VordefiniertFormatter)},
        {"UStIdNr", &typeid(VordefiniertFormatter)},
        {"Enumeration", &typeid(EnumerationFormatter)},
        {"NichtAbgeschlosseneEnumeration", &typeid(StringFormatter)},
        {"Bundessteuernummer", &typeid(StringFormatter)},
    };
    for (const auto& [name, typ] : faelle) {
        // Applied to a reference to a polymorphic class, typeid gives the type of the actual
        // object, so this compares the concrete formatter and not its base class.
        EXPECT_EQ(*typ, typeid(r.getFormatter(name))) << name;
    }
    EXPECT_EQ(&r.getFormatter("EMail"), &r.getFormatter("Steuernummer")) << "one shared predefined formatter";

    // Logging starts only here, so the exact list below holds nothing from the lookups above.
    tavo::host::HostLogger logger;
    tavo::host::ScopedLogging logging(&logger, nullptr);
    // typeid evaluates its operand for a polymorphic type, so this lookup really runs and writes
    // the first of the two expected lines.
    EXPECT_EQ(typeid(StringFormatter), typeid(r.getFormatter("Unsinn")));
    // A second lookup of the same name shows that the warning is repeated each time and not given
    // just once.
    r.getFormatter("Unsinn");
    EXPECT_THAT(logger.lines(),
                ::testing::ElementsAre(
                    "4 Unbekanntes Feldformat: Unsinn. Es wird das Feldformat 'String' verwendet.",
                    "4 Unbekanntes Feldformat: Unsinn. Es wird das Feldformat 'String' verwendet."));
}

TEST(Formatter, KeepsOnlyTheAsciiDigits)
{
    EXPECT_EQ("31122023", nurZiffern("31.12.2023"));
    // The multi-byte characters between 1 and 3 must add no digit. The literal is split after \xB2
    // because a hex escape takes in every hex digit that follows, so the 3 would become part of
    // it.
    EXPECT_EQ("13", nurZiffern("1\xC2\xB2" "3\xD9\xA3"));
    EXPECT_EQ("", nurZiffern(""));
}

TEST(Formatter, HugeAndOddValuesKeepTheirBytes)
{
    Umgebung u;
    // About ten million digits, far beyond any integer type, so the amount has to be formatted as
    // text.
    const std::string ziffern(10 * 1024 * 1024, '9');
    const auto [text, kz] = u.formatiere("GeldBetragMitCent", ziffern, mit("", 2));
    // Of n digits, n - 2 stand before the comma, which takes (n - 3) / 3 thousands points in
    // integer division. For n = 6, "1.234,56" has (6 - 3) / 3 = 1 point and 6 + 1 + 1 = 8
    // characters.
    EXPECT_EQ(ziffern.size() + 1 + (ziffern.size() - 3) / 3, text.size()) << "a comma and the thousands points";
    // Taking the separators out again must give back the input, so no digit was lost or moved.
    EXPECT_EQ(ziffern, nurZiffern(text));
    // Starting from std::string lets the null byte count as an ordinary character; a plain C
    // string would end there. The trailing "${wert}" shows that a value isn't treated as a
    // template.
    const std::string seltsam = std::string("\xEF\xBB\xBF") + '\0' + "\xF0\x9F\x98\x80" + "${wert}";
    for (const char* name : {"String", "Datum", "DatumBereich", "Enumeration", "EMail"}) {
        DataFieldWerte w = mit("");
        // EMail needs its predefined type to reach the decoding. The other formats carry the name
        // as well and must still return the bytes unchanged.
        w.vordefiniertName = name;
        EXPECT_EQ(seltsam, u.formatiere(name, seltsam, w).first) << name;
    }
}
