/*
 * Pins down the behaviour of a fraction of two 64-bit integers: reading it from decimal text,
 * arithmetic, rounding, comparison, and the invalid state that overflow and division by zero lead
 * to. Most checks turn a number into one text with beschreibe, so numerator, denominator and
 * validity are compared together. Fixed tables cover chosen edges, while two seeded random loops
 * compare the class with arbitrary-precision integers: erwarteteLesung recomputes what a text must
 * give, and namespace referenz repeats the arithmetic and rounding. Where those references test
 * the range matters, because it decides which results count as invalid.
 */
#include "korvelrules/engine/RationalNumber.h"

#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/multiprecision/cpp_int.hpp>
#include <gtest/gtest.h>

#include "korvelrules/engine/KorvelRulesException.h"
#include "support/ExakteZahl.h"

namespace korvelrules_51_0 {
namespace {

// The magnitude of kMin, 2^63, is one above kMax, so its negation, absolute value and reciprocal
// have no 64-bit form. Many edge cases below rest on this asymmetry.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Goes through dividiere, so the fraction arrives reduced and with a positive denominator, and
// depends on division working. A zero denominator gives an invalid number, and so does kMin under
// a numerator of 1, since 2^63 does not fit once the sign moves up.
RationalNumber bruch(std::int64_t zaehler, std::int64_t nenner) {
    return RationalNumber(zaehler).dividiere(RationalNumber(nenner));
}

// "Z/N" or "ungueltig": one text that says everything a case checks.
std::string beschreibe(const RationalNumber& r) {
    // Validity is asked first because an invalid number still carries parts: 1/0 keeps numerator 1
    // and denominator 0, which would otherwise print as an ordinary fraction.
    if (r.isUngueltig())
        return "ungueltig";
    return std::to_string(r.getZaehler()) + "/" + std::to_string(r.getNenner());
}

// The text is a C string, so a case with an embedded NUL would be cut short here; such texts are
// in the std::string list of the hostile-text test instead.
struct ParseFall {
    const char* text;
    const char* erwartet;
};

// Instantiated cases run under the suite name Texte/RationalNumberParse, which is why plain TEST
// cases can use the bare name as well.
class RationalNumberParse : public ::testing::TestWithParam<ParseFall> {};

TEST_P(RationalNumberParse, ReadsDecimalTextExactly) {
    EXPECT_EQ(beschreibe(RationalNumber(std::string(GetParam().text))), GetParam().erwartet)
        << "text '" << GetParam().text << "'";
}

// In "1.234,5" the first '.' opens the fraction and the later ',' is skipped, so the value is
// 12345/10000, reduced by 5 to 2469/2000. "0,1234567890123456789" is invalid because its 19 places
// need 10^19 as denominator, above kMax, and the numerator shares no factor with 10.
INSTANTIATE_TEST_SUITE_P(
    Texte, RationalNumberParse,
    ::testing::Values(ParseFall{"12,50", "25/2"}, ParseFall{"12.50", "25/2"}, ParseFall{"-0,5", "-1/2"},
                      ParseFall{"1.234,5", "2469/2000"}, ParseFall{"", "0/1"}, ParseFall{"abc", "0/1"},
                      ParseFall{"0,00", "0/100"}, ParseFall{" 1 2 ", "12/1"}, ParseFall{"5-", "-5/1"},
                      ParseFall{"+7", "7/1"}, ParseFall{"9223372036854775807", "9223372036854775807/1"},
                      ParseFall{"-9223372036854775808", "-9223372036854775808/1"},
                      ParseFall{"9223372036854775808", "ungueltig"},
                      ParseFall{"123456789012345678901234", "ungueltig"},
                      ParseFall{"0,1234567890123456789", "ungueltig"},
                      // More digits than 64 bits hold, yet the reduced value fits.
                      ParseFall{"1,0000000000000000000000", "1/1"},
                      ParseFall{"-9223372036854775807,00000000000000000000", "-9223372036854775807/1"}));

// Lets a table row name its operation as data; rechne maps each value to a method, so a new value
// needs a case there too.
enum class Op { Plus, Minus, Mal, Durch };

// Operands are stored as finished numbers, not texts, so that a row can hold an invalid operand or
// a quotient built by bruch.
struct RechenFall {
    const char* name;
    RationalNumber links;
    Op op;
    RationalNumber rechts;
    const char* erwartet;
};

RationalNumber rechne(const RationalNumber& a, Op op, const RationalNumber& b) {
    switch (op) {
    case Op::Plus:
        return a.addiere(b);
    case Op::Minus:
        return a.subtrahiere(b);
    case Op::Mal:
        return a.multipliziere(b);
    case Op::Durch:
        return a.dividiere(b);
    }
    // Reached just for a value outside the enumerators. The switch has no default, so a compiler
    // with switch warnings enabled can point at an Op that lacks a case.
    return RationalNumber();
}

TEST(RationalNumberParse, LongTextsThatReduceToAFractionOfSixtyFourBits) {
    const std::string nullen(1 << 20, '0');
    // Zeros around the digits do not change the value, however many there are.
    EXPECT_EQ(beschreibe(RationalNumber(nullen + "12,5" + nullen)), "25/2");
    // The last digits are "10" after 2^20 + 1 fraction zeros, so one factor of ten cancels and a
    // denominator of 10^(2^20 + 2) remains, far beyond 64 bits.
    EXPECT_EQ(beschreibe(RationalNumber("-" + nullen + "0,0" + nullen + "1" + "0")), "ungueltig");
    EXPECT_EQ(beschreibe(RationalNumber("0,000000000000000000000000000000000000000000000000000000000000000625")),
              "ungueltig");
    // Zeros after the comma cancel completely, but the whole part is ten times kMax and stays out
    // of range.
    EXPECT_EQ(beschreibe(RationalNumber("92233720368547758070,0" + nullen)), "ungueltig");
    // The '/' is skipped like other foreign characters, so this reads as the integer
    // 9223372036854775807010 and not as a division that would give kMax.
    EXPECT_EQ(beschreibe(RationalNumber("92233720368547758070/10")), "ungueltig") << "the digits run together";
    // Unreduced, this is 92233720368547758070/100, whose numerator exceeds 64 bits. Cancelling 10
    // leaves kMax/10, so the range may be judged only after the reduction.
    EXPECT_EQ(beschreibe(RationalNumber("922337203685477580,70")), "9223372036854775807/10");
    // A megabyte of significant digits is refused after one pass.
    EXPECT_EQ(beschreibe(RationalNumber(std::string(1 << 20, '7'))), "ungueltig");
    // A number made of threes shares no factor with 10, so nothing cancels and the denominator
    // stays at 10 to the power 2^20.
    EXPECT_EQ(beschreibe(RationalNumber("0," + std::string(1 << 20, '3'))), "ungueltig");
    // Digits beyond 64 bits that cancel: 5^27 / 10^27 is 1 / 2^27.
    EXPECT_EQ(beschreibe(RationalNumber("0,000000007450580596923828125")), "1/134217728");
}

// The reading a text must give, in arbitrary precision: every digit counts, the first '.' or
// ',' starts the fraction, a '-' anywhere makes the value negative, anything else is skipped;
// the fraction is reduced (a zero keeps its power of ten) and is invalid unless both parts fit.
std::string erwarteteLesung(const std::string& text) {
    using Gross = boost::multiprecision::cpp_int;
    // Despite its name, betrag carries the sign: it is compared with kMin below and its own text
    // supplies the '-'.
    auto [betrag, nenner] = q71test::leseExakt(text);
    // Zero has to skip the reduction: gcd(0, 100) is 100, which would turn 0/100 into 0/1 and lose
    // the power of ten.
    if (betrag != 0) {
        const Gross g = boost::multiprecision::gcd(betrag, nenner);
        betrag /= g;
        nenner /= g;
    }
    // A zero can fail here too: with 19 decimal places its denominator is 10^19, above kMax, while
    // 18 places still give 0/10^18.
    if (betrag < kMin || betrag > kMax || nenner > kMax)
        return "ungueltig";
    return betrag.str() + "/" + nenner.str();
}

TEST(RationalNumberParse, AgreesWithAnExactReadingOnHostileTexts) {
    const std::string nullen(25, '0');
    // Some literals are split on purpose: "\0" directly followed by "34" would be read as the
    // octal escape \034, and a hex escape would swallow following hex digits. The explicit lengths
    // 7 and 1 keep the embedded NUL, at which a plain C string would end. Letters are skipped but
    // a '-' still counts, so "1E-5" reads as -15 and "0x1F" as 1.
    const std::vector<std::string> texte = {
        "", "-", ",", ".,", "0", "00", "-0", "0,0", "0,000000000000000000", "0,0000000000000000000",
        "0,00000000000000000000", "0," + nullen, "000000000000000000000000012,5", "12,5" + nullen, "+-12,50",
        "--3", "1-2-3", "1,2,3", "1.2.3", "1,.5", ",5", "5,", "1e5", "1E-5", "0x1F", " 1 000,00 ", "\t42\n",
        std::string("12\0" "34,5", 7), std::string("\0", 1), "\xEF\xBB\xBF" "17,25", "\xE2\x82\xAC 3,50",
        "\xF0\x9F\x98\x80" "9\xF0\x9F\x98\x80" "9", "\xC3\xA4" "1,5\xC3\xB6", "\x80\xFF" "7",
        // Values and denominators at the 64-bit and 19-digit edges.
        "9223372036854775807", "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
        "18446744073709551615", "18446744073709551616", "9999999999999999999", "10000000000000000000",
        "999999999999999999,9", "0,9999999999999999999", "0,1000000000000000000", "0,5000000000000000000",
        "0,0000000000000000001", "922337203685477580,7", "922337203685477580,8", "-922337203685477580,8",
        "0,922337203685477580", "0,0000000000000000002", "1,0000000000000000000", "0,0000000000000000005",
        "0,000000000000000000625", "0,000000007450580596923828125", "4611686018427387,904",
        // Every power of two and five below the denominator, so the reduction meets each count of factors.
        "0,5", "0,25", "0,125", "0,0625", "0,2", "0,04", "0,008", "0,0016", "0,00032", "0,000064",
        "0,0000128", "0,00000256", "0,000000512", "0,0000001024", "0,00000002048", "0,000000004096",
        "0,0000000008192", "0,00000000016384", "0,000000000032768", "0,0000000000065536",
        "0,00000000000131072", "0,000000000000262144", "0,0000000000000524288", "3814697265625,0",
        "0,3814697265625", "0,0000003814697265625", "19073486328125", "1907348,6328125", "8500,00", "20400,00",
        "-19,00", "0,19", "0,07", "12,50", "-0,50", "100,000"};
    for (const auto& text : texte)
        EXPECT_EQ(beschreibe(RationalNumber(text)), erwarteteLesung(text)) << "text '" << text << "'";

    // The fixed seed yields the same texts on each run, so a reported mismatch can be reproduced.
    std::mt19937_64 zufall(17);
    // Zero is listed four times to make runs of zeros likelier. Bytes are drawn singly, so
    // multi-byte characters are usually torn apart, and the NUL is appended separately because the
    // literal would end at it.
    const std::string zeichen = std::string("0123456789000,.-+ e\xC3\xA4\xF0\x9F\x98\x80") + '\0';
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        // Lengths run from 0 to 27, which covers the empty text and texts with more digits than 64
        // bits hold.
        const std::size_t laenge = zufall() % 28;
        for (std::size_t j = 0; j < laenge; ++j)
            text += zeichen[zufall() % zeichen.size()];
        // ASSERT ends the test at the first mismatch, so one defect does not print thousands of
        // failures.
        ASSERT_EQ(beschreibe(RationalNumber(text)), erwarteteLesung(text)) << "text '" << text << "'";
    }
}

TEST(RationalNumberParse, TenMegabyteTextsAreReadInOnePass) {
    const std::string ziffern(10 << 20, '9');
    EXPECT_EQ(beschreibe(RationalNumber(ziffern)), "ungueltig");
    EXPECT_EQ(beschreibe(RationalNumber(std::string(10 << 20, '0') + "7,5")), "15/2");
    EXPECT_EQ(beschreibe(RationalNumber("-3," + std::string(10 << 20, '0'))), "-3/1");
    // The count of minus signs is even, so a reading that flipped the sign at each one would give
    // 2/1; the sign is a flag that stays set.
    EXPECT_EQ(beschreibe(RationalNumber(std::string(10 << 20, '-') + "2")), "-2/1");
}

TEST(RationalNumberArithmetic, FourOperationsAreExactAndOverflowGivesInvalid) {
    // A zero denominator does not throw on construction; it yields the invalid number that the
    // last rows feed in as an operand.
    const RationalNumber ungueltig(1, 0);
    // For kMax/3 - kMax/6 the common denominator is 6 and the numerator 2*kMax - kMax: the first
    // term overflows 64 bits, the result does not. For 1/kMax + 1/(kMax - 1) the denominators are
    // neighbours and share no factor, so the common one is their product, out of range. 1/6 - 1/6
    // stays 0/6 because reduction leaves a zero alone.
    const std::vector<RechenFall> faelle = {
        {"common denominator then reduced", RationalNumber(1, 3), Op::Plus, RationalNumber(1, 6), "1/2"},
        {"difference", RationalNumber(1, 2), Op::Minus, RationalNumber(1, 3), "1/6"},
        {"equal denominators to zero keep the denominator", RationalNumber(1, 6), Op::Minus, RationalNumber(1, 6),
         "0/6"},
        {"product cancels crosswise", RationalNumber(2, 3), Op::Mal, RationalNumber(9, 4), "3/2"},
        {"quotient", RationalNumber(2, 3), Op::Durch, RationalNumber(4, 9), "3/2"},
        {"quotient by a negative keeps the denominator positive", RationalNumber(1, 2), Op::Durch,
         RationalNumber(-1, 3), "-3/2"},
        {"2^62 times 4", RationalNumber(std::int64_t{1} << 62), Op::Mal, RationalNumber(4), "ungueltig"},
        {"division by zero", RationalNumber(1), Op::Durch, RationalNumber(0), "ungueltig"},
        {"sum above the range", RationalNumber(kMax), Op::Plus, RationalNumber(1), "ungueltig"},
        {"difference below the range", RationalNumber(kMin), Op::Minus, RationalNumber(1), "ungueltig"},
        {"sum down to the lowest value", RationalNumber(kMin + 1), Op::Minus, RationalNumber(1),
         "-9223372036854775808/1"},
        {"intermediate products overflow, the sum fits", bruch(kMax, 3), Op::Plus, bruch(-kMax, 6),
         "9223372036854775807/6"},
        {"common denominator above the range", bruch(1, kMax), Op::Plus, bruch(1, kMax - 1), "ungueltig"},
        {"-2^63 times -1", RationalNumber(kMin), Op::Mal, RationalNumber(-1), "ungueltig"},
        {"-2^63 times 1", RationalNumber(kMin), Op::Mal, RationalNumber(1), "-9223372036854775808/1"},
        {"-2^63 divided by -1", RationalNumber(kMin), Op::Durch, RationalNumber(-1), "ungueltig"},
        {"-2^63 divided by itself", RationalNumber(kMin), Op::Durch, RationalNumber(kMin), "1/1"},
        {"invalid left operand", ungueltig, Op::Plus, RationalNumber(1), "ungueltig"},
        {"invalid right operand", RationalNumber(1), Op::Mal, ungueltig, "ungueltig"},
        {"invalid divisor", RationalNumber(1), Op::Durch, ungueltig, "ungueltig"},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(beschreibe(rechne(fall.links, fall.op, fall.rechts)), fall.erwartet) << fall.name;
}

TEST(RationalNumberArithmetic, InPlaceFormChangesTheLeftOperandAndValueFormDoesNot) {
    RationalNumber a(1, 3);
    const RationalNumber summe = a.addiere(RationalNumber(1, 3));
    EXPECT_EQ(beschreibe(a), "1/3");
    EXPECT_EQ(beschreibe(summe), "2/3");
    // Here the operand is also the target, so its parts have to be read before they are
    // overwritten.
    a += a;
    EXPECT_EQ(beschreibe(a), "2/3");
    a *= a;
    EXPECT_EQ(beschreibe(a), "4/9");
    const RationalNumber& selbst = a; // the operand is the number itself
    // Were the numerator stored first, plain cross multiplication would set it to 4*9 = 36 and
    // then the denominator to 9*36 = 324, ending at 1/9 instead of 1/1.
    a /= selbst;
    EXPECT_EQ(beschreibe(a), "1/1");
}

TEST(RationalNumberArithmetic, IntegerRightOperandIsMadeIntoAFraction) {
    const RationalNumber haelfte(1, 2);
    EXPECT_EQ(beschreibe(haelfte.addiere(2)), "5/2");
    EXPECT_EQ(beschreibe(haelfte.subtrahiere(1)), "-1/2");
    EXPECT_EQ(beschreibe(haelfte.multipliziere(-4)), "-2/1");
    EXPECT_EQ(beschreibe(haelfte.dividiere(3)), "1/6");
    // An integer zero ends in the same invalid result as a zero fraction; no exception is thrown.
    EXPECT_EQ(beschreibe(haelfte.dividiere(0)), "ungueltig");
    EXPECT_TRUE(haelfte.isKleiner(1));
    EXPECT_TRUE(haelfte.isGroesser(0));
    EXPECT_TRUE(RationalNumber(4, 2).isGleich(2));
    EXPECT_TRUE(haelfte.isUngleich(0));
    EXPECT_TRUE(haelfte.isKleinerGleich(1));
    EXPECT_FALSE(haelfte.isGroesserGleich(1));
}

TEST(RationalNumberArithmetic, SingleOperandOperations) {
    EXPECT_EQ(beschreibe(RationalNumber(-2, 3).kehrwert()), "-3/2");
    EXPECT_EQ(beschreibe(RationalNumber(0).kehrwert()), "ungueltig");
    // The reciprocal of -2^63 would need 2^63 as its positive denominator, one above kMax. The
    // betrag and negiere cases for kMin fail on the same value as numerator.
    EXPECT_EQ(beschreibe(RationalNumber(kMin).kehrwert()), "ungueltig");
    EXPECT_EQ(beschreibe(RationalNumber(-5, 2).betrag()), "5/2");
    EXPECT_EQ(beschreibe(RationalNumber(kMin).betrag()), "ungueltig");
    EXPECT_EQ(beschreibe(RationalNumber(5, 2).negiere()), "-5/2");
    EXPECT_EQ(beschreibe(RationalNumber(kMin).negiere()), "ungueltig");
    EXPECT_EQ(beschreibe(RationalNumber(3, -6)), "-1/2");
    // Guards the unsigned 32-bit argument: taken as a signed 32-bit value it would come out as -1.
    EXPECT_EQ(beschreibe(RationalNumber(std::numeric_limits<std::uint32_t>::max())), "4294967295/1");
    // The result is compared as unsigned because 2^63 does not fit the signed type of the
    // arguments.
    EXPECT_EQ(RationalNumber::ggt(kMin, kMin), std::uint64_t{1} << 63);
    // Differs from the usual convention, where gcd(0, 7) is 7. The reference ggt follows the same
    // rule, and it is what lets a zero keep its denominator.
    EXPECT_EQ(RationalNumber::ggt(0, 7), 0u);
    EXPECT_EQ(RationalNumber::ggt(-12, 18), 6u);
}

TEST(RationalNumberArithmetic, IntegerPartTruncatesAndInvalidThrowsWithTheFields) {
    // Truncation goes toward zero: -3.5 gives -3, where rounding down would give -4.
    EXPECT_EQ(RationalNumber(-7, 2).getGanzzahl(), -3);
    EXPECT_EQ(RationalNumber(7, 2).getGanzzahl(), 3);
    try {
        RationalNumber(1, 0).getGanzzahl();
        // Reached when nothing was thrown; without it the test would pass silently in that case.
        FAIL() << "an invalid number has no integer part";
    } catch (const DivisionByZero& e) {
        // The message shows the stored fields as they are, so this text also fixes that 1/0 keeps
        // its parts, unreduced.
        EXPECT_STREQ(e.what(), "In Class RationalNumber. [Zaehler=1, Nenner=0, Gekuerzt=0, WertUngueltig=1]");
    }
}

struct RundungsFall {
    const char* text;
    int stellen;
    // Mode 1 rounds toward plus infinity and mode 2 toward minus infinity. Mode 0, like the
    // unlisted 7 in the table, rounds to the nearest value with halves going away from zero.
    int modus;
    const char* erwartet;
};

class RationalNumberRounding : public ::testing::TestWithParam<RundungsFall> {};

TEST_P(RationalNumberRounding, RoundsInTheRequestedDirection) {
    const auto& fall = GetParam();
    EXPECT_EQ(RationalNumber(std::string(fall.text)).toString(fall.stellen, fall.modus), fall.erwartet)
        << fall.text << " to " << fall.stellen << " places, mode " << fall.modus;
}

// 1.005 is exactly 201/200, so two places give 100.5 hundredths and the half goes up to 1,01; a
// double holds slightly less than 1.005 and would give 1,00. Negative values that round to zero
// lose their sign. In the 18-place rows the scaled value is near 9.2 * 10^36, so the text cannot
// come from a 64-bit product.
INSTANTIATE_TEST_SUITE_P(
    Modi, RationalNumberRounding,
    ::testing::Values(RundungsFall{"1.005", 2, 0, "1,01"}, RundungsFall{"-1.005", 2, 0, "-1,01"},
                      RundungsFall{"1.0049", 2, 0, "1,00"}, RundungsFall{"-1.009", 2, 1, "-1,00"},
                      RundungsFall{"-1.001", 2, 2, "-1,01"}, RundungsFall{"-0.5", 0, 0, "-1"},
                      RundungsFall{"-0.5", 0, 1, "0"}, RundungsFall{"-0.5", 0, 2, "-1"},
                      RundungsFall{"0.5", 0, 0, "1"}, RundungsFall{"0.5", 0, 1, "1"},
                      RundungsFall{"0.5", 0, 2, "0"}, RundungsFall{"0.5", 2, 0, "0,50"},
                      RundungsFall{"12345.67", 0, 7, "12346"}, RundungsFall{"-0.001", 2, 0, "0,00"},
                      RundungsFall{"9223372036854775807", 18, 0, "9223372036854775807,000000000000000000"},
                      RundungsFall{"-9223372036854775808", 18, 1, "-9223372036854775808,000000000000000000"}));

TEST(RationalNumberRounding, ResultIsAReducedFraction) {
    EXPECT_EQ(beschreibe(RationalNumber(std::string("1.005")).runde(2, 0)), "101/100");
    // 10^18 is the largest power of ten that fits 64 bits, so 18 places is the most at which a
    // result that does not cancel can be kept.
    EXPECT_EQ(beschreibe(RationalNumber(1, 3).runde(18, 0)), "333333333333333333/1000000000000000000");
    EXPECT_EQ(beschreibe(RationalNumber(2, 3).runde(18, 0)), "666666666666666667/1000000000000000000");
    EXPECT_EQ(beschreibe(RationalNumber(1, 3).runde(2, 0)), "33/100");
    // The zero takes its denominator from the requested places, 10^2, and not from the 0/1 it
    // started as.
    EXPECT_EQ(beschreibe(RationalNumber(0).runde(2, 0)), "0/100");
    EXPECT_EQ(beschreibe(RationalNumber(1, 0).runde(2, 0)), "ungueltig");
}

TEST(RationalNumberRounding, VeryManyPlacesKeepAnExactValueOrGiveInvalid) {
    constexpr int kSehrViele = std::numeric_limits<int>::max();
    // -1/8 ends after three decimals, so rounding to more places changes nothing and the number
    // can be returned without computing 10^2147483647, which is not feasible.
    EXPECT_EQ(beschreibe(RationalNumber(-1, 8).runde(kSehrViele, 1)), "-1/8");
    EXPECT_EQ(beschreibe(RationalNumber(std::string("123,45")).runde(kSehrViele, 0)), "2469/20");
    // A third has no finite decimal form, so there is no exact value to keep, and the rounded one
    // would need an enormous denominator.
    EXPECT_EQ(beschreibe(RationalNumber(1, 3).runde(kSehrViele, 0)), "ungueltig");
    EXPECT_EQ(RationalNumber(1, 3).toString(kSehrViele, 2), "Ungueltiger Wert");
    // 64 is the last count of places that still gives a text: "25" plus 62 zeros.
    EXPECT_EQ(RationalNumber(1, 4).toString(64, 0), "0,25" + std::string(62, '0'));
    // A text is not built beyond the places rounding computes: no byte per place.
    EXPECT_EQ(RationalNumber(1, 4).toString(65, 0), "Ungueltiger Wert");
    EXPECT_EQ(RationalNumber(1, 4).toString(kSehrViele, 0), "Ungueltiger Wert");
}

TEST(RationalNumberRounding, ThirdsToStringAndFractions) {
    EXPECT_EQ(RationalNumber(-1, 3).toString(2, 0), "-0,33");
    EXPECT_EQ(RationalNumber(1, 2).toString(2, 0), "0,50");
    // The text forms report an invalid number in words, while getGanzzahl throws for it.
    EXPECT_EQ(RationalNumber(1, 0).toString(2, 0), "Ungueltiger Wert");
    EXPECT_EQ(RationalNumber(std::string("0,00")).toBruchString(), "0/100");
    EXPECT_EQ(RationalNumber(-1, 2).toBruchString(), "-1/2");
    EXPECT_EQ(RationalNumber(5).toBruchString(), "5");
    EXPECT_EQ(RationalNumber(1, 0).toBruchString(), "Ungueltiger Wert");
}

TEST(RationalNumberRounding, NegativePlacesAreRefused) {
    // The inner catch checks the wording and rethrows, so that EXPECT_THROW still sees the
    // exception. Without the rethrow the statement would end normally and count as a failure.
    EXPECT_THROW(
        {
            try {
                RationalNumber(1).runde(-1, 0);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Fehlerhafter Aufruf: die Methode RationalNumber::runde darf nicht mit "
                                       "einem negativen Wert fuer 'kommastellen' aufgerufen werden.");
                throw;
            }
        },
        std::runtime_error);
    // toString refuses a negative count as well, though just the exception type is checked here.
    EXPECT_THROW(RationalNumber(1).toString(-1, 0), std::runtime_error);
}

TEST(RationalNumberCompare, OrdersByValue) {
    const RationalNumber drittel(1, 3);
    const RationalNumber haelfte(1, 2);
    EXPECT_TRUE(drittel.isKleiner(haelfte));
    EXPECT_TRUE(haelfte.isGroesser(drittel));
    EXPECT_TRUE(drittel.isUngleich(haelfte));
    EXPECT_TRUE(drittel.isKleinerGleich(haelfte));
    EXPECT_FALSE(drittel.isGroesserGleich(haelfte));
    EXPECT_FALSE(drittel.isKleiner(drittel));
    EXPECT_TRUE(drittel.isGleich(drittel));
    EXPECT_TRUE(RationalNumber(std::string("0,00")).isGleich(RationalNumber(0)));
    // Cross products beyond 64 bits.
    EXPECT_TRUE(bruch(kMax, 4).isKleiner(bruch(kMax, 3)));
    // With negative numerators the order turns round: a third of kMin lies further below zero than
    // a quarter, and the cross product 4 * kMin leaves 64 bits.
    EXPECT_TRUE(bruch(kMin, 3).isKleiner(bruch(kMin, 4)));
    // Equality by value: zeros of any denominator are equal, large parts compare exactly.
    EXPECT_TRUE(RationalNumber(std::string("0,00")).isGleich(RationalNumber(std::string("-0,000"))));
    EXPECT_FALSE(RationalNumber(std::string("0,00")).isUngleich(RationalNumber(0)));
    EXPECT_FALSE(bruch(kMax, 4).isGleich(bruch(kMax, 3)));
    EXPECT_TRUE(bruch(kMax, 4).isUngleich(bruch(kMax, 3)));
    EXPECT_TRUE(bruch(kMin, 3).isGleich(bruch(kMin, 3)));
    // The numerators differ by 1 near 2^63, where a double cannot tell them apart; a comparison
    // through floating point would call them equal.
    EXPECT_FALSE(bruch(kMin, 3).isGleich(bruch(kMin + 1, 3)));
}

TEST(RationalNumberCompare, EveryComparisonWithAnInvalidOperandIsFalse) {
    const RationalNumber ungueltig(1, 0);
    const RationalNumber eins(1);
    using Vergleich = bool (RationalNumber::*)(const RationalNumber&) const;
    // The member pointer type names a RationalNumber parameter, which selects that form of each
    // comparison over the one taking an integer.
    const std::vector<std::pair<const char*, Vergleich>> vergleiche = {
        {"isKleiner", &RationalNumber::isKleiner},
        {"isGroesser", &RationalNumber::isGroesser},
        {"isGleich", &RationalNumber::isGleich},
        {"isUngleich", &RationalNumber::isUngleich},
        {"isKleinerGleich", &RationalNumber::isKleinerGleich},
        {"isGroesserGleich", &RationalNumber::isGroesserGleich}};
    for (const auto& [name, vergleich] : vergleiche) {
        // isUngleich is false here too, so it cannot be written as the negation of isGleich; in
        // this it departs from floating-point NaN, where != is true.
        EXPECT_FALSE((ungueltig.*vergleich)(eins)) << name << " invalid vs 1";
        EXPECT_FALSE((eins.*vergleich)(ungueltig)) << name << " 1 vs invalid";
        EXPECT_FALSE((ungueltig.*vergleich)(ungueltig)) << name << " invalid vs itself";
    }
}

// Reference: the steps of each operation computed only with arbitrary-precision integers.
namespace referenz {

using Gross = boost::multiprecision::cpp_int;

// The parts mean nothing once ungueltig is set, so readers test the flag first, as the beschreibe
// overload does.
struct Ergebnis {
    bool ungueltig = false;
    Gross zaehler;
    Gross nenner;
};

// Returns 0 when either side is 0, where the library function would return the other side. kuerze
// divides just for g > 1, so a zero passes through with its denominator intact.
Gross ggt(const Gross& a, const Gross& b) {
    return (a == 0 || b == 0) ? Gross(0) : boost::multiprecision::gcd(abs(a), abs(b));
}

// Works in place on any pair, not just the two parts of one fraction; produkt and quotient use it
// crosswise.
void kuerze(Gross& a, Gross& b) {
    const Gross g = ggt(a, b);
    if (g > 1) {
        a /= g;
        b /= g;
    }
}

bool passt(const Gross& z) { return z >= kMin && z <= kMax; }

// The range test, then the reduction (zero keeps its denominator).
Ergebnis ergebnis(Gross z, Gross n) {
    // A value that would fit after reduction is still refused: kMax/2 + 1/2 gives 2^63/2 and is
    // invalid although 2^62 fits. Swapping the two steps would change which results are expected
    // to be invalid.
    if (!passt(z) || n < 1 || n > kMax)
        return {true, 0, 0};
    kuerze(z, n);
    return {false, z, n};
}

// Expects valid operands: a zero denominator beside a different one would make g zero and divide
// by it.
Ergebnis summe(const RationalNumber& a, const RationalNumber& b, bool minus) {
    // Equal denominators are told apart on the 64-bit fields.
    const Gross z1 = a.getZaehler(), n1 = a.getNenner(), z2 = b.getZaehler(), n2 = b.getNenner();
    const int vorzeichen = minus ? -1 : 1;
    if (a.getNenner() == b.getNenner())
        return ergebnis(z1 + vorzeichen * z2, n1);
    const Gross g = ggt(n1, n2);
    // Scaling by n2 / g keeps the common denominator as small as possible before the range test.
    // For 1/3 + 1/6, g is 3, so this gives (1*2 + 1*1)/(3*2) = 3/6, then 1/2.
    return ergebnis(z1 * (n2 / g) + vorzeichen * z2 * (n1 / g), n1 * (n2 / g));
}

Ergebnis produkt(const RationalNumber& a, const RationalNumber& b) {
    Gross z1 = a.getZaehler(), n1 = a.getNenner(), z2 = b.getZaehler(), n2 = b.getNenner();
    // Cancelling crosswise first keeps the products small for the range test: 2/3 * 9/4 becomes
    // 1/1 * 3/2.
    kuerze(z1, n2);
    kuerze(z2, n1);
    return ergebnis(z1 * z2, n1 * n2);
}

Ergebnis quotient(const RationalNumber& a, const RationalNumber& b) {
    if (b.getZaehler() == 0)
        return {true, 0, 0};
    Gross z1 = a.getZaehler(), n1 = a.getNenner(), z2 = b.getZaehler(), n2 = b.getNenner();
    kuerze(z1, z2);
    kuerze(n2, n1);
    Gross z = z1 * n2;
    Gross n = n1 * z2;
    // The range is tested before the sign moves to the numerator. 2^62 divided by -1/2 gives 2^63
    // over -1 and is refused here, though -2^63 would fit. For kMin divided by -1 both parts pass,
    // the flip yields 2^63, and ergebnis refuses it.
    if (!passt(z) || !passt(n))
        return {true, 0, 0};
    if (n < 0) {
        z = -z;
        n = -n;
    }
    return ergebnis(z, n);
}

// q/p reduced first: a rounded value is kept whenever it fits.
Ergebnis gerundet(const RationalNumber& a, int stellen, int modus) {
    // Works on the magnitude and puts the sign back at the end, so the direction of each mode has
    // to be chosen by sign. The count of places must not be negative, since the cast would turn it
    // into a huge exponent.
    const bool negativ = a.getZaehler() < 0;
    const Gross betrag = abs(Gross(a.getZaehler()));
    Gross p = boost::multiprecision::pow(Gross(10), static_cast<unsigned>(stellen));
    Gross q = betrag * p / a.getNenner();
    const Gross r = betrag * p % a.getNenner();
    // Decides whether the truncated magnitude grows by one. 201/200 at two places gives 20100 /
    // 200 = 100 with remainder 100; twice that reaches 200, so q becomes 101.
    const bool weg = modus == 1 ? (!negativ && r != 0) : modus == 2 ? (negativ && r != 0) : 2 * r >= a.getNenner();
    if (weg)
        ++q;
    // Has to come before the range test in ergebnis: 1/8 at 30 places has p = 10^30, which does
    // not fit, but reduces back to 1/8. A zero is not reduced, so beyond 18 places it becomes
    // invalid.
    kuerze(q, p);
    // The explicit Gross gives both branches one type, since -q on its own is an expression object
    // of the library.
    return ergebnis(negativ ? Gross(-q) : q, p);
}

} // namespace referenz

// Produces the same format as the overload for RationalNumber, so class and reference can be
// compared as strings, including the denominator of a zero.
std::string beschreibe(const referenz::Ergebnis& e) {
    if (e.ungueltig)
        return "ungueltig";
    return e.zaehler.str() + "/" + e.nenner.str();
}

// Values near the 64-bit edges, near 2^62 and small ones, so that every operation
// takes its 64-bit path as well as its overflow path.
std::int64_t zufallsZahl(std::mt19937_64& zufall) {
    // The values 0 to 5 are equally likely, so default below stands for 5. How a distribution uses
    // the generator is left to the standard library, so the same seed can give other numbers on
    // another platform.
    std::uniform_int_distribution<int> art(0, 5);
    std::uniform_int_distribution<std::int64_t> klein(-1000, 1000);
    switch (art(zufall)) {
    case 0:
        // The offset is taken from kMax and, below, added to kMin, so neither sum can overflow.
        return kMax - std::uniform_int_distribution<std::int64_t>(0, 1000)(zufall);
    case 1:
        return kMin + std::uniform_int_distribution<std::int64_t>(0, 1000)(zufall);
    case 2:
        return (std::int64_t{1} << 62) + klein(zufall);
    case 3:
        // Numbers near -2^31 have products near 2^62, close to the 64-bit limit without crossing
        // it.
        return -(std::int64_t{1} << 31) + klein(zufall);
    case 4:
        return klein(zufall);
    default:
        return static_cast<std::int64_t>(zufall());
    }
}

TEST(RationalNumberProperty, FastPathAgreesWithArbitraryPrecisionNearTheEdges) {
    std::mt19937_64 zufall(20230101);
    for (int i = 0; i < 20000; ++i) {
        std::int64_t nenner1 = zufallsZahl(zufall);
        std::int64_t nenner2 = zufallsZahl(zufall);
        // Zero would make the fraction invalid, and kMin cannot be negated in 64 bits for the sign
        // change below; both are replaced by small denominators.
        if (nenner1 == 0 || nenner1 == kMin)
            nenner1 = 3;
        if (nenner2 == 0 || nenner2 == kMin)
            nenner2 = 7;
        const RationalNumber a = bruch(zufallsZahl(zufall), nenner1 < 0 ? -nenner1 : nenner1);
        const RationalNumber b = bruch(zufallsZahl(zufall), nenner2 < 0 ? -nenner2 : nenner2);
        // The reference formulas need valid operands, so a failure to build them stops the test
        // here and is not mistaken for an arithmetic mismatch.
        ASSERT_FALSE(a.isUngueltig() || b.isUngueltig());
        const std::string fall = beschreibe(a) + " and " + beschreibe(b);

        ASSERT_EQ(beschreibe(a.addiere(b)), beschreibe(referenz::summe(a, b, false))) << "sum of " << fall;
        ASSERT_EQ(beschreibe(a.subtrahiere(b)), beschreibe(referenz::summe(a, b, true))) << "difference of " << fall;
        ASSERT_EQ(beschreibe(a.multipliziere(b)), beschreibe(referenz::produkt(a, b))) << "product of " << fall;
        ASSERT_EQ(beschreibe(a.dividiere(b)), beschreibe(referenz::quotient(a, b))) << "quotient of " << fall;

        // Cross multiplication keeps the order because both denominators are positive; the wide
        // type holds products of up to about 2^126.
        const referenz::Gross links = referenz::Gross(a.getZaehler()) * b.getNenner();
        const referenz::Gross rechts = referenz::Gross(b.getZaehler()) * a.getNenner();
        ASSERT_EQ(a.isKleiner(b), links < rechts) << "order of " << fall;
        ASSERT_EQ(a.isGleich(b), links == rechts) << "equality of " << fall;

        // Covers 0 to 18 places, for which 10^stellen fits 64 bits.
        const int stellen = static_cast<int>(zufall() % 19);
        const int modus = static_cast<int>(zufall() % 3);
        ASSERT_EQ(beschreibe(a.runde(stellen, modus)), beschreibe(referenz::gerundet(a, stellen, modus)))
            << beschreibe(a) << " rounded to " << stellen << " places, mode " << modus;
        // Beyond 18 places: the arbitrary-precision steps and, past 64, the exact shortcut.
        const int vieleStellen = 19 + static_cast<int>(zufall() % 60);
        // The count runs from 19 to 78, on both sides of 64. A valid result here needs a rounded
        // value that cancels back into 64 bits, as 5/8 does; thirds and zeros are expected to be
        // invalid.
        ASSERT_EQ(beschreibe(a.runde(vieleStellen, modus)), beschreibe(referenz::gerundet(a, vieleStellen, modus)))
            << beschreibe(a) << " rounded to " << vieleStellen << " places, mode " << modus;
    }
}

} // namespace
} // namespace korvelrules_51_0
