// Rule values: three-valued logic, flag arithmetic of exact numbers, text-to-number
// conversion and the choice of dates.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korvelrules/engine/KorvelRulesException.h"
#include "korvelrules/formats/FormatDefinitionString.h"
#include "korvelrules/formats/FormatDefinitionZahl.h"
#include "korvelrules/runtime/Combiner.h"
#include "korvelrules/runtime/OXADate.h"
#include "korvelrules/runtime/OXARationalNumber.h"
#include "korvelrules/runtime/OXAString.h"
#include "korvelrules/runtime/ValidType.h"

namespace korvelrules_51_0 {
namespace {

using boost::posix_time::ptime;

// ---- ValidType ------------------------------------------------------------------

struct LogikFall {
    ValidType a;
    ValidType b;
    ValidType und;
    ValidType oder;
};

// All nine pairs are listed. With truth ordered FALSCH, UNBESTIMMT, WAHR, und gives the lower
// operand and oder the higher: U with W yields U for und and W for oder.
TEST(ValidTypeTest, UndUndOderFollowTheThreeValuedTruthTable)
{
    const ValidType F = FALSCH, U = UNBESTIMMT, W = WAHR;
    const std::vector<LogikFall> faelle = {
        {F, F, F, F}, {F, U, F, U}, {F, W, F, W}, //
        {U, F, F, U}, {U, U, U, U}, {U, W, U, W}, //
        {W, F, F, W}, {W, U, U, W}, {W, W, W, W},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(und(f.a, f.b), f.und) << "und(" << f.a << ", " << f.b << ")";
        EXPECT_EQ(oder(f.a, f.b), f.oder) << "oder(" << f.a << ", " << f.b << ")";
    }
}

// Compares addresses, not values: both functions return references. When the second operand is
// neutral, the result is the first operand itself, so a temporary passed there must not be
// referred to after the full expression. und of two undetermined values yields the shared constant
// instead, although the values agree.
TEST(ValidTypeTest, ResultsAreTheSharedConstantsOrTheFirstOperand)
{
    const ValidType a = UNBESTIMMT;
    EXPECT_EQ(&und(a, validWahr()), &a);
    EXPECT_EQ(&oder(a, validFalsch()), &a);
    EXPECT_EQ(&und(a, validUnbestimmt()), &validUnbestimmt());
    EXPECT_EQ(&oder(a, validWahr()), &validWahr());
}

TEST(ValidTypeTest, SecondOperandOutsideTheRangeThrowsAndTheFirstIsNotTested)
{
    // A value that is none of the three results.
    const auto falsch = static_cast<ValidType>(3);
    // Caught by hand because EXPECT_THROW checks only the type, and the message is part of what is
    // tested here.
    try {
        und(WAHR, falsch);
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid validation result type.");
    }
    EXPECT_THROW(oder(WAHR, static_cast<ValidType>(-1)), std::invalid_argument);
    // WAHR is neutral for und and FALSCH for oder, so the out-of-range first operand comes back
    // unchanged instead of being rejected.
    EXPECT_EQ(und(falsch, WAHR), falsch);
    EXPECT_EQ(oder(falsch, FALSCH), falsch);
}

// ---- OXARationalNumber flag arithmetic -----------------------------------------

// Flags written as a string: f fehlerhaft, g kannGroesserSein, k kannKleinerSein, o ohneWert.
OXARationalNumber zahl(const std::string& text, const std::string& flags = "")
{
    // Each letter is looked up on its own, so order and repetition do not matter here, and a
    // letter other than these four is ignored without an error.
    auto hat = [&](char c) { return flags.find(c) != std::string::npos; };
    return OXARationalNumber(RationalNumber(text), hat('f'), hat('g'), hat('k'), hat('o'));
}

// Writes the flags in the order f, g, k, o. Expected flags in the test rows must follow that
// order: "kg" could never match, though zahl() would accept it for an operand.
std::string flagsOf(const OXARationalNumber& z)
{
    std::string s;
    if (z.isFehlerhaft()) s += 'f';
    if (z.isKannGroesserSein()) s += 'g';
    if (z.isKannKleinerSein()) s += 'k';
    if (z.isOhneWert()) s += 'o';
    return s;
}

// The reduced fraction followed by the flags: 0.19 without flags shows as "19/100[]", a whole
// number has no denominator, and the invalid number shows as its text.
std::string show(const OXARationalNumber& z)
{
    return z.getZahl().toBruchString() + "[" + flagsOf(z) + "]";
}

enum class Op { Addiere, Subtrahiere, Multipliziere, Dividiere, Maximum, Minimum, Betrag, Kehrwert, Runde, RundeAuf, RundeAb };

// The default branch stands for RundeAb. A new enumerator needs its own case here and in
// anwenden(), or it would be run and labelled as rundeAb.
const char* opName(Op op)
{
    switch (op) {
    case Op::Addiere: return "addiere";
    case Op::Subtrahiere: return "subtrahiere";
    case Op::Multipliziere: return "multipliziere";
    case Op::Dividiere: return "dividiere";
    case Op::Maximum: return "maximum";
    case Op::Minimum: return "minimum";
    case Op::Betrag: return "betrag";
    case Op::Kehrwert: return "kehrwert";
    case Op::Runde: return "runde";
    case Op::RundeAuf: return "rundeAuf";
    default: return "rundeAb";
    }
}

// Betrag, Kehrwert and the rounding operations do not read b. Rounding is to one decimal: runde
// takes 1.25 to 1.3 and -1.25 to -1.3, so halves move away from zero, and rundeAb takes -1.21 to
// -1.3, downward and not toward zero.
OXARationalNumber anwenden(Op op, const OXARationalNumber& a, const OXARationalNumber& b)
{
    switch (op) {
    case Op::Addiere: return a.addiere(b);
    case Op::Subtrahiere: return a.subtrahiere(b);
    case Op::Multipliziere: return a.multipliziere(b);
    case Op::Dividiere: return a.dividiere(b);
    case Op::Maximum: return a.maximum(b);
    case Op::Minimum: return a.minimum(b);
    case Op::Betrag: return a.betrag();
    case Op::Kehrwert: return a.kehrwert();
    case Op::Runde: return a.runde(1);
    case Op::RundeAuf: return a.rundeAuf(1);
    default: return a.rundeAb(1);
    }
}

// Operand texts are parsed by RationalNumber, while ergebnis is compared as text and must be in
// lowest terms: 10 divided by 4 is written "5/2".
struct ArithmetikFall {
    Op op;
    std::string a, aFlags, b, bFlags;
    // Expected number as numerator/denominator text, or "Ungueltiger Wert".
    std::string ergebnis, ergebnisFlags;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of ArithmetikFall; otherwise failures would show raw bytes.
void PrintTo(const ArithmetikFall& f, std::ostream* os)
{
    *os << opName(f.op) << "(" << f.a << "[" << f.aFlags << "], " << f.b << "[" << f.bFlags << "])";
}

class ArithmetikTest : public ::testing::TestWithParam<ArithmetikFall> {};

// Compares number and flags in one string, so a row fails if either is off. The last check builds
// the first operand anew from its text, which would reveal an operation that changed its own
// object.
TEST_P(ArithmetikTest, NumberAndFlagsOfTheResult)
{
    const auto& f = GetParam();
    const OXARationalNumber a = zahl(f.a, f.aFlags);
    const OXARationalNumber b = zahl(f.b, f.bFlags);
    const OXARationalNumber r = anwenden(f.op, a, b);
    EXPECT_EQ(show(r), f.ergebnis + "[" + f.ergebnisFlags + "]")
        << opName(f.op) << "(" << show(a) << ", " << show(b) << ")";
    // Operands stay unchanged.
    EXPECT_EQ(show(a), show(zahl(f.a, f.aFlags)));
}

// The text that toBruchString() gives for an invalid number. Flags are still compared beside it:
// the reciprocal of 0[g] is invalid with k, while a division by 0[g] is invalid with no flag.
const char* const kUngueltig = "Ungueltiger Wert";

// The flags track where the true value may lie. In 10[g] - 4[g] the right g turns into k, giving
// 6[gk]. The reciprocal of 4[g] can only shrink, hence k, but 4[k] may fall past zero, where the
// reciprocal changes sign, hence gk. The maximum of 5[k] and 3[g] is 5[gk], as the 3 may overtake
// the 5. In a tie the second operand's flags count. An exact zero factor clears the directions: 0
// times 0[gk] is plain 0. o survives a sum only if both operands have it.
INSTANTIATE_TEST_SUITE_P(
    FlagTruthTable, ArithmetikTest,
    ::testing::Values(
        // Sums: an empty unknown zero plus 5 is 5 that may move both ways, with content.
        ArithmetikFall{Op::Addiere, "0", "gko", "5", "", "5", "gk"},
        ArithmetikFall{Op::Addiere, "2", "f", "3", "o", "5", "f"},
        ArithmetikFall{Op::Addiere, "0", "o", "0", "o", "0", "o"},
        ArithmetikFall{Op::Addiere, "1", "g", "1", "k", "2", "gk"},
        // Differences swap the directions of the right operand.
        ArithmetikFall{Op::Subtrahiere, "10", "", "0", "g", "10", "k"},
        ArithmetikFall{Op::Subtrahiere, "10", "", "0", "k", "10", "g"},
        ArithmetikFall{Op::Subtrahiere, "10", "g", "4", "g", "6", "gk"},
        ArithmetikFall{Op::Subtrahiere, "1", "k", "1", "", "0", "k"},
        // Products follow the signs.
        ArithmetikFall{Op::Multipliziere, "3", "", "0", "g", "0", "g"},
        ArithmetikFall{Op::Multipliziere, "-3", "", "0", "g", "0", "k"},
        ArithmetikFall{Op::Multipliziere, "0", "g", "3", "", "0", "g"},
        ArithmetikFall{Op::Multipliziere, "0", "g", "-3", "", "0", "k"},
        ArithmetikFall{Op::Multipliziere, "0", "g", "0", "g", "0", "g"},
        ArithmetikFall{Op::Multipliziere, "0", "k", "0", "k", "0", "g"},
        ArithmetikFall{Op::Multipliziere, "0", "g", "0", "k", "0", "k"},
        ArithmetikFall{Op::Multipliziere, "0", "", "0", "gk", "0", ""},
        ArithmetikFall{Op::Multipliziere, "2", "k", "5", "", "10", "k"},
        ArithmetikFall{Op::Multipliziere, "2", "k", "-5", "", "-10", "g"},
        ArithmetikFall{Op::Multipliziere, "0.19", "", "100", "f", "19", "f"},
        // Quotients use the reciprocal of the divisor with its flags.
        ArithmetikFall{Op::Dividiere, "10", "", "4", "", "5/2", ""},
        ArithmetikFall{Op::Dividiere, "10", "", "2", "g", "5", "k"},
        ArithmetikFall{Op::Dividiere, "10", "", "-2", "g", "-5", "gk"},
        ArithmetikFall{Op::Dividiere, "-10", "", "2", "k", "-5", "gk"},
        // A zero divisor gives the invalid number without any flag: it "has a value".
        ArithmetikFall{Op::Dividiere, "10", "f", "0", "g", kUngueltig, ""},
        ArithmetikFall{Op::Addiere, "1", "f", "0", "", "1", "f"},
        ArithmetikFall{Op::Maximum, "3", "k", "5", "g", "5", "g"},
        ArithmetikFall{Op::Maximum, "5", "k", "3", "g", "5", "gk"},
        ArithmetikFall{Op::Maximum, "4", "k", "4", "", "4", ""},
        ArithmetikFall{Op::Maximum, "4", "", "4", "k", "4", "k"},
        ArithmetikFall{Op::Minimum, "3", "k", "5", "g", "3", "k"},
        ArithmetikFall{Op::Minimum, "5", "g", "3", "k", "3", "k"},
        ArithmetikFall{Op::Minimum, "4", "g", "4", "", "4", ""},
        ArithmetikFall{Op::Minimum, "4", "", "4", "g", "4", "g"},
        // |-2| may drop toward 0 and may grow.
        ArithmetikFall{Op::Betrag, "-2", "g", "0", "", "2", "gk"},
        ArithmetikFall{Op::Betrag, "-2", "k", "0", "", "2", "g"},
        ArithmetikFall{Op::Betrag, "2", "k", "0", "", "2", "gk"},
        ArithmetikFall{Op::Betrag, "0", "k", "0", "", "0", "g"},
        ArithmetikFall{Op::Betrag, "-2", "fo", "0", "", "2", "fo"},
        ArithmetikFall{Op::Kehrwert, "4", "g", "0", "", "1/4", "k"},
        ArithmetikFall{Op::Kehrwert, "4", "k", "0", "", "1/4", "gk"},
        ArithmetikFall{Op::Kehrwert, "-4", "g", "0", "", "-1/4", "gk"},
        ArithmetikFall{Op::Kehrwert, "-4", "k", "0", "", "-1/4", "g"},
        ArithmetikFall{Op::Kehrwert, "0", "g", "0", "", kUngueltig, "k"},
        // Rounding always gives a number with content.
        ArithmetikFall{Op::Runde, "1.25", "gko", "0", "", "13/10", "gk"},
        ArithmetikFall{Op::Runde, "-1.25", "f", "0", "", "-13/10", "f"},
        ArithmetikFall{Op::RundeAuf, "1.21", "", "0", "", "13/10", ""},
        ArithmetikFall{Op::RundeAb, "-1.21", "", "0", "", "-13/10", ""}));

// An invalid operand on either side makes the result invalid and drops the flags. The constant
// reports hasWert() and is neither erroneous nor unknown, so isUngueltig() is what tells it apart;
// asking it for an integer throws.
TEST(OXARationalNumberTest, InvalidOperandsComeFromTheInvalidConstant)
{
    const OXARationalNumber& u = OXARationalNumber::ungueltigeZahl();
    EXPECT_TRUE(u.isUngueltig());
    EXPECT_TRUE(u.hasWert());
    EXPECT_FALSE(u.isFehlerhaft());
    EXPECT_FALSE(u.isUnbekannt());
    const OXARationalNumber eins("1");
    for (const auto& r : {eins.addiere(u), u.subtrahiere(eins), eins.multipliziere(u), eins.dividiere(u),
                          u.maximum(eins), eins.minimum(u), u.betrag(), u.runde(2)}) {
        EXPECT_TRUE(r.isUngueltig());
        EXPECT_EQ(flagsOf(r), "");
    }
    EXPECT_THROW(u.getGanzzahl(), DivisionByZero);
}

// The constructor takes the flags in the order f, g, k, o, so (7, true, false, true, false) shows
// as 7[fk]. The erroneous zero has no o and therefore counts as having a value, while the unknown
// empty zero does not.
TEST(OXARationalNumberTest, ConstantsCarryTheirFlags)
{
    EXPECT_EQ(show(OXARationalNumber::fehlerhafteNull()), "0[f]");
    EXPECT_EQ(show(OXARationalNumber::unbekannteLeereNull()), "0[gko]");
    EXPECT_FALSE(OXARationalNumber::unbekannteLeereNull().hasWert());
    EXPECT_TRUE(OXARationalNumber::unbekannteLeereNull().isUnbekannt());
    EXPECT_EQ(show(OXARationalNumber("0.19")), "19/100[]");
    EXPECT_EQ(show(OXARationalNumber(7, true, false, true, false)), "7[fk]");
}

// 5[gk] equals "5,00"[f], since only the numbers are compared and a decimal comma is accepted.
// With an invalid number both isGleich and isUngleich are false, even against itself, so neither
// may be written as the negation of the other. Zero is neither negative nor positive.
TEST(OXARationalNumberTest, PlainComparisonsIgnoreFlagsAndFailOnInvalidNumbers)
{
    const OXARationalNumber a = zahl("5", "gk");
    const OXARationalNumber b = zahl("5,00", "f");
    EXPECT_TRUE(a.isGleich(b));
    EXPECT_FALSE(a.isUngleich(b));
    EXPECT_TRUE(a.isKleinerGleich(b));
    EXPECT_TRUE(a.isGroesserGleich(b));
    const OXARationalNumber& u = OXARationalNumber::ungueltigeZahl();
    EXPECT_FALSE(u.isGleich(u));
    EXPECT_FALSE(u.isUngleich(a));
    EXPECT_FALSE(a.isKleiner(u));
    EXPECT_TRUE(zahl("-1").isNegativ());
    EXPECT_FALSE(zahl("0").isNegativ());
    EXPECT_FALSE(zahl("0").isPositiv());
}

// ---- Conversion of texts --------------------------------------------------------

FormatDefZahl betragsFormat(bool negativErlaubt)
{
    // negativErlaubt decides whether an unknown amount may also be smaller than zero, that is,
    // whether it reads as 0[gko] or 0[go].
    return FormatDefZahl{{}, negativErlaubt, true, false, 12, 2, 2, -1, 1, -1, 16, 1, "", ""};
}

// An unflagged text is parsed, so "1234.50" gives 2469/2, and an empty one gives a zero without
// value. An unknown text always gets g, and k as well unless a number format forbids negatives; a
// null format sets no such limit. The o flag follows the text's content: the unknown "17" becomes
// 0[g], without o, although its digits are not used.
TEST(OXARationalNumberTest, TextConversionByFlagsAndFormat)
{
    const FormatDefinitionZahl ohneMinus(betragsFormat(false));
    const FormatDefinitionZahl mitMinus(betragsFormat(true));
    struct Fall {
        OXAString text;
        const IFormatDefinition* format;
        std::string erwartet;
    };
    const std::vector<Fall> faelle = {
        {OXAString("1234.50", false, false), &ohneMinus, "2469/2[]"},
        {OXAString("0", false, false), &ohneMinus, "0[]"},
        {OXAString("", false, false), &ohneMinus, "0[o]"},
        {OXAString::unbekannterText(), &ohneMinus, "0[go]"},
        {OXAString::unbekannterText(), &mitMinus, "0[gko]"},
        {OXAString::unbekannterText(), nullptr, "0[gko]"},
        {OXAString::fehlerhafterText(), &ohneMinus, "0[fo]"},
        // The text is not read at all when the value is flagged.
        {OXAString("17", true, false), &ohneMinus, "0[g]"},
        {OXAString("17", false, true), &ohneMinus, "0[f]"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(show(OXARationalNumber(f.text, f.format)), f.erwartet) << "text '" << f.text.getText() << "'";
    }
}

// A number format of a type of its own: the exact-type shortcut of alsZahlFormat misses it.
class AbgeleitetesZahlFormat : public FormatDefinitionZahl {
public:
    using FormatDefinitionZahl::FormatDefinitionZahl;
    ~AbgeleitetesZahlFormat() override;
};

AbgeleitetesZahlFormat::~AbgeleitetesZahlFormat() = default;

// alsZahlFormat() has to agree with dynamic_cast for a null pointer, the exact type, a derived
// type and an unrelated format, where the cast yields null.
TEST(OXARationalNumberTest, NumberFormatsAreFoundAsByTheirDynamicType)
{
    // This local hides the helper zahl() for the rest of the test, so the numbers below are built
    // with the constructor.
    const FormatDefinitionZahl zahl(betragsFormat(false));
    const AbgeleitetesZahlFormat abgeleitet(betragsFormat(false));
    const FormatDefinitionString text(FormatDefString{{}, 1, 200, 1, 200, "", "", false, false});
    const std::vector<const IFormatDefinition*> formate{nullptr, &zahl, &abgeleitet, &text};
    for (const IFormatDefinition* format : formate) {
        EXPECT_EQ(dynamic_cast<const FormatDefinitionZahl*>(format), alsZahlFormat(format));
    }
    // An unknown amount of the derived format may not be negative either.
    EXPECT_EQ(show(OXARationalNumber(OXAString::unbekannterText(), &abgeleitet)), "0[go]");
    // A text format is no number format and forbids nothing, so the unknown value may move both
    // ways, as with a null format.
    EXPECT_EQ(show(OXARationalNumber(OXAString::unbekannterText(), &text)), "0[gko]");
}

// Values whose sums exercise every flag, the invalid number, signs, unequal denominators
// and the 64-bit edge (where a sum leaves the range or only an intermediate product does).
std::vector<OXARationalNumber> summanden()
{
    // 9223372036854775807 is the largest signed 64-bit value: adding 13 leaves the range, adding
    // its negative gives 0. 4611686018427387903.5 is that value divided by 2, so doubling it fits
    // again although cross-multiplying the denominators overflows on the way. 1/3 and -7/6 need a
    // common denominator and give -5/6.
    std::vector<OXARationalNumber> werte = {
        zahl("0"), zahl("0", "gko"), zahl("0", "f"), zahl("0.00", "g"), zahl("5", "k"), zahl("-2.5", "fo"),
        zahl("13"), zahl("0.19", "gk"), zahl("9223372036854775807"), zahl("-9223372036854775807", "o"),
        zahl("4611686018427387903.5"), OXARationalNumber(RationalNumber(1, 3), false, false, false, false),
        OXARationalNumber(RationalNumber(-7, 6), false, true, false, false), OXARationalNumber::ungueltigeZahl(),
    };
    return werte;
}

// Takes every ordered pair of the values, each with a fresh copy, because addiereZu() changes its
// object. addiere() serves as the reference for both number and flags.
TEST(OXARationalNumberTest, AddingInPlaceEqualsTheValueForm)
{
    const std::vector<OXARationalNumber> werte = summanden();
    for (const auto& a : werte) {
        for (const auto& b : werte) {
            OXARationalNumber summe = a;
            summe.addiereZu(b);
            EXPECT_EQ(show(summe), show(a.addiere(b))) << show(a) << " + " << show(b);
        }
        // Operand and target are the same object here, so an implementation that overwrites a part
        // before it has finished reading it would give a different sum.
        OXARationalNumber doppelt = a;
        doppelt.addiereZu(doppelt);
        EXPECT_EQ(show(doppelt), show(a.addiere(a))) << show(a) << " + itself";
    }
}

// The folds of the number combiners, written with the value forms: a flagged zero counts as
// missing, every other value is joined into the current one.
struct Faltung {
    // Starts as a plain zero, which is also the result for an empty sequence.
    OXARationalNumber aktuell{0, false, false, false, false};
    // Set once a flagged zero has been seen; from then on the result's flags are derived from
    // these fields and not from the values.
    bool fehlend = false;
    bool kleiner = false;
    // Stays true while nothing but missing values came. The result is then open in both
    // directions: two erroneous zeros give 0[gk].
    bool keinWert = true;
};

// Runs each combiner beside a Faltung that does the same work with the value forms, and compares
// the results as strings. Pairs appear in both orders because the first-value combiner depends on
// the order, and so do the flags of a tied maximum or minimum.
TEST(NumberCombinerTest, FoldsEqualTheirValueForms)
{
    const FormatDefinitionZahl ohneMinus(betragsFormat(false));
    const std::vector<OXARationalNumber> werte = summanden();
    // Sequences over the values: every pair in both orders, and all of them.
    std::vector<std::vector<OXARationalNumber>> folgen;
    for (const auto& a : werte) {
        for (const auto& b : werte) {
            folgen.push_back({a, b});
        }
    }
    folgen.push_back(werte);
    folgen.push_back({});
    for (const auto& folge : folgen) {
        // Combiners keep state between calls to add(), so each sequence gets new ones, just like
        // the Faltung objects.
        NumberCombiner::SummeCombiner summe;
        NumberCombiner::MaxWertCombiner maximum;
        NumberCombiner::MinWertCombiner minimum;
        NumberCombiner::FirstValueCombinerNumber erster;
        Faltung s, ma, mi, e;
        std::string text;
        for (const auto& wert : folge) {
            text += show(wert) + " ";
            for (NumberCombiner* c : std::vector<NumberCombiner*>{&summe, &maximum, &minimum, &erster}) {
                c->add(wert, &ohneMinus, true);
            }
            // Needs both a flag and the number zero: 0[f] and 0[gko] are missing, while a plain 0
            // and 5[k] are joined in. The invalid number is never missing, since isGleich() is
            // false for it, and so it reaches the fold as an ordinary value.
            const bool fehlt = (wert.isFehlerhaft() || wert.isUnbekannt()) && wert.isGleich(zahl("0"));
            for (Faltung* f : {&s, &ma, &mi, &e}) {
                f->fehlend = f->fehlend || fehlt;
            }
            // Whether a missing value may make the result smaller: for sums only with negative
            // values (not in this format), for the maximum never, for the minimum always, for
            // the first value while none came.
            mi.kleiner = mi.kleiner || fehlt;
            // Must run before keinWert is cleared further down: a gap in front of the first value
            // could hide a smaller one, a gap after it no longer matters.
            e.kleiner = e.kleiner || (fehlt && e.keinWert);
            if (fehlt) {
                continue;
            }
            s.aktuell = s.aktuell.addiere(wert);
            // Maximum and minimum take over the first value instead of comparing it with the
            // starting zero; otherwise the maximum of negative values alone would come out as 0.
            ma.aktuell = ma.keinWert ? wert : ma.aktuell.maximum(wert);
            mi.aktuell = mi.keinWert ? wert : mi.aktuell.minimum(wert);
            e.aktuell = e.keinWert ? wert : e.aktuell;
            for (Faltung* f : {&s, &ma, &mi, &e}) {
                f->keinWert = false;
            }
        }
        // Without a missing value the folded number keeps its own flags. Otherwise only the number
        // is kept and g and k are set anew, so f and o vanish. For 13 followed by 0[f], sum and
        // maximum give 13[g], the minimum 13[k] and the first value a plain 13[].
        const auto erwartet = [](const Faltung& f, bool vergroessern) {
            if (!f.fehlend) {
                return show(f.aktuell);
            }
            return show(OXARationalNumber(f.aktuell.getZahl(), false, f.keinWert || vergroessern,
                                          f.kleiner || f.keinWert, false));
        };
        EXPECT_EQ(show(summe.getErgebnis(false)), erwartet(s, true)) << "summe " << text;
        EXPECT_EQ(show(maximum.getErgebnis(false)), erwartet(ma, true)) << "maximum " << text;
        EXPECT_EQ(show(minimum.getErgebnis(false)), erwartet(mi, false)) << "minimum " << text;
        EXPECT_EQ(show(erster.getErgebnis(false)), erwartet(e, e.keinWert && e.fehlend)) << "erster " << text;
        // Passing true reports the sum as open in both directions whether or not a value was
        // missing; the number itself stays the same.
        EXPECT_EQ(show(summe.getErgebnis(true)), show(OXARationalNumber(s.aktuell.getZahl(), false, true, true, false)));
    }
}

// unbekannteZahl() has to give what reading the unknown text gives. The four formats cover no
// format, negatives forbidden, negatives allowed and a format that is not numeric; only the second
// leaves out k.
TEST(OXARationalNumberTest, UnknownNumberEqualsTheUnknownTextRead)
{
    const FormatDefinitionZahl ohneMinus(betragsFormat(false));
    const FormatDefinitionZahl mitMinus(betragsFormat(true));
    const FormatDefinitionString text(FormatDefString{{}, 1, 200, 1, 200, "", "", false, false});
    for (const IFormatDefinition* format : std::vector<const IFormatDefinition*>{nullptr, &ohneMinus, &mitMinus, &text}) {
        EXPECT_EQ(show(OXARationalNumber::unbekannteZahl(format)),
                  show(OXARationalNumber(OXAString::unbekannterText(), format)));
    }
}

// ---- Texts and dates -----------------------------------------------------------

TEST(OXAStringTest, ConcatenationCombinesFlags)
{
    // The two flags are unknown and erroneous, in that order.
    const OXAString a("ab", true, false);
    const OXAString b("cd", true, true);
    const OXAString c("", false, false);
    EXPECT_EQ(a.verkette(b).getText(), "abcd");
    EXPECT_TRUE(a.verkette(b).isUnbekannt());
    EXPECT_TRUE(a.verkette(b).isFehlerhaft());
    // An OXAString that is empty but known makes the result known, whereas the empty std::string
    // in the next check leaves it unknown. A plain text with content, such as "x", makes it known
    // too. The erroneous flag is different: one erroneous part is enough.
    EXPECT_FALSE(a.verkette(c).isUnbekannt());
    EXPECT_TRUE(a.verkette(std::string()).isUnbekannt());
    EXPECT_FALSE(a.verkette(std::string("x")).isUnbekannt());
    EXPECT_TRUE(b.verkette(std::string("x")).isFehlerhaft());
    EXPECT_FALSE(OXAString::unbekannterText().hasWert());
    EXPECT_TRUE(OXAString::fehlerhafterText().isFehlerhaft());
}

// Year, month, day at midnight; Boost throws for a date that does not exist.
ptime tag(int j, int m, int t)
{
    return ptime(boost::gregorian::date(j, m, t));
}

// The flags of OXADate are unknown and erroneous, in that order. The chosen date is unknown as
// soon as one operand is, even if the known one wins: the earlier of 2023 (known) and 2024
// (unknown) is 2023, marked unknown, whichever operand comes first.
TEST(OXADateTest, LaterAndEarlierDates)
{
    const OXADate a(tag(2023, 1, 1), false, false);
    const OXADate b(tag(2024, 1, 1), true, false);
    const OXADate gleich(tag(2023, 1, 1), true, false);
    EXPECT_EQ(a.spaeteres(b), OXADate(tag(2024, 1, 1), true, false));
    EXPECT_EQ(a.frueheres(b), OXADate(tag(2023, 1, 1), true, false));
    EXPECT_EQ(b.frueheres(a), OXADate(tag(2023, 1, 1), true, false));
    // A tie keeps the first operand's date-time.
    const OXADate mittag(tag(2023, 1, 1) + boost::posix_time::hours(0), false, false);
    EXPECT_EQ(mittag.spaeteres(gleich).getZeitpunkt(), tag(2023, 1, 1));
    // Only one with content: that one, unknown from both.
    EXPECT_EQ(OXADate::unbekanntesDatum().spaeteres(a), OXADate(tag(2023, 1, 1), true, false));
    EXPECT_EQ(OXADate::leeresDatum().frueheres(OXADate::leeresDatum()), OXADate::leeresDatum());
    // Erroneous wins over everything, even over an empty date.
    EXPECT_EQ(OXADate::leeresDatum().spaeteres(OXADate::fehlerhaftesDatum()), OXADate::fehlerhaftesDatum());
    // The result is the erroneous date without content; neither 2023 nor 2000 survives.
    EXPECT_EQ(a.frueheres(OXADate(tag(2000, 1, 1), false, true)), OXADate::fehlerhaftesDatum());
    EXPECT_EQ(a.alsUnbekannt(), OXADate(tag(2023, 1, 1), true, false));
}

// Dates compare by content, then by time, then by flags, which gives leer < a < aF < aU < b:
// erroneous comes before unknown, and a flag never outweighs a later day. An empty date is not
// less than itself, as the strict ordering of sorted containers and std::sort requires.
TEST(OXADateTest, OrderPutsDatesWithoutContentFirstThenFlags)
{
    const OXADate leer = OXADate::leeresDatum();
    const OXADate a(tag(2023, 1, 1), false, false);
    const OXADate aU(tag(2023, 1, 1), true, false);
    const OXADate aF(tag(2023, 1, 1), false, true);
    const OXADate b(tag(2023, 1, 2), false, false);
    EXPECT_TRUE(leer < a);
    EXPECT_FALSE(a < leer);
    EXPECT_FALSE(leer < leer);
    EXPECT_TRUE(a < aU);
    EXPECT_TRUE(aF < aU);
    EXPECT_TRUE(a < aF);
    EXPECT_TRUE(aU < b);
    EXPECT_FALSE(b < a);
}

} // namespace
} // namespace korvelrules_51_0
