// Tax numbers, tax-office numbers, Bundessteuernummer and state codes against a fake
// of the host's state data. The check digits were computed by hand for the factors
// and addends set below.

#include "korvelrules/formats/verifiers/FinanzamtVerifiers.h"
#include "korvelrules/formats/verifiers/SteuernummerVerifier.h"
#include "korvelrules/verifiers/FakeDefdaten.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvelrules_51_0 {
namespace {

using testing::FakeDefdaten;
using testing::FakeFormatierung;

const SteuernummerVerifier& verifier() { return SteuernummerVerifier::getInstance(); }

// Returns the text of the exception that the call throws. If nothing is thrown, the marker text
// makes the comparison fail with a readable message. Only the text is kept, not the type of the
// exception.
template <typename F>
std::string fehlertextVon(F&& aufruf) {
    try {
        aufruf();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

TEST(SteuernummerVerifier, WithoutStateDataOnlyTheStoredShapeCounts) {
    // The check digit is wrong here: the same number gives 1005 once state data is passed. Without
    // state data it is not looked at.
    EXPECT_EQ(verifier().check("2812034567891", nullptr), 0);
    EXPECT_EQ(verifier().check("2812134567891", nullptr), 1001); // fifth digit not '0'
    EXPECT_EQ(verifier().check("281203456789", nullptr), 1001);
    EXPECT_EQ(verifier().check("12/345/67890@28", nullptr), 1001);
    // Only ASCII digits count, all thirteen of them.
    for (const std::string& falsch :
         {std::string("28120345678912"), std::string("2812034567 91"), std::string("281203456789\xD9\xA1"),
          std::string("2812034567\0" "91", 13), std::string("+812034567891"), std::string("")}) {
        // The value with the embedded NUL is built with an explicit length of 13. The plain const
        // char* constructor would stop after ten digits, and the case would then only test the
        // length.
        EXPECT_EQ(verifier().check(falsch, nullptr), 1001) << falsch;
    }
    // These three accept even an empty value when there is no state data, unlike the tax number,
    // which keeps its shape test.
    EXPECT_EQ(BundessteuernummerVerifier::getInstance().check("", nullptr), 0);
    EXPECT_EQ(BundesfinanzamtsnummerVerifier::getInstance().check("", nullptr), 0);
    EXPECT_EQ(LaenderkuerzelVerifier::getInstance().check("", nullptr), 0);
}

struct VerfahrenFall {
    const char* name;
    std::vector<int> faktoren;
    std::vector<int> summanden;
    const char* wert;
    int erwartet;
};

// Gives GoogleTest a readable form of the parameter; without it the struct would be printed as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const VerfahrenFall& f) { return os << f.name << " " << f.wert; }

class Pruefziffernverfahren : public ::testing::TestWithParam<VerfahrenFall> {};

// Office 2812 and the layout of state 28 come from the defaults of the fake, so the outcome
// depends only on the procedure set here.
TEST_P(Pruefziffernverfahren, DecidesTheCheckDigit) {
    const VerfahrenFall& fall = GetParam();
    FakeDefdaten daten;
    daten.verfahren.name = fall.name;
    daten.verfahren.faktoren = fall.faktoren;
    daten.verfahren.summanden = fall.summanden;
    EXPECT_EQ(verifier().check(fall.wert, &daten), fall.erwartet) << fall;
}

// For 281203456789 the sum is 6 + 36 + 40 + 42 + 42 + 40 + 36 = 242, a multiple of 11, which gives
// check digit 0. With 1 in place of the 9 it is 210, remainder 1, and 11 - 1 = 10 is not a digit.
const std::vector<int> kElfer{0, 0, 0, 0, 0, 2, 9, 8, 7, 6, 5, 4};
// Products of two digits count with their digit sum: 2 + 2 + 0 + 3 + 8 + 5 + 3 + 7 + 7 + 9 = 46,
// and 4 is missing to 50. The addends 9 and 8 fall on positions with factor 0 and do not change
// the sum.
const std::vector<int> kZweier{0, 0, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1};
const std::vector<int> kZweierSummanden{9, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Despite the name the expected digit completes a ten: with digit sums 3 + 8 + 5 + 3 + 7 + 7 + 9 =
// 42, so 8 leads to 50.
const std::vector<int> kModifiziert{0, 0, 0, 0, 0, 1, 2, 1, 2, 1, 2, 1};
// Here all twelve digits count and the remainder itself is the check digit: the sum is 212 = 19 *
// 11 + 3, hence 3.
const std::vector<int> kNrw{3, 2, 1, 7, 6, 5, 4, 3, 2, 1, 7, 6};

// Each procedure appears with a fitting and a wrong digit. Two cases end in 1005 although the
// digit would fit: thirteen zero addends, where the sum would still be 46, and a procedure name
// that is not known.
INSTANTIATE_TEST_SUITE_P(
    Steuernummer, Pruefziffernverfahren,
    ::testing::Values(VerfahrenFall{"11er-Verfahren", kElfer, {}, "2812034567890", 0},
                      VerfahrenFall{"11er-Verfahren", kElfer, {}, "2812034567891", 1005},
                      // S mod 11 = 1 computes 10, which no check digit matches.
                      VerfahrenFall{"11er-Verfahren", kElfer, {}, "2812034567810", 1005},
                      VerfahrenFall{"2er-Verfahren", kZweier, kZweierSummanden, "2812034567894", 0},
                      VerfahrenFall{"2er-Verfahren", kZweier, kZweierSummanden, "2812034567890", 1005},
                      VerfahrenFall{"2er-Verfahren", kZweier, std::vector<int>(13, 0), "2812034567894", 1005},
                      VerfahrenFall{"modifiziertes 11er-Verfahren", kModifiziert, {}, "2812034567898", 0},
                      VerfahrenFall{"modifiziertes 11er-Verfahren", kModifiziert, {}, "2812034567890", 1005},
                      VerfahrenFall{"11er-Verfahren-NRW", kNrw, {}, "2812034567893", 0},
                      VerfahrenFall{"11er-Verfahren-NRW", kNrw, {}, "2812034567890", 1005},
                      VerfahrenFall{"unbekanntes Verfahren", kElfer, {}, "2812034567890", 1005}));

TEST(SteuernummerVerifier, AsksTheStateDataInOrder) {
    FakeDefdaten daten;
    EXPECT_EQ(verifier().check("2813034567890", &daten), 1002); // office 2813 unknown
    // State 99 has an office now but no layout, so the fake answers with its zero-width one.
    daten.finanzaemter.insert(9999);
    EXPECT_EQ(verifier().check("9999000067890", &daten), 1003); // district 000
    EXPECT_EQ(daten.letzteLandesnummer, -1) << "the procedure must not be asked before the district test";
    EXPECT_EQ(verifier().check("2812034567890", &daten), 0);
    // The stored number splits into 2812, the fixed 0, district 345, 6789 and the check digit 0;
    // the state is the first two digits.
    EXPECT_EQ(daten.letzteLandesnummer, 28);
    EXPECT_EQ(daten.letzteBufaNummer, 2812);
    EXPECT_EQ(daten.letzterBezirk, 345);
}

TEST(SteuernummerVerifier, ExcludedNumbersAreRejectedAndBrokenPatternsReported) {
    FakeDefdaten daten;
    // Covers thirteen digits but wants a 9 in ninth place, where this number has a 6, so it does
    // not apply.
    daten.sperrlisten[28] = {{"28120[0-9]{3}9[0-9]{4}", "nicht betroffen"}};
    EXPECT_EQ(verifier().check("2812034567890", &daten), 0);
    // The second entry matches, so one hit anywhere in the list is enough, even for a number whose
    // check digit fits.
    daten.sperrlisten[28].push_back({"281203[0-9]{7}", "gesperrt"});
    EXPECT_EQ(verifier().check("2812034567890", &daten), 1004);
    // The group is never closed. A pattern that cannot be compiled raises an exception that quotes
    // it, rather than being skipped.
    daten.sperrlisten[28] = {{"2812(", ""}};
    EXPECT_EQ(fehlertextVon([&] { verifier().check("2812034567890", &daten); }),
              "Das Negativmuster \"2812(\" hat eine ungueltige Syntax.");
}

TEST(SteuernummerVerifier, FactorListOfWrongLengthIsAFailureNotAnId) {
    FakeDefdaten daten;
    // Leaves eleven factors for twelve digits.
    daten.verfahren.faktoren.pop_back();
    EXPECT_EQ(fehlertextVon([&] { verifier().check("2812034567890", &daten); }),
              "Der Array mit den im Pruefziffernverfahren notwendigen Faktoren hat nicht die erwartete Laenge 12.");
}

TEST(SteuernummerVerifier, NegativeAddendIsADomainError) {
    FakeDefdaten daten;
    daten.verfahren.name = "2er-Verfahren";
    daten.verfahren.faktoren = std::vector<int>(12, 1);
    // The first digit is 2, and 2 + (-9) = -7 is below zero. A list with a single addend is enough
    // to get this far.
    daten.verfahren.summanden = {-9};
    EXPECT_EQ(fehlertextVon([&] { verifier().check("2812034567890", &daten); }), "Parameter ist negativ.");
}

TEST(SteuernummerVerifier, ConvertsBetweenDisplayAndStoredForm) {
    FakeDefdaten daten;
    // The state moves from behind the @ to the front, and a 0 goes between office and district:
    // 28, 12, 0, 345, 67890.
    EXPECT_EQ(verifier().convertFromDisplay("12/345/67890@28", &daten), KonvertierungsErgebnis("2812034567890", ""));
    EXPECT_EQ(verifier().convertToDisplay("2812034567890", &daten), KonvertierungsErgebnis("12/345/67890@28", ""));

    // Prefix and suffix of a layout are pattern text around the groups.
    daten.formate[26] = FakeFormatierung(2, 3, 4, " ", " ", "0", "");
    daten.finanzaemter.insert(2612);
    // The leading 0 is the prefix of the layout and does not reach the stored number: 26, 12, 0,
    // 345, 67890.
    EXPECT_EQ(verifier().convertFromDisplay("012 345 67890@26", &daten).first, "2612034567890");

    // Offices beginning with 9 show three digits; the "@" part is the office's prefix 91,
    // not the state's number 09.
    daten.formate[91] = FakeFormatierung(3, 3, 4);
    // With a layout under 9 as well, the refusal of "@09" below cannot be put down to the empty
    // fallback layout.
    daten.formate[9] = FakeFormatierung(3, 3, 4);
    daten.finanzaemter.insert(9123);
    // The office is 9 followed by the three shown digits. The check digit fits: 8 + 45 + 48 + 49 +
    // 48 + 45 + 4 = 247, remainder 5, and 11 - 5 = 6.
    EXPECT_EQ(verifier().convertFromDisplay("123/456/78916@91", &daten), KonvertierungsErgebnis("9123045678916", ""));
    EXPECT_EQ(verifier().convertToDisplay("9123045678916", &daten), KonvertierungsErgebnis("123/456/78916@91", ""));
    EXPECT_EQ(verifier().convertFromDisplay("123/456/78916@09", &daten).second,
              SteuernummerVerifier::getKonvertierungsFehlertext());
}

TEST(SteuernummerVerifier, DisplayValuesThatDoNotConvertComeBackWithTheMessage) {
    FakeDefdaten daten;
    // The verifier leaves the field placeholder in the text; in the messages reported by the
    // format the path of the field stands in its place.
    const std::string meldung = "Feld '$<fieldName>$': Sie haben eine ungültige Steuernummer angegeben.";
    for (const char* wert : {"12/345/67890@", "12/345/67890@2x", "12-345-67890@28", "12/345/6789@28",
                             "12/345/67890@09", "12/345/67890@99"}) {
        // A failed conversion returns the input unchanged next to the message, so callers have to
        // look at the second part to notice the failure.
        EXPECT_EQ(verifier().convertFromDisplay(wert, &daten), KonvertierungsErgebnis(wert, meldung)) << wert;
    }
    // Office 2813 is unknown to the fake, so the number is invalid before any conversion and gets
    // a different text from the one above.
    EXPECT_EQ(verifier().convertToDisplay("2813034567890", &daten),
              KonvertierungsErgebnis("2813034567890", "Konvertiere nur gültige Steuernummmern."));
}

TEST(SteuernummerVerifier, ConversionFailuresWithoutStateDataOrAtSign) {
    FakeDefdaten daten;
    // A missing @ or missing state data raises an exception, while a malformed value after a
    // present @ only yields a message.
    EXPECT_EQ(fehlertextVon([&] { verifier().convertFromDisplay("12/345/67890", &daten); }),
              "Der uebergebene String \"12/345/67890\" muss neben der Steuernummer in Oberflaechendarstellung, "
              "getrennt durch das Zeichen '@', auch die Bundeslandnummer enthalten.");
    const std::string ohneDaten = "Die Convert-Methode im SteuernummerVerifier benoetigt eine gueltige "
                                  "defdatenSteuernummer! (IMetafeld::convert)";
    EXPECT_EQ(fehlertextVon([&] { verifier().convertFromDisplay("12/345/67890@28", nullptr); }), ohneDaten);
    EXPECT_EQ(fehlertextVon([&] { verifier().convertToDisplay("2812034567890", nullptr); }), ohneDaten);
}

// Host layouts that cannot describe a 13-digit number never shape a pattern or a cut.
TEST(SteuernummerVerifier, ImplausibleHostLayoutsGiveTheInvalidAnswer) {
    const std::string meldung = "Feld '$<fieldName>$': Sie haben eine ungültige Steuernummer angegeben.";
    const std::string nurGueltige = "Konvertiere nur gültige Steuernummmern.";
    struct Fall {
        FakeFormatierung layout;
        // The check reads only the district digits: a usable district leaves the number valid
        // (its check digit fits), one that does not fit gives 1003.
        int id;
        // The number is never cut by the layout for display; an invalid one is not even tried.
        const std::string& anzeigeMeldung;
    };
    // A usable layout has widths that add up to nine for state 28. (2, 3, 5) is one too many, a
    // negative width never fits, and a district of -3 or 13 digits cannot be read from the number
    // at all.
    const Fall faelle[] = {{FakeFormatierung(5, 3, 4), 0, meldung},     {FakeFormatierung(-1, 3, 4), 0, meldung},
                           {FakeFormatierung(2, -3, 4), 1003, nurGueltige}, {FakeFormatierung(2, 3, -4), 0, meldung},
                           {FakeFormatierung(2, 3, 5), 0, meldung},     {FakeFormatierung(2, 13, 4), 1003, nurGueltige}};
    for (const Fall& fall : faelle) {
        FakeDefdaten daten;
        daten.formate[28] = fall.layout;
        EXPECT_EQ(verifier().convertFromDisplay("12/345/67890@28", &daten).second, meldung);
        EXPECT_EQ(verifier().check("2812034567890", &daten), fall.id);
        EXPECT_EQ(verifier().convertToDisplay("2812034567890", &daten).second, fall.anzeigeMeldung);
    }
    FakeDefdaten daten;
    // The widths add up to nine, but a district without digits is still refused.
    daten.formate[28] = FakeFormatierung(2, 0, 7);
    EXPECT_EQ(verifier().check("2812034567890", &daten), 1003);
}

TEST(SteuernummerVerifier, DisplayPatternIsCompiledOncePerLayout) {
    const FakeFormatierung a(2, 3, 4), b(2, 3, 4), c(3, 3, 4);
    // a and b are separate objects with equal contents, so the same address shows that the pattern
    // is found by the contents of the layout. c differs only in the office width and gets its own.
    EXPECT_EQ(&verifier().getDisplayPattern(a), &verifier().getDisplayPattern(b));
    EXPECT_NE(&verifier().getDisplayPattern(a), &verifier().getDisplayPattern(c));
}

TEST(FinanzamtVerifiers, AskTheStateData) {
    FakeDefdaten daten;
    daten.formate[91] = FakeFormatierung(2, 3, 4);
    const auto& bundessteuernummer = BundessteuernummerVerifier::getInstance();
    // Office 9116 is not in the office set of the fake, so this result does not rest on that
    // lookup. A wrong check digit and an ordinary tax number both give 301.
    EXPECT_EQ(bundessteuernummer.check("9116034567890", &daten), 0);
    EXPECT_EQ(bundessteuernummer.check("9116034567891", &daten), 301);
    EXPECT_EQ(bundessteuernummer.check("2812034567890", &daten), 301);

    const auto& bufa = BundesfinanzamtsnummerVerifier::getInstance();
    // 201 stands for a wrong shape, such as three characters or a letter, and 202 for four digits
    // that name no known office.
    EXPECT_EQ(bufa.check("2812", &daten), 0);
    EXPECT_EQ(bufa.check("2813", &daten), 202);
    EXPECT_EQ(bufa.check("281", &daten), 201);
    EXPECT_EQ(bufa.check("28a2", &daten), 201);

    const auto& kuerzel = LaenderkuerzelVerifier::getInstance();
    EXPECT_EQ(kuerzel.check("BW", &daten), 0);
    EXPECT_EQ(kuerzel.check("XY", &daten), 801);
}

} // namespace
} // namespace korvelrules_51_0
