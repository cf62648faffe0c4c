#include "korvelrules/engine/RationalNumber.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <utility>

#include <boost/multiprecision/cpp_int.hpp>

#include "korvelrules/engine/KorvelRulesException.h"

namespace korvelrules_51_0 {

namespace {

using Gross = boost::multiprecision::cpp_int;

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::uint64_t kMinBetrag = static_cast<std::uint64_t>(kMax) + 1; // |-2^63|

constexpr char kUngueltig[] = "Ungueltiger Wert";

// Up to this many decimal places runde computes q/p exactly; 10^64 exceeds the product
// of any two 64-bit denominators, so more places cannot change a representable result.
constexpr int kMaxExakteStellen = 64;

std::uint64_t betragVon(std::int64_t v) {
    return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// v divided by g, a divisor of |v| greater than 1, with the sign of v.
std::int64_t teile(std::int64_t v, std::uint64_t g) {
    const std::uint64_t betrag = betragVon(v) / g;
    return v < 0 ? -static_cast<std::int64_t>(betrag) : static_cast<std::int64_t>(betrag);
}

// A magnitude with a sign as signed 64-bit value, when it fits.
std::optional<std::int64_t> mitVorzeichen(std::uint64_t betrag, bool negativ) {
    if (negativ) {
        if (betrag > kMinBetrag)
            return std::nullopt;
        return betrag == kMinBetrag ? kMin : -static_cast<std::int64_t>(betrag);
    }
    if (betrag > static_cast<std::uint64_t>(kMax))
        return std::nullopt;
    return static_cast<std::int64_t>(betrag);
}

std::optional<std::int64_t> alsInt64(const Gross& wert) {
    if (wert < kMin || wert > kMax)
        return std::nullopt;
    return static_cast<std::int64_t>(wert);
}

std::uint64_t groessterTeiler(std::uint64_t a, std::uint64_t b) { return std::gcd(a, b); }
Gross groessterTeiler(const Gross& a, const Gross& b) { return boost::multiprecision::gcd(a, b); }

// Reduces the fraction of two magnitudes; zero keeps its denominator.
template <class Zahl>
void kuerzeBetraege(Zahl& zaehler, Zahl& nenner) {
    if (zaehler == 0)
        return;
    const Zahl g = groessterTeiler(zaehler, nenner);
    if (g > 1) {
        zaehler /= g;
        nenner /= g;
    }
}

// The most digits a text may have for its value and its denominator to fit into 64 bits
// whatever the digits are.
constexpr unsigned kMaxKurzeZiffern = 19;

constexpr std::array<std::uint64_t, kMaxKurzeZiffern + 1> potenzen(std::uint64_t basis) {
    std::array<std::uint64_t, kMaxKurzeZiffern + 1> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * basis;
    return p;
}
constexpr auto kZehnHoch = potenzen(10);
constexpr auto kFuenfHoch = potenzen(5);

std::uint64_t zehnHoch(int exponent) {
    std::uint64_t p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

// Whether the truncated quotient of a rounding moves one unit away from zero.
template <class Zahl>
bool rundetWeg(const Zahl& rest, const Zahl& nenner, bool negativ, int modus) {
    if (modus == RationalNumber::kRundeAufwaerts)
        return !negativ && rest != 0;
    if (modus == RationalNumber::kRundeAbwaerts)
        return negativ && rest != 0;
    // Half away from zero: the dropped part rest/nenner of a unit is at least one half.
    return rest * 2 >= nenner;
}

// The digits of a text that overflowed 64 bits as an exact fraction, or nothing when its
// reduced form cannot fit either. Leading zeros and the trailing zeros of the fraction do not
// change the value; what remains ends in a non-zero digit, so it is divisible by 2 or by 5 but
// not by both, and its reduced denominator is at least 2 to the number of fraction digits, its
// numerator at least its digits divided by 5 to that number. Such bounds refuse a long text
// after one pass instead of multiplying every digit in (time in the square of its length). A
// zero got here only by a denominator too large to keep.
std::optional<std::pair<Gross, Gross>> leseGross(const std::string& text) {
    std::string ziffern;
    std::size_t nachkomma = 0;
    bool komma = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            if (!ziffern.empty() || c != '0')
                ziffern += c;
            if (komma)
                ++nachkomma;
        } else if (c == '.' || c == ',') {
            komma = true;
        }
    }
    if (ziffern.empty())
        return std::nullopt;
    while (nachkomma > 0 && ziffern.back() == '0') {
        ziffern.pop_back();
        --nachkomma;
    }
    constexpr std::size_t kMaxNachkomma = 63;
    constexpr std::size_t kMaxZiffern = 19 + 45; // 2^63 times 5^63 has 64 digits
    if (nachkomma > kMaxNachkomma || ziffern.size() > kMaxZiffern + 1)
        return std::nullopt;
    Gross betrag = 0;
    for (const char c : ziffern)
        betrag = betrag * 10 + (c - '0');
    return std::make_pair(betrag, boost::multiprecision::pow(Gross(10), static_cast<unsigned>(nachkomma)));
}

// The checked reading of a text of more digits than 64 bits always hold: numerator and
// denominator of its reduced value, or nothing when that does not fit.
std::optional<std::pair<std::int64_t, std::int64_t>> leseLang(const std::string& text, bool negativ) {
    std::uint64_t betrag = 0;
    std::uint64_t nenner = 1;
    bool komma = false;
    bool ueberlauf = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            ueberlauf = ueberlauf || __builtin_mul_overflow(betrag, 10u, &betrag) ||
                        __builtin_add_overflow(betrag, static_cast<unsigned>(c - '0'), &betrag) ||
                        (komma && __builtin_mul_overflow(nenner, 10u, &nenner));
        } else if (c == '.' || c == ',') {
            komma = true;
        }
    }

    std::optional<std::int64_t> z;
    std::optional<std::int64_t> n;
    if (!ueberlauf) {
        // Leading zeros made the text long; its value fits.
        kuerzeBetraege(betrag, nenner);
        z = mitVorzeichen(betrag, negativ);
        n = mitVorzeichen(nenner, false);
    } else {
        // More digits than 64 bits hold: the value may still fit once reduced.
        const auto exakt = leseGross(text);
        if (exakt) {
            Gross grosserBetrag = exakt->first;
            Gross grosserNenner = exakt->second;
            kuerzeBetraege(grosserBetrag, grosserNenner);
            z = alsInt64(negativ ? Gross(-grosserBetrag) : grosserBetrag);
            n = alsInt64(grosserNenner);
        }
    }
    if (!z || !n)
        return std::nullopt;
    return std::make_pair(*z, *n);
}

} // namespace

RationalNumber::RationalNumber() : zaehler_(0), nenner_(1), gekuerzt_(true), wertUngueltig_(false) {}

RationalNumber::RationalNumber(std::int32_t wert) : zaehler_(wert), nenner_(1), gekuerzt_(true), wertUngueltig_(false) {}

RationalNumber::RationalNumber(std::uint32_t wert)
    : zaehler_(static_cast<std::int64_t>(wert)), nenner_(1), gekuerzt_(true), wertUngueltig_(false) {}

RationalNumber::RationalNumber(std::int64_t wert) : zaehler_(wert), nenner_(1), gekuerzt_(true), wertUngueltig_(false) {}

RationalNumber::RationalNumber(std::int32_t zaehler, std::int32_t nenner)
    : zaehler_(zaehler), nenner_(nenner), gekuerzt_(false), wertUngueltig_(nenner == 0) {
    if (nenner_ < 0) {
        zaehler_ = -zaehler_;
        nenner_ = -nenner_;
    }
    kuerzen(false);
}

RationalNumber::RationalNumber(const std::string& text)
    : zaehler_(0), nenner_(1), gekuerzt_(false), wertUngueltig_(false) {
    // Up to 19 digits neither the digits (below 10^19) nor the denominator (at most 10^19) can
    // leave 64 bits, so the common short text is read without overflow checks; the unsigned
    // arithmetic of a longer one may wrap and is thrown away for the checked reading.
    std::uint64_t betrag = 0;
    unsigned ziffern = 0;
    unsigned nachkomma = 0;
    bool komma = false;
    bool negativ = false;
    for (const char c : text) {
        const unsigned ziffer = static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'};
        if (ziffer <= 9) {
            betrag = betrag * 10 + ziffer;
            ++ziffern;
            nachkomma += komma ? 1 : 0;
        } else if (c == '.' || c == ',') {
            komma = true;
        } else if (c == '-') {
            negativ = true;
        }
    }
    if (ziffern > kMaxKurzeZiffern) {
        const auto lang = leseLang(text, negativ);
        if (!lang) {
            wertUngueltig_ = true;
            return;
        }
        zaehler_ = lang->first;
        nenner_ = lang->second;
        gekuerzt_ = true;
        return;
    }
    std::uint64_t nenner = kZehnHoch[nachkomma];
    if (betrag != 0 && nachkomma > 0) {
        // The denominator is 2^k * 5^k, so the common divisor is made of the numerator's
        // factors 2 and 5, at most k of each: counting them reduces without a divisor search.
        const unsigned zweier = std::min(static_cast<unsigned>(__builtin_ctzll(betrag)), nachkomma);
        betrag >>= zweier;
        unsigned fuenfer = 0;
        while (fuenfer < nachkomma && betrag % 5 == 0) {
            betrag /= 5;
            ++fuenfer;
        }
        nenner = kFuenfHoch[nachkomma - fuenfer] << (nachkomma - zweier);
    }
    const std::optional<std::int64_t> z = mitVorzeichen(betrag, negativ);
    const std::optional<std::int64_t> n = mitVorzeichen(nenner, false);
    if (!z || !n) {
        wertUngueltig_ = true;
        return;
    }
    zaehler_ = *z;
    nenner_ = *n;
    gekuerzt_ = true;
}

std::uint64_t RationalNumber::ggt(std::int64_t a, std::int64_t b) {
    std::uint64_t u = betragVon(a);
    std::uint64_t v = betragVon(b);
    if (u == 0 || v == 0)
        return 0;
    // Stein's algorithm on the magnitudes, so that -2^63 needs no special case.
    const int gemeinsameZweier = __builtin_ctzll(u | v);
    u >>= __builtin_ctzll(u);
    do {
        v >>= __builtin_ctzll(v);
        if (u > v)
            std::swap(u, v);
        v -= u;
    } while (v != 0);
    return u << gemeinsameZweier;
}

void RationalNumber::kuerzen(bool erzwingen) {
    if ((gekuerzt_ && !erzwingen) || wertUngueltig_)
        return;
    if (nenner_ != 1) {
        const std::uint64_t g = ggt(zaehler_, nenner_);
        if (g > 1) {
            zaehler_ = teile(zaehler_, g);
            nenner_ = teile(nenner_, g);
        }
    }
    gekuerzt_ = true;
}

void RationalNumber::setze(std::int64_t zaehler, std::int64_t nenner) {
    zaehler_ = zaehler;
    nenner_ = nenner;
    kuerzen(true);
}

void RationalNumber::addiereMitVorzeichen(const RationalNumber& rechts, bool subtrahieren) {
    if (wertUngueltig_ || rechts.wertUngueltig_) {
        wertUngueltig_ = true;
        return;
    }
    std::int64_t z = 0;
    if (nenner_ == rechts.nenner_) {
        const bool ueberlauf = subtrahieren ? __builtin_sub_overflow(zaehler_, rechts.zaehler_, &z)
                                            : __builtin_add_overflow(zaehler_, rechts.zaehler_, &z);
        if (ueberlauf)
            wertUngueltig_ = true;
        else
            setze(z, nenner_);
        return;
    }
    // Both denominators are positive, so their divisor and the cofactors fit.
    const auto g = static_cast<std::int64_t>(ggt(nenner_, rechts.nenner_));
    const std::int64_t faktorLinks = rechts.nenner_ / g;
    const std::int64_t faktorRechts = nenner_ / g;
    std::int64_t n = 0;
    if (__builtin_mul_overflow(nenner_, faktorLinks, &n)) {
        wertUngueltig_ = true;
        return;
    }
    std::int64_t a = 0;
    std::int64_t b = 0;
    const bool schnell = !__builtin_mul_overflow(zaehler_, faktorLinks, &a) &&
                         !__builtin_mul_overflow(rechts.zaehler_, faktorRechts, &b) &&
                         !(subtrahieren ? __builtin_sub_overflow(a, b, &z) : __builtin_add_overflow(a, b, &z));
    if (schnell) {
        setze(z, n);
        return;
    }
    // An intermediate product overflowed; the exact sum may still fit.
    const Gross links = Gross(zaehler_) * faktorLinks;
    const Gross rechtsGross = Gross(rechts.zaehler_) * faktorRechts;
    const auto exakt = alsInt64(subtrahieren ? Gross(links - rechtsGross) : Gross(links + rechtsGross));
    if (!exakt)
        wertUngueltig_ = true;
    else
        setze(*exakt, n);
}

RationalNumber& RationalNumber::operator+=(const RationalNumber& rechts) {
    addiereMitVorzeichen(rechts, false);
    return *this;
}

RationalNumber& RationalNumber::operator-=(const RationalNumber& rechts) {
    addiereMitVorzeichen(rechts, true);
    return *this;
}

namespace {

// (a/b) * (c/d) for fractions in lowest terms, cancelled crosswise first so the
// products stay small. The result is then in lowest terms as well, so a 64-bit
// product that overflows lies outside the range: no wider step can help.
bool multipliziereGekuerzt(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d, std::int64_t& z,
                           std::int64_t& n) {
    if (const std::uint64_t g1 = RationalNumber::ggt(a, d); g1 > 1) {
        a = teile(a, g1);
        d = teile(d, g1);
    }
    if (const std::uint64_t g2 = RationalNumber::ggt(c, b); g2 > 1) {
        c = teile(c, g2);
        b = teile(b, g2);
    }
    return !__builtin_mul_overflow(a, c, &z) && !__builtin_mul_overflow(b, d, &n);
}

} // namespace

RationalNumber& RationalNumber::operator*=(const RationalNumber& rechts) {
    if (wertUngueltig_ || rechts.wertUngueltig_) {
        wertUngueltig_ = true;
        return *this;
    }
    const RationalNumber r(rechts);
    kuerzen(false);
    std::int64_t z = 0;
    std::int64_t n = 0;
    if (multipliziereGekuerzt(zaehler_, nenner_, r.zaehler_, r.nenner_, z, n))
        setze(z, n);
    else
        wertUngueltig_ = true;
    return *this;
}

RationalNumber& RationalNumber::operator/=(const RationalNumber& rechts) {
    if (wertUngueltig_ || rechts.wertUngueltig_ || rechts.zaehler_ == 0) {
        wertUngueltig_ = true;
        return *this;
    }
    const RationalNumber r(rechts);
    kuerzen(false);
    std::int64_t z = 0;
    std::int64_t n = 0;
    // Dividing multiplies by the reciprocal, whose sign may sit in the denominator.
    if (!multipliziereGekuerzt(zaehler_, nenner_, r.nenner_, r.zaehler_, z, n)) {
        wertUngueltig_ = true;
        return *this;
    }
    if (n < 0) {
        // The fraction is already in lowest terms here: -2^63 on either side has no positive counterpart.
        if (z == kMin || n == kMin) {
            wertUngueltig_ = true;
            return *this;
        }
        z = -z;
        n = -n;
    }
    setze(z, n);
    return *this;
}

RationalNumber RationalNumber::addiere(const RationalNumber& rechts) const {
    RationalNumber ergebnis(*this);
    ergebnis += rechts;
    return ergebnis;
}

RationalNumber RationalNumber::subtrahiere(const RationalNumber& rechts) const {
    RationalNumber ergebnis(*this);
    ergebnis -= rechts;
    return ergebnis;
}

RationalNumber RationalNumber::multipliziere(const RationalNumber& rechts) const {
    RationalNumber ergebnis(*this);
    ergebnis *= rechts;
    return ergebnis;
}

RationalNumber RationalNumber::dividiere(const RationalNumber& rechts) const {
    RationalNumber ergebnis(*this);
    ergebnis /= rechts;
    return ergebnis;
}

RationalNumber RationalNumber::betrag() const {
    RationalNumber ergebnis(*this);
    if (ergebnis.wertUngueltig_ || ergebnis.zaehler_ >= 0)
        return ergebnis;
    if (ergebnis.zaehler_ == kMin)
        ergebnis.wertUngueltig_ = true;
    else
        ergebnis.zaehler_ = -ergebnis.zaehler_;
    return ergebnis;
}

RationalNumber RationalNumber::negiere() const {
    RationalNumber ergebnis(*this);
    if (ergebnis.wertUngueltig_)
        return ergebnis;
    if (ergebnis.zaehler_ == kMin)
        ergebnis.wertUngueltig_ = true;
    else
        ergebnis.zaehler_ = -ergebnis.zaehler_;
    return ergebnis;
}

RationalNumber RationalNumber::kehrwert() const {
    RationalNumber ergebnis(*this);
    if (ergebnis.wertUngueltig_)
        return ergebnis;
    if (zaehler_ == 0 || zaehler_ == kMin) {
        ergebnis.wertUngueltig_ = true;
        return ergebnis;
    }
    ergebnis.zaehler_ = zaehler_ < 0 ? -nenner_ : nenner_;
    ergebnis.nenner_ = zaehler_ < 0 ? -zaehler_ : zaehler_;
    return ergebnis;
}

std::int64_t RationalNumber::getGanzzahl() const {
    if (wertUngueltig_ || nenner_ == 0)
        throw DivisionByZero("In Class RationalNumber. [Zaehler=" + std::to_string(zaehler_) +
                             ", Nenner=" + std::to_string(nenner_) + ", Gekuerzt=" + (gekuerzt_ ? "1" : "0") +
                             ", WertUngueltig=" + (wertUngueltig_ ? "1" : "0") + "]");
    return zaehler_ / nenner_;
}

RationalNumber RationalNumber::runde(int kommastellen, int modus) const {
    if (kommastellen < 0)
        throw std::runtime_error("Fehlerhafter Aufruf: die Methode RationalNumber::runde darf nicht mit einem "
                                 "negativen Wert fuer 'kommastellen' aufgerufen werden.");
    RationalNumber ergebnis(*this);
    if (wertUngueltig_ || nenner_ == 0)
        return ergebnis;
    const bool negativ = zaehler_ < 0;
    const std::uint64_t a = betragVon(zaehler_);
    const auto nenner = static_cast<std::uint64_t>(nenner_);

    if (kommastellen > kMaxExakteStellen) {
        // Beyond this many places a rounded value that fits into 64 bits can only be the
        // value itself: two different fractions with 64-bit denominators differ by more
        // than 10^-kommastellen. The value is kept exactly when its denominator divides
        // 10^kommastellen (only factors 2 and 5, true for every such denominator here);
        // anything else, zero with its power-of-ten denominator included, does not fit.
        std::uint64_t rest = nenner;
        while (rest % 2 == 0)
            rest /= 2;
        while (rest % 5 == 0)
            rest /= 5;
        if (a == 0 || rest != 1)
            ergebnis.wertUngueltig_ = true;
        return ergebnis;
    }

    std::optional<std::int64_t> z;
    std::optional<std::int64_t> n;
    std::uint64_t skaliert = 0;
    if (kommastellen <= 18 && !__builtin_mul_overflow(a, zehnHoch(kommastellen), &skaliert)) {
        std::uint64_t q = skaliert / nenner;
        std::uint64_t p = zehnHoch(kommastellen);
        // A remainder needs a denominator above 1, so q cannot be the largest value here.
        if (rundetWeg(skaliert % nenner, nenner, negativ, modus))
            ++q;
        kuerzeBetraege(q, p);
        z = mitVorzeichen(q, negativ);
        n = mitVorzeichen(p, false);
    } else {
        const Gross grossesP = boost::multiprecision::pow(Gross(10), static_cast<unsigned>(kommastellen));
        const Gross grossSkaliert = Gross(a) * grossesP;
        Gross q = grossSkaliert / nenner;
        Gross p = grossesP;
        if (rundetWeg(Gross(grossSkaliert % nenner), Gross(nenner), negativ, modus))
            ++q;
        kuerzeBetraege(q, p);
        z = alsInt64(negativ ? Gross(-q) : q);
        n = alsInt64(p);
    }
    if (!z || !n) {
        // The rounded value is exact but does not fit into 64 bits.
        ergebnis.wertUngueltig_ = true;
        return ergebnis;
    }
    ergebnis.zaehler_ = *z;
    ergebnis.nenner_ = *n;
    ergebnis.gekuerzt_ = true;
    return ergebnis;
}

std::string RationalNumber::toString(int kommastellen, int modus) const {
    if (kommastellen < 0)
        throw std::runtime_error("Fehlerhafter Aufruf: die Methode RationalNumber::toString darf nicht mit einem "
                                 "negativen Wert fuer 'kommastellen' aufgerufen werden.");
    // Beyond the places rounding computes, every further digit of a representable value is a
    // zero; a text of that many places would only cost memory (a byte per place).
    if (wertUngueltig_ || nenner_ == 0 || kommastellen > kMaxExakteStellen)
        return kUngueltig;
    const RationalNumber gerundet = runde(kommastellen, modus);
    if (gerundet.wertUngueltig_)
        return kUngueltig;
    const std::uint64_t a = betragVon(gerundet.zaehler_);
    const auto nenner = static_cast<std::uint64_t>(gerundet.nenner_);
    std::string text = gerundet.zaehler_ < 0 ? "-" : "";
    text += std::to_string(a / nenner);
    if (kommastellen == 0)
        return text;
    text += ',';
    if (nenner <= std::numeric_limits<std::uint64_t>::max() / 10) {
        std::uint64_t rest = a % nenner;
        for (int i = 0; i < kommastellen; ++i) {
            rest *= 10;
            text += static_cast<char>('0' + rest / nenner);
            rest %= nenner;
        }
        return text;
    }
    Gross rest = a % nenner;
    for (int i = 0; i < kommastellen; ++i) {
        rest *= 10;
        text += static_cast<char>('0' + static_cast<int>(rest / nenner));
        rest %= nenner;
    }
    return text;
}

std::string RationalNumber::toBruchString() const {
    if (wertUngueltig_ || nenner_ == 0)
        return kUngueltig;
    std::string text = std::to_string(zaehler_);
    if (nenner_ != 1)
        text += "/" + std::to_string(nenner_);
    return text;
}

bool RationalNumber::isKleiner(const RationalNumber& other) const {
    if (wertUngueltig_ || other.wertUngueltig_ || this == &other)
        return false;
    if (nenner_ == other.nenner_)
        return zaehler_ < other.zaehler_;
    // Denominators are positive: comparing the cross products compares the values.
    std::int64_t links = 0;
    std::int64_t rechts = 0;
    if (!__builtin_mul_overflow(zaehler_, other.nenner_, &links) &&
        !__builtin_mul_overflow(other.zaehler_, nenner_, &rechts))
        return links < rechts;
    return Gross(zaehler_) * other.nenner_ < Gross(other.zaehler_) * nenner_;
}

bool RationalNumber::isGroesser(const RationalNumber& other) const { return other.isKleiner(*this); }

bool RationalNumber::isGleich(const RationalNumber& other) const {
    if (wertUngueltig_ || other.wertUngueltig_)
        return false;
    // Equal cross products, as isKleiner compares them; a zero may keep any denominator, so
    // equal values need not have equal parts.
    if (nenner_ == other.nenner_)
        return zaehler_ == other.zaehler_;
    std::int64_t links = 0;
    std::int64_t rechts = 0;
    if (!__builtin_mul_overflow(zaehler_, other.nenner_, &links) &&
        !__builtin_mul_overflow(other.zaehler_, nenner_, &rechts))
        return links == rechts;
    return Gross(zaehler_) * other.nenner_ == Gross(other.zaehler_) * nenner_;
}

bool RationalNumber::isUngleich(const RationalNumber& other) const {
    if (wertUngueltig_ || other.wertUngueltig_)
        return false;
    return !isGleich(other);
}

bool RationalNumber::isKleinerGleich(const RationalNumber& other) const {
    if (wertUngueltig_ || other.wertUngueltig_)
        return false;
    return !isGroesser(other);
}

bool RationalNumber::isGroesserGleich(const RationalNumber& other) const {
    if (wertUngueltig_ || other.wertUngueltig_)
        return false;
    return !isKleiner(other);
}

} // namespace korvelrules_51_0
