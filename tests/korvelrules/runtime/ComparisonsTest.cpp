// The comparisons of the rules over all operator codes and operand flags.

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <string>
#include <vector>

#include "korvelrules/engine/RationalNumber.h"
#include "korvelrules/runtime/OXADate.h"
#include "korvelrules/runtime/OXARationalNumber.h"
#include "korvelrules/runtime/OXAString.h"
#include "korvelrules/runtime/Vergleiche.h"

namespace korvelrules_51_0 {
namespace {

using boost::posix_time::ptime;

// Flags: f fehlerhaft, g kannGroesserSein, k kannKleinerSein, o ohneWert, u invalid number.
OXARationalNumber zahl(const std::string& text, const std::string& flags)
{
    auto hat = [&](char c) { return flags.find(c) != std::string::npos; };
    // Has to come before the number is built: the cases flagged u carry an empty text, which is
    // not meant to be parsed.
    if (hat('u')) {
        return OXARationalNumber::ungueltigeZahl();
    }
    return OXARationalNumber(RationalNumber(text), hat('f'), hat('g'), hat('k'), hat('o'));
}

// Comparing names instead of enum values makes a failed check print readable results.
const char* name(ValidType v)
{
    return v == WAHR ? "WAHR" : v == FALSCH ? "FALSCH" : "UNBESTIMMT";
}

// One row of the tables below: operator code, both operands with their flag letters, and the
// expected result.
struct ZahlFall {
    int op;
    std::string a, aFlags, b, bFlags;
    ValidType erwartet;
};

// googletest finds this by argument-dependent lookup and prints the row with it when a case fails.
void PrintTo(const ZahlFall& f, std::ostream* os)
{
    *os << "op " << f.op << " (" << f.a << "[" << f.aFlags << "], " << f.b << "[" << f.bFlags << "])";
}

class VergleicheTest : public ::testing::TestWithParam<ZahlFall> {};

TEST_P(VergleicheTest, ThreeValuedResult)
{
    const auto& f = GetParam();
    // The results read the other way round from the relation: FALSCH when it holds, WAHR when it
    // does not. UNBESTIMMT means that it holds for the given numbers but a flag could undo it.
    EXPECT_STREQ(name(vergleiche(f.op, zahl(f.a, f.aFlags), zahl(f.b, f.bFlags))), name(f.erwartet));
}

// Short names that keep the rows of the tables narrow.
constexpr ValidType F = FALSCH;
constexpr ValidType U = UNBESTIMMT;
constexpr ValidType W = WAHR;

// Flags matter once the relation holds. 5 > 3 gives FALSCH, and UNBESTIMMT if the 5 may be
// smaller; it stays FALSCH if the 5 may be larger and the 3 smaller, as both widen the gap. A
// relation that fails stays WAHR even if a flag could make it hold: 2 >= 3 with a 2 that may be
// larger is WAHR.
INSTANTIATE_TEST_SUITE_P(
    PlainRelations, VergleicheTest,
    ::testing::Values(
        // 0: a > b, undone by a that may be smaller or b that may be larger.
        ZahlFall{0, "5", "", "3", "", F}, ZahlFall{0, "3", "", "5", "", W}, ZahlFall{0, "3", "", "3", "", W},
        ZahlFall{0, "5", "k", "3", "", U}, ZahlFall{0, "5", "", "3", "g", U}, ZahlFall{0, "5", "g", "3", "k", F},
        // 4: a >= b.
        ZahlFall{4, "3", "", "3", "", F}, ZahlFall{4, "3", "k", "3", "", U}, ZahlFall{4, "3", "", "3", "g", U},
        ZahlFall{4, "2", "g", "3", "", W}, ZahlFall{4, "3", "g", "3", "k", F},
        // 2: a < b, undone by a that may be larger or b that may be smaller.
        ZahlFall{2, "3", "", "5", "", F}, ZahlFall{2, "5", "", "3", "", W}, ZahlFall{2, "3", "g", "5", "", U},
        ZahlFall{2, "3", "", "5", "k", U}, ZahlFall{2, "3", "k", "5", "g", F},
        // 5: a <= b.
        ZahlFall{5, "3", "", "3", "", F}, ZahlFall{5, "3", "g", "3", "", U}, ZahlFall{5, "3", "", "3", "k", U},
        ZahlFall{5, "4", "", "3", "", W},
        // 3: a == b, undone by any direction flag.
        ZahlFall{3, "3", "", "3", "", F}, ZahlFall{3, "3", "", "4", "", W}, ZahlFall{3, "3", "g", "3", "", U},
        ZahlFall{3, "3", "", "3", "k", U},
        // An empty amount is the number it holds.
        ZahlFall{3, "0", "o", "0", "", F},
        // 1: a != b, direction test.
        ZahlFall{1, "3", "g", "3", "", W}, ZahlFall{1, "3", "", "5", "", F}, ZahlFall{1, "3", "g", "5", "", U},
        ZahlFall{1, "3", "", "5", "k", U}, ZahlFall{1, "3", "k", "5", "g", F}, ZahlFall{1, "5", "k", "3", "", U},
        ZahlFall{1, "5", "", "3", "g", U}, ZahlFall{1, "5", "g", "3", "k", F}));

// Here the relation that holds is "further apart than the tolerance". Code 10 accepts 192 against
// 190 as WAHR and gives FALSCH at 192.01; code 9 still accepts a distance of 5 and code 8 one of
// 10; code 11 accepts 1 but not 2. Outside the tolerance, a flag that could close the gap gives
// UNBESTIMMT: 188 that may be larger against 190 does, 188 that may be smaller does not.
INSTANTIATE_TEST_SUITE_P(
    Tolerances, VergleicheTest,
    ::testing::Values(
        ZahlFall{11, "190.4", "", "190", "", W}, ZahlFall{11, "191", "", "190", "", W},
        ZahlFall{11, "192", "", "190", "", F}, ZahlFall{11, "188", "g", "190", "", U},
        ZahlFall{11, "188", "k", "190", "", F}, ZahlFall{11, "192", "k", "190", "", U},
        ZahlFall{11, "192", "", "190", "g", U}, ZahlFall{10, "192", "", "190", "", W},
        ZahlFall{10, "192.01", "", "190", "", F}, ZahlFall{9, "195", "", "190", "", W},
        ZahlFall{9, "184.5", "", "190", "", F}, ZahlFall{8, "200", "", "190", "", W},
        ZahlFall{8, "200.5", "", "190", "", F}, ZahlFall{8, "179", "", "190", "k", U}));

// An unusable operand makes every code pass, unknown codes included: the operand test comes first.
INSTANTIATE_TEST_SUITE_P(
    UnusableOperands, VergleicheTest,
    ::testing::Values(ZahlFall{0, "", "u", "3", "", W}, ZahlFall{3, "3", "", "", "u", W},
                      ZahlFall{6, "", "u", "3", "", W}, ZahlFall{7, "3", "", "", "u", W},
                      ZahlFall{99, "3", "f", "3", "", W}, ZahlFall{3, "3", "", "3", "f", W},
                      ZahlFall{11, "0", "fo", "500", "", W}));

TEST(VergleicheTest, UnknownCodesThrowWithTheCodeInAngleBrackets)
{
    // Both operands are usable, since an unusable one would give WAHR before the code is looked
    // at.
    const OXARationalNumber a("1");
    // 12 is a valid code for vergleicheMuster but unknown to the comparison of numbers.
    for (int op : {6, 7, 12, -1, 1000}) {
        try {
            vergleiche(op, a, a);
            FAIL() << "code " << op;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Fehlerhafte Codeerzeugung: Unbekannter Vergleichsoperator <" + std::to_string(op) + ">");
        }
    }
}

// ---- dates -----------------------------------------------------------------------

ptime tag(int t)
{
    // A day of January 2023, at midnight.
    return ptime(boost::gregorian::date(2023, 1, t));
}

struct DatumFall {
    int op;
    OXADate a, b;
    ValidType erwartet;
};

TEST(VergleicheDatumTest, ThreeValuedResults)
{
    // The second argument marks a date as unknown, the third as faulty. d1U and d1F keep the day
    // of d1, so a different result can come from the flag alone.
    const OXADate d1(tag(1), false, false);
    const OXADate d2(tag(2), false, false);
    const OXADate d1U(tag(1), true, false);
    const OXADate d1F(tag(1), false, true);
    const OXADate leer = OXADate::leeresDatum();
    // As with numbers, FALSCH means that the relation holds. An unknown flag turns equality into
    // UNBESTIMMT, a faulty operand gives WAHR and outranks the unknown flag on the other side, and
    // a date without content gives WAHR even when both sides are empty.
    const std::vector<DatumFall> faelle = {
        {0, d2, d1, F},  {0, d1, d2, W},  {0, d1, d1, W},  {1, d1, d2, F},  {1, d1, d1, W},
        {2, d1, d2, F},  {2, d2, d1, W},  {3, d1, d1, F},  {3, d1, d2, W},  {4, d1, d1, F},
        {4, d1, d2, W},  {5, d1, d1, F},  {5, d2, d1, W},  {3, d1U, d1, U}, {3, d1, d1U, U},
        {3, d1F, d1, W}, {3, d1F, d1U, W}, {2, d1, leer, W}, {3, leer, leer, W},
        {1, OXADate::unbekanntesDatum(), d1, W},
        // No content: no relation and therefore no exception, whatever the code.
        {8, leer, d1, W}, {6, d1, leer, W},
    };
    for (const auto& f : faelle) {
        EXPECT_STREQ(name(vergleicheDatum(f.op, f.a, f.b)), name(f.erwartet))
            << "op " << f.op << " a " << f.a.getZeitpunkt() << " b " << f.b.getZeitpunkt();
    }
}

TEST(VergleicheDatumTest, UnknownCodesThrowWithLineBreak)
{
    const OXADate d(tag(1), false, false);
    // 8 and 11 are tolerance codes for numbers; dates have no tolerance, so they count as unknown.
    // The dates need content, or the call would return WAHR before reaching the code.
    for (int op : {6, 7, 8, 11, 12}) {
        try {
            vergleicheDatum(op, d, d);
            FAIL() << "code " << op;
        } catch (const std::runtime_error& e) {
            // Unlike the message for numbers, this one ends with a line break.
            EXPECT_EQ(std::string(e.what()),
                      "Fehlerhafte Codeerzeugung: Unbekannter Vergleichsoperator <" + std::to_string(op) + ">\n");
        }
    }
}

// ---- texts -----------------------------------------------------------------------

TEST(VergleicheTextTest, EqualityAndInequalityOnly)
{
    struct Fall {
        int op;
        std::string a, b;
        ValidType erwartet;
    };
    // Two empty texts are not equal here: code 3 gives WAHR for them, where "ab" against "ab"
    // gives FALSCH. The emptiness test precedes the code test, so codes 0, 8 and 6 pass with an
    // empty operand but throw with two filled ones.
    const std::vector<Fall> faelle = {
        {3, "ab", "ab", F}, {3, "ab", "aB", W}, {1, "ab", "aB", F}, {1, "ab", "ab", W},
        // Empty texts satisfy no relation and make no code fail.
        {3, "", "", W}, {1, "", "x", W}, {0, "", "x", W}, {8, "x", "", W}, {6, "", "", W},
        // Byte-wise: a composed and a decomposed umlaut differ.
        {3, "\xC3\xA4", "a\xCC\x88", W},
    };
    for (const auto& f : faelle) {
        EXPECT_STREQ(name(vergleicheText(f.op, f.a, f.b)), name(f.erwartet))
            << "op " << f.op << " '" << f.a << "' '" << f.b << "'";
    }
}

TEST(VergleicheTextTest, RefusedCodesThrowTheirTexts)
{
    const std::string ordnung =
        "Fehlerhafte Codeerzeugung: Bei Strings sind nur die Vergleichsoperatoren '==' und '!=' erlaubt.";
    const std::string toleranz = "Fehlerhafte Codeerzeugung: Aufruf eines ToleranzVergleichs mit Stringparametern";
    struct Fall {
        int op;
        std::string text;
    };
    // Three groups: order relations, tolerances, and codes that texts do not know at all. Code 12
    // is in the last group because patterns have a function of their own.
    const std::vector<Fall> faelle = {
        {0, ordnung},  {2, ordnung},  {4, ordnung},  {5, ordnung},
        {8, toleranz}, {9, toleranz}, {10, toleranz}, {11, toleranz},
        {6, "Fehlerhafte Codeerzeugung: Unbekannter Vergleichsoperator <6>\n"},
        {12, "Fehlerhafte Codeerzeugung: Unbekannter Vergleichsoperator <12>\n"},
    };
    for (const auto& f : faelle) {
        try {
            // Both texts are filled, since an empty one would give WAHR instead of the exception.
            vergleicheText(f.op, "a", "b");
            FAIL() << "code " << f.op;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), f.text) << "code " << f.op;
        }
    }
}

TEST(VergleicheStringTest, FlaggedOperandsPassBeforeTheCodeIsLookedAt)
{
    // All three hold the same text, so the differing results below come from the flags: second
    // argument unknown, third faulty.
    const OXAString abc("abc", false, false);
    const OXAString unbekannt("abc", true, false);
    const OXAString fehlerhaft("abc", false, true);
    EXPECT_EQ(vergleicheString(3, abc, std::string("abc")), FALSCH);
    EXPECT_EQ(vergleicheString(1, abc, std::string("abd")), FALSCH);
    // A plain text may stand on either side, and the flags count on both.
    EXPECT_EQ(vergleicheString(3, std::string("abc"), abc), FALSCH);
    EXPECT_EQ(vergleicheString(3, abc, abc), FALSCH);
    EXPECT_EQ(vergleicheString(3, unbekannt, std::string("abc")), WAHR);
    // Code 0 is refused for texts, as the last line of this test shows, but the faulty operand
    // gives WAHR first.
    EXPECT_EQ(vergleicheString(0, fehlerhaft, std::string("abc")), WAHR);
    EXPECT_EQ(vergleicheString(3, std::string("abc"), unbekannt), WAHR);
    EXPECT_EQ(vergleicheString(3, abc, fehlerhaft), WAHR);
    // An unknown text against an empty one: WAHR without an exception, as for the other flagged
    // operands.
    EXPECT_EQ(vergleicheString(3, OXAString::unbekannterText(), std::string()), WAHR);
    EXPECT_THROW(vergleicheString(0, abc, std::string("abc")), std::runtime_error);
}

// The two codes give opposite results for the same text: 12 is WAHR on a match, 3 is FALSCH on a
// match, in line with FALSCH for equal texts elsewhere.
TEST(VergleicheMusterTest, MatchAndMismatchCodes)
{
    const OXAString plz("12345", false, false);
    const OXAString kurz("1234", false, false);
    EXPECT_EQ(vergleicheMuster(12, plz, "[0-9]{5}"), WAHR);
    EXPECT_EQ(vergleicheMuster(12, kurz, "[0-9]{5}"), FALSCH);
    EXPECT_EQ(vergleicheMuster(3, plz, "[0-9]{5}"), FALSCH);
    EXPECT_EQ(vergleicheMuster(3, kurz, "[0-9]{5}"), WAHR);
    // The whole text has to match.
    EXPECT_EQ(vergleicheMuster(12, OXAString("x12345", false, false), "[0-9]{5}"), FALSCH);
    // An unknown text passes without being held against the pattern.
    EXPECT_EQ(vergleicheMuster(12, OXAString::unbekannterText(), "[0-9]{5}"), WAHR);
    // The umlaut takes two bytes in UTF-8 but matches a single dot, so patterns work on
    // characters, while vergleicheText works on bytes.
    EXPECT_EQ(vergleicheMuster(12, OXAString("\xC3\xA4", false, false), "."), WAHR);
    // An open parenthesis is no valid pattern, and this surfaces as an exception instead of a
    // mismatch.
    EXPECT_THROW(vergleicheMuster(12, plz, "("), std::runtime_error);
}

} // namespace
} // namespace korvelrules_51_0
