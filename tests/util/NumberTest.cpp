/*
 * Pins down how numbers become text and text becomes numbers: strict parsing that refuses bad
 * input, lenient parsing that clamps or stops early, boolean words, and the reshaping of
 * decimal-comma texts. The parameterised suite repeats its checks under two global locales, so a
 * conversion that picked up the global locale would fail in one of the runs. Strict parsers are
 * checked in two forms, one that throws bad_lexical_cast and one that returns the caller's
 * fallback. The NumberTexts tests stay outside that suite and work mostly through tables of input
 * and expected text.
 */
#include "util/Number.h"

#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <string>

using namespace tavo::util;

namespace {

struct GermanNumpunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The string holds the byte value 3, not the character '3', and its last entry repeats, so a
    // stream using this facet writes 1234567 as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

/// Runs every test of the suite twice: under the classic and under a German-style global locale.
class NumberConversion : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (GetParam()) {
            // The new locale takes ownership of the facet and deletes it with its last reference,
            // so no delete belongs here. global() returns the locale in force before, which
            // TearDown needs.
            saved_ = std::locale::global(std::locale(std::locale::classic(), new GermanNumpunct));
        }
    }
    void TearDown() override
    {
        if (GetParam()) {
            // The global locale belongs to the whole process; without this step, tests that run
            // later would inherit the German separators.
            std::locale::global(saved_);
        }
    }

private:
    std::locale saved_;
};

} // namespace

TEST_P(NumberConversion, WritesNumbersInTheClassicLocale)
{
    EXPECT_EQ(toString(1234567), "1234567");
    EXPECT_EQ(toString(-42L), "-42");
    EXPECT_EQ(toString(static_cast<unsigned short>(65535)), "65535");
    EXPECT_EQ(toString(18446744073709551615ULL), "18446744073709551615");
    EXPECT_EQ(toString(true), "true");
    EXPECT_EQ(toString(false), "false");
    // The comma is expected in both runs, so it comes from the conversion itself and not from the
    // global locale.
    EXPECT_EQ(toString(2.5f), "2,5");
    // A float is written with four significant digits, so 1234567 rounds to 1,235e+06, while the
    // double below keeps all its digits.
    EXPECT_EQ(toString(1234567.0f), "1,235e+06");
    EXPECT_EQ(toString(0.1), "0,1");
    EXPECT_EQ(toString(1234567.25), "1234567,25");
    EXPECT_EQ(toHex(std::uint8_t{0x0A}, true), "0A");
    EXPECT_EQ(toHex(std::uint16_t{0xBEEF}, false), "beef");
    // The width follows the type, two digits for each byte: a 32-bit value is filled up to eight
    // digits.
    EXPECT_EQ(toHex(std::uint32_t{0xABC}, true), "00000ABC");
    EXPECT_EQ(toHex(std::uint64_t{0x1}, false), "0000000000000001");
    EXPECT_EQ(toHex(std::uint64_t{0xFEDCBA9876543210ULL}, true), "FEDCBA9876543210");
}

TEST_P(NumberConversion, ParsesIntegersStrictlyWithinRange)
{
    EXPECT_EQ(toInt("-2147483648"), std::numeric_limits<int>::min());
    EXPECT_EQ(toInt("+17"), 17);
    // The limit is that of 32 bits even on platforms where long has 64; one more is refused
    // further down.
    EXPECT_EQ(toLong("2147483647"), 2147483647);
    EXPECT_EQ(toLongLong("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    // The list holds the first value above the range, lone signs, blanks on either side, a hex
    // prefix and both separators. "1.234" matters under the German locale, where a stream could
    // read it as 1234.
    for (const char* bad : {"2147483648", "+", "-", "", " 1", "1 ", "0x10", "1.234", "1,5", "--1"}) {
        EXPECT_THROW(toInt(bad), boost::bad_lexical_cast) << '"' << bad << '"';
        EXPECT_EQ(toInt(bad, -1), -1) << '"' << bad << '"';
    }
    EXPECT_THROW(toLong("2147483648"), boost::bad_lexical_cast);
    EXPECT_THROW(toLongLong("9223372036854775808"), boost::bad_lexical_cast);
    EXPECT_EQ(toUnsigned("+7"), 7u);
    EXPECT_EQ(toUnsigned("4294967295"), 4294967295u);
    // A minus sign is refused even before zero, so a negative text can't wrap round to a large
    // unsigned value.
    for (const char* bad : {"-1", "  -1", "-0", " 7", "4294967296", ""}) {
        EXPECT_THROW(toUnsigned(bad), boost::bad_lexical_cast) << '"' << bad << '"';
        EXPECT_EQ(toUnsigned(bad, 9u), 9u);
    }
}

TEST_P(NumberConversion, ParsesDecimalsWithCommaOrPoint)
{
    EXPECT_DOUBLE_EQ(toDouble("1234,5"), 1234.5);
    // Blanks around the number are accepted here, unlike in the integer parsers above.
    EXPECT_DOUBLE_EQ(toDouble(" -0.25 "), -0.25);
    EXPECT_DOUBLE_EQ(toDouble(",5"), 0.5);
    EXPECT_DOUBLE_EQ(toDouble("+"), 0.0);
    // A lone sign counts as zero and keeps its sign. Negative zero compares equal to 0.0, so only
    // signbit can tell the difference.
    EXPECT_TRUE(std::signbit(toDouble("-")));
    EXPECT_FLOAT_EQ(toFloat("2,5"), 2.5f);
    // Point and comma together are refused, as are a value beyond the range of double and the word
    // for infinity.
    for (const char* bad : {"abc", "", "1.234,5", "1e999", "inf"}) {
        EXPECT_THROW(toDouble(bad), boost::bad_lexical_cast) << bad;
        EXPECT_DOUBLE_EQ(toDouble(bad, 7.0), 7.0);
    }
    EXPECT_DOUBLE_EQ(parseLocaleDecimal(" -12,75"), -12.75);
    EXPECT_DOUBLE_EQ(parseLocaleDecimal("12"), 12.0);
    EXPECT_DOUBLE_EQ(parseLocaleDecimal("12.5"), 0.0); // not a decimal-comma text
    EXPECT_TRUE(std::isinf(parseLocaleFloat("1" + std::string(60, '0'))));
    EXPECT_FLOAT_EQ(parseLocaleFloat("0,5"), 0.5f);
}

TEST_P(NumberConversion, ReadsBooleanWords)
{
    for (const char* yes : {"true", "JA", "Yes", "ok", "1"}) {
        EXPECT_TRUE(toBool(yes)) << yes;
    }
    for (const char* no : {"false", "Nein", "NO", "0"}) {
        EXPECT_FALSE(toBool(no)) << no;
    }
    EXPECT_THROW(toBool("wahr"), boost::bad_lexical_cast);
    EXPECT_THROW(toBool(" true"), boost::bad_lexical_cast);
    EXPECT_TRUE(toBool("x", true));
    EXPECT_TRUE(isTrueWord("OK"));
    EXPECT_FALSE(isTrueWord("0"));
    // An unknown word is simply not true here, whereas toBool without a fallback throws for it.
    EXPECT_FALSE(isTrueWord("wahr"));
}

TEST_P(NumberConversion, ClampsCRuntimeStyleIntegers)
{
    EXPECT_EQ(parseInteger64(" -12 "), -12);
    // The fraction is cut off, not rounded, which would give -13.
    EXPECT_EQ(parseInteger64("-12,9"), -12);
    EXPECT_EQ(parseInteger64(" - 12,9"), -12); // a blank after the sign, as isDecimalNumber allows
    EXPECT_EQ(parseInteger64(",5"), 0);
    EXPECT_EQ(parseInteger64("99999999999999999999999"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(parseInteger64("abc"), 0);
    // Leading blanks are skipped and reading stops at the first character that is not a digit.
    // With no digits at all the result is 0, as the last check shows.
    EXPECT_EQ(parseIntC("  42abc"), 42);
    EXPECT_EQ(parseIntC("99999999999"), std::numeric_limits<std::int32_t>::max());
    // The lower bound is the 32-bit one here too, whatever the size of long.
    EXPECT_EQ(parseLongC("-99999999999"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(parseIntC("x"), 0);
}

// Bool() supplies false and true; with false SetUp leaves the global locale as it is.
INSTANTIATE_TEST_SUITE_P(ClassicAndGermanLocale, NumberConversion, testing::Bool());

TEST(NumberTexts, NormaliseSignsAndZeros)
{
    // One input with the result expected from each of five functions, so a row shows where they
    // differ. For " -007,50 " only the normalized form drops the leading zeros, giving "-7,50".
    // For ",5" only the decimal form adds a zero in front. Empty input stays empty in the stripped
    // and decimal forms and becomes "0" in the other three.
    struct Case {
        const char* in;
        const char* stripped;
        const char* unsignedText;
        const char* signedInteger;
        const char* decimal;
        const char* normalized;
    };
    const Case cases[] = {
        {" -007,50 ", "007,50", "007,50", "-007,50", "-007,50", "-7,50"},
        {"+0,5", "0,5", "0,5", "0,5", "0,5", "0,5"},
        {"000", "000", "000", "000", "000", "0"},
        {"", "", "0", "0", "", "0"},
        {"-0", "0", "0", "-0", "-0", "-0"},
        {"- 12", "12", "12", "-12", "-12", "-12"},
        {",5", ",5", ",5", ",5", "0,5", ",5"},
        {"-", "", "0", "-0", "-0", "-0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stripSign(c.in), c.stripped) << '"' << c.in << '"';
        EXPECT_EQ(unsignedPart(c.in), c.unsignedText) << '"' << c.in << '"';
        EXPECT_EQ(signedIntegerText(c.in), c.signedInteger) << '"' << c.in << '"';
        EXPECT_EQ(normalizeDecimalText(c.in), c.decimal) << '"' << c.in << '"';
        EXPECT_EQ(normalizeNumber(c.in), c.normalized) << '"' << c.in << '"';
    }
    EXPECT_EQ(padZeros("7", 3), "007");
    // The width counts digits only: "-7" with width 3 becomes the sign and "007". A plus sign is
    // dropped, and a number longer than the width is not cut.
    EXPECT_EQ(padZerosSigned("-7", 3), "-007");
    EXPECT_EQ(padZerosSigned("+7", 2), "07");
    EXPECT_EQ(padZerosSigned("1234", 2), "1234");
}

TEST(NumberTexts, ClassifiesIntegersAndDecimals)
{
    struct Case {
        const char* in;
        bool integer;
        bool decimal;
        bool twoPlaces;
    };
    const Case cases[] = {
        {" -12 ", true, true, false}, {"1,0", false, true, false}, {"-", false, true, false},
        {"", false, false, false},    {"12,50", false, true, true}, {"1,2,3", false, false, false},
        {"1.5", false, false, false}, {"\xEF\xBC\x91", false, false, false}, {"+,99", false, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isInteger(c.in), c.integer) << '"' << c.in << '"';
        EXPECT_EQ(isDecimalNumber(c.in), c.decimal) << '"' << c.in << '"';
        EXPECT_EQ(hasTwoDecimalPlaces(c.in), c.twoPlaces) << '"' << c.in << '"';
    }
}

TEST(NumberTexts, GroupsThousandsAndFormatsFixed)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Grouping touches only the integer part, so "1234,5678" keeps its four decimals together.
    // Text in front of the sign is dropped, as "x-1234" shows, while the sign itself stays.
    const Case cases[] = {
        {"1234567,89", "1.234.567,89"}, {"-1234", "-1.234"}, {"123", "123"}, {"x-1234", "-1.234"},
        {"", ""},                      {"-123,4", "-123,4"}, {"1234,5678", "1.234,5678"}, {"+1000", "+1.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(groupThousands(c.in), c.out) << c.in;
    }
    EXPECT_EQ(formatFixed(1234.5, 2), "1234,50");
    EXPECT_EQ(formatFixed(-0.125, 1), "-0,1");
    // The value is above the range of a 64-bit integer, so the digits can't come from a cast to
    // one, and no exponent may appear.
    EXPECT_EQ(formatFixed(1e20, 0), "100000000000000000000");
    // 1 + 2 + 3 gives 6; the letter and the two bytes of the non-ASCII character add nothing.
    EXPECT_EQ(digitSum("12a3\xC3\xA4"), 6);
}
