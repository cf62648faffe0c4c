// RationalNumber against an arbitrary-precision reference: reading a text, the four operations,
// the comparisons, rounding and the decimal text. Each operation forms its numerator and
// denominator as the class documents (the sum over the least common denominator, products after
// cross-cancelling); the result is valid exactly when both fit into 64 bits, and then it has that
// value. A zero keeps its denominator.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <boost/multiprecision/cpp_int.hpp>

#include "FuzzSupport.h"
#include "korvelrules/engine/KorvelRulesException.h"
#include "korvelrules/engine/RationalNumber.h"
#include "support/ExakteZahl.h"

namespace {

using korvelrules_51_0::RationalNumber;
using Big = boost::multiprecision::cpp_int;

struct Exact
{
    Big zaehler;
    Big nenner = 1;
};

const Big kMin = std::numeric_limits<std::int64_t>::min();
const Big kMax = std::numeric_limits<std::int64_t>::max();

Exact reduced(Big zaehler, Big nenner)
{
    if (nenner < 0) {
        zaehler = -zaehler;
        nenner = -nenner;
    }
    if (zaehler == 0) {
        return Exact{0, nenner};
    }
    const Big g = boost::multiprecision::gcd(zaehler, nenner);
    return Exact{zaehler / g, nenner / g};
}

bool fits(const Big& value)
{
    return value >= kMin && value <= kMax;
}

bool fits(const Exact& value)
{
    return fits(value.zaehler) && value.nenner >= 1 && value.nenner <= kMax;
}

// The result of an operation whose unreduced numerator and denominator are zaehler and nenner.
std::optional<Exact> checked(const Big& zaehler, const Big& nenner)
{
    if (!fits(zaehler) || !fits(nenner)) {
        return std::nullopt;
    }
    return reduced(zaehler, nenner);
}

Big gcd(const Big& a, const Big& b)
{
    // The class's divisor of two values is 0 when either is 0.
    return a == 0 || b == 0 ? Big(0) : Big(boost::multiprecision::gcd(a, b));
}

std::optional<Exact> sum(const Exact& a, const Exact& b, int sign)
{
    if (a.nenner == b.nenner) {
        return checked(a.zaehler + sign * b.zaehler, a.nenner);
    }
    const Big g = gcd(a.nenner, b.nenner);
    return checked(a.zaehler * (b.nenner / g) + sign * b.zaehler * (a.nenner / g), a.nenner * (b.nenner / g));
}

// Divides both by their divisor when it is above 1.
void cancel(Big& x, Big& y)
{
    const Big g = gcd(x, y);
    if (g > 1) {
        x /= g;
        y /= g;
    }
}

std::optional<Exact> product(Exact a, Exact b)
{
    cancel(a.zaehler, b.nenner);
    cancel(b.zaehler, a.nenner);
    return checked(a.zaehler * b.zaehler, a.nenner * b.nenner);
}

std::optional<Exact> quotient(Exact a, Exact b)
{
    if (b.zaehler == 0) {
        return std::nullopt;
    }
    cancel(a.zaehler, b.zaehler);
    cancel(b.nenner, a.nenner);
    const Big zaehler = a.zaehler * b.nenner;
    const Big nenner = a.nenner * b.zaehler;
    if (!fits(zaehler) || !fits(nenner)) {
        return std::nullopt;
    }
    // A negative denominator moves its sign to the numerator; that must fit as well.
    return checked(nenner < 0 ? Big(-zaehler) : zaehler, nenner < 0 ? Big(-nenner) : nenner);
}

// The reading the class documents, reduced.
Exact parse(const std::string& text)
{
    const auto [zaehler, nenner] = q71test::leseExakt(text);
    return reduced(zaehler, nenner);
}

Exact of(const RationalNumber& number)
{
    return Exact{number.getZaehler(), number.getNenner()};
}

// The class's value equals the exact one, or it is invalid exactly when the exact one does not fit.
void expectSame(const RationalNumber& actual, const std::optional<Exact>& expected)
{
    if (!expected || !fits(*expected)) {
        Q71_FUZZ_CHECK(actual.isUngueltig());
        return;
    }
    Q71_FUZZ_CHECK(!actual.isUngueltig());
    Q71_FUZZ_CHECK(actual.getNenner() > 0);
    Q71_FUZZ_CHECK(Big(actual.getZaehler()) * expected->nenner == expected->zaehler * Big(actual.getNenner()));
}

// A text is read to exactly the reduced fraction (a zero keeps its power of ten), not merely
// to an equal value: callers see the numerator and denominator.
void expectRead(const RationalNumber& actual, const Exact& expected)
{
    expectSame(actual, expected);
    if (!actual.isUngueltig()) {
        Q71_FUZZ_CHECK(actual.isGekuerzt());
        Q71_FUZZ_CHECK(Big(actual.getZaehler()) == expected.zaehler && Big(actual.getNenner()) == expected.nenner);
    }
}

Big powerOfTen(unsigned exponent)
{
    return boost::multiprecision::pow(Big(10), exponent);
}

// Rounded to places (up to 64) as the class documents: mode 1 towards +infinity, mode 2 towards
// -infinity, every other mode half away from zero. A zero result keeps the power of ten as its
// denominator.
Exact rounded(const Exact& value, unsigned places, int mode, Big& magnitude)
{
    const bool negativ = value.zaehler < 0;
    const Big a = negativ ? Big(-value.zaehler) : value.zaehler;
    const Big p = powerOfTen(places);
    Big q = a * p / value.nenner;
    const Big rest = a * p % value.nenner;
    const bool weg = mode == 1 ? (!negativ && rest != 0) : mode == 2 ? (negativ && rest != 0) : rest * 2 >= value.nenner;
    if (weg) {
        ++q;
    }
    magnitude = q;
    if (q == 0) {
        return Exact{0, p};
    }
    return reduced(negativ ? Big(-q) : q, p);
}

std::string decimalText(const Big& magnitude, bool negativ, unsigned places)
{
    const Big p = powerOfTen(places);
    std::string text = negativ && magnitude != 0 ? "-" : "";
    text += Big(magnitude / p).str();
    if (places > 0) {
        const std::string fraction = Big(magnitude % p).str();
        text += ',' + std::string(places - fraction.size(), '0') + fraction;
    }
    return text;
}

void checkRounding(const RationalNumber& number, const Exact& exact, unsigned places, int mode)
{
    const RationalNumber result = number.runde(static_cast<int>(places), mode);
    const std::string text = number.toString(static_cast<int>(places), mode);
    if (number.isUngueltig()) {
        Q71_FUZZ_CHECK(result.isUngueltig());
        Q71_FUZZ_CHECK(text == "Ungueltiger Wert");
        return;
    }
    if (places > 64) {
        // Beyond the exact places only a value whose denominator divides a power of ten stays.
        Big rest = exact.nenner;
        while (rest % 2 == 0) rest /= 2;
        while (rest % 5 == 0) rest /= 5;
        expectSame(result, exact.zaehler != 0 && rest == 1 ? std::optional<Exact>(exact) : std::nullopt);
        Q71_FUZZ_CHECK(text == "Ungueltiger Wert");
        return;
    }
    Big magnitude;
    const Exact expected = rounded(exact, places, mode, magnitude);
    if (!fits(expected)) {
        Q71_FUZZ_CHECK(result.isUngueltig());
        Q71_FUZZ_CHECK(text == "Ungueltiger Wert");
        return;
    }
    Q71_FUZZ_CHECK(!result.isUngueltig());
    Q71_FUZZ_CHECK(Big(result.getZaehler()) * expected.nenner == expected.zaehler * Big(result.getNenner()));
    Q71_FUZZ_CHECK(text == decimalText(magnitude, exact.zaehler < 0, places));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    q71fuzz::Input input(data, size);
    const unsigned places = input.byte() % 72;
    const int mode = static_cast<int>(input.byte() % 4);
    const std::string leftText = input.text();
    const std::string rightText = input.rest();

    const RationalNumber left(leftText);
    const RationalNumber right(rightText);
    expectRead(left, parse(leftText));
    expectRead(right, parse(rightText));
    checkRounding(left, parse(leftText), places, mode);
    if (left.isUngueltig() || right.isUngueltig()) {
        return 0;
    }
    // From here on the operands are taken as the class holds them.
    const Exact a = of(left);
    const Exact b = of(right);
    expectSame(left.addiere(right), sum(a, b, 1));
    expectSame(left.subtrahiere(right), sum(a, b, -1));
    expectSame(left.multipliziere(right), product(a, b));
    expectSame(left.dividiere(right), quotient(a, b));
    RationalNumber inPlace(left);
    inPlace += right;
    expectSame(inPlace, sum(a, b, 1));
    inPlace = left;
    inPlace *= right;
    expectSame(inPlace, product(a, b));
    expectSame(left.negiere(), checked(-a.zaehler, a.nenner));
    expectSame(left.betrag(), checked(a.zaehler < 0 ? Big(-a.zaehler) : a.zaehler, a.nenner));
    expectSame(left.kehrwert(), a.zaehler == 0 ? std::nullopt
                                               : checked(a.zaehler < 0 ? Big(-a.nenner) : a.nenner,
                                                         a.zaehler < 0 ? Big(-a.zaehler) : a.zaehler));

    const Big lhs = a.zaehler * b.nenner;
    const Big rhs = b.zaehler * a.nenner;
    Q71_FUZZ_CHECK(left.isKleiner(right) == (lhs < rhs));
    Q71_FUZZ_CHECK(left.isGroesser(right) == (lhs > rhs));
    Q71_FUZZ_CHECK(left.isGleich(right) == (lhs == rhs));
    Q71_FUZZ_CHECK(left.isUngleich(right) == (lhs != rhs));
    Q71_FUZZ_CHECK(left.isKleinerGleich(right) == (lhs <= rhs));
    Q71_FUZZ_CHECK(left.isGroesserGleich(right) == (lhs >= rhs));
    Q71_FUZZ_CHECK(Big(left.getGanzzahl()) == a.zaehler / a.nenner);
    return 0;
}
