#pragma once
// The exact number type of the rules: a fraction of two signed 64-bit integers. Sums of
// money amounts, percentages and quotients are never rounded behind the caller's back,
// and arithmetic that would leave the 64-bit range marks the result invalid instead of
// wrapping. Computation stays in 64 bits and falls back to arbitrary precision only
// where a 64-bit step would overflow; both give the same results.

#include <cstdint>
#include <string>

namespace korvelrules_51_0 {

class RationalNumber {
public:
    // Rounding modes of runde and toString; every other value rounds half away from zero.
    static constexpr int kRundeKaufmaennisch = 0;
    static constexpr int kRundeAufwaerts = 1;
    static constexpr int kRundeAbwaerts = 2;

    // 0/1.
    RationalNumber();
    RationalNumber(std::int32_t wert);
    RationalNumber(std::uint32_t wert);
    RationalNumber(std::int64_t wert);
    // A negative denominator moves its sign to the numerator; denominator 0 makes the number invalid.
    RationalNumber(std::int32_t zaehler, std::int32_t nenner);
    // Decimal text with '.' or ',' as decimal mark (the first mark starts the fraction);
    // a '-' anywhere makes the value negative; every other character is skipped. A value
    // that does not fit into 64 bits after reduction gives the invalid number.
    explicit RationalNumber(const std::string& text);
    // Inline: rule values copy numbers at every step. Every valid number is kept reduced,
    // so the reduction of a copy is a test that does not fire.
    RationalNumber(const RationalNumber& other)
        : zaehler_(other.zaehler_), nenner_(other.nenner_), gekuerzt_(other.gekuerzt_),
          wertUngueltig_(other.wertUngueltig_)
    {
        if (!gekuerzt_) {
            kuerzen(false);
        }
    }
    RationalNumber& operator=(const RationalNumber& other)
    {
        if (this == &other) {
            return *this;
        }
        zaehler_ = other.zaehler_;
        nenner_ = other.nenner_;
        gekuerzt_ = other.gekuerzt_;
        wertUngueltig_ = other.wertUngueltig_;
        if (!gekuerzt_) {
            kuerzen(false);
        }
        return *this;
    }

    // In-place arithmetic: changes this number and returns it. An invalid operand, a zero
    // divisor or a result outside the 64-bit range makes this number invalid.
    RationalNumber& operator+=(const RationalNumber& rechts);
    RationalNumber& operator-=(const RationalNumber& rechts);
    RationalNumber& operator*=(const RationalNumber& rechts);
    RationalNumber& operator/=(const RationalNumber& rechts);

    // Value forms: this number stays unchanged.
    RationalNumber addiere(const RationalNumber& rechts) const;
    RationalNumber subtrahiere(const RationalNumber& rechts) const;
    RationalNumber multipliziere(const RationalNumber& rechts) const;
    RationalNumber dividiere(const RationalNumber& rechts) const;

    // Absolute value and negation; the value -2^63 has neither and gives the invalid number.
    RationalNumber betrag() const;
    RationalNumber negiere() const;
    // Numerator and denominator swapped, the sign kept in the numerator; 0 gives the invalid number.
    RationalNumber kehrwert() const;
    // Truncated toward zero; throws DivisionByZero for an invalid number.
    std::int64_t getGanzzahl() const;

    // Rounded to kommastellen decimal places; throws std::runtime_error for negative places.
    RationalNumber runde(int kommastellen, int modus) const;
    // Decimal text with ',' and exactly kommastellen places, or "Ungueltiger Wert" (also for more
    // than 64 places); throws std::runtime_error for negative places.
    std::string toString(int kommastellen, int modus) const;
    // "Zaehler/Nenner" ("/Nenner" left out when it is 1), or "Ungueltiger Wert".
    std::string toBruchString() const;

    bool isUngueltig() const { return wertUngueltig_; }
    void setUngueltig() { wertUngueltig_ = true; }

    // All six are false when either operand is invalid.
    bool isKleiner(const RationalNumber& other) const;
    bool isGroesser(const RationalNumber& other) const;
    bool isGleich(const RationalNumber& other) const;
    bool isUngleich(const RationalNumber& other) const;
    bool isKleinerGleich(const RationalNumber& other) const;
    bool isGroesserGleich(const RationalNumber& other) const;

    std::int64_t getZaehler() const { return zaehler_; }
    std::int64_t getNenner() const { return nenner_; }
    bool isGekuerzt() const { return gekuerzt_; }

    // Greatest common divisor of the magnitudes; 0 when either value is 0.
    static std::uint64_t ggt(std::int64_t a, std::int64_t b);

private:
    void kuerzen(bool erzwingen);
    void addiereMitVorzeichen(const RationalNumber& rechts, bool subtrahieren);
    // Takes zaehler/nenner (nenner > 0) and reduces.
    void setze(std::int64_t zaehler, std::int64_t nenner);

    std::int64_t zaehler_;
    std::int64_t nenner_;
    bool gekuerzt_;
    bool wertUngueltig_;
};

} // namespace korvelrules_51_0
