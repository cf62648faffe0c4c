#pragma once
// An exact number as a rule value. An unknown input is held as a number with a
// direction of doubt: an empty amount that may not be negative is 0 that may be larger.
// The four flags travel through the arithmetic, so a rule can tell a result that holds
// for certain from one that holds only for the values at hand.

#include <cstdint>
#include <string>

#include "korvelrules/engine/RationalNumber.h"
#include "korvelrules/runtime/OXAValue.h"

namespace korvelrules_51_0 {

class FormatDefinitionZahl;
class IFormatDefinition;
class OXAString;

// dynamic_cast<const FormatDefinitionZahl*>(format), with the exact type tried first: the
// generic cast walks the type's bases, and the rules ask for every unknown number read.
const FormatDefinitionZahl* alsZahlFormat(const IFormatDefinition* format);

class OXARationalNumber : public OXAValue {
public:
    // A rule constant such as "0.19": the parsed number, no flag.
    explicit OXARationalNumber(const std::string& dezimalText);
    OXARationalNumber(std::int32_t wert, bool fehlerhaft, bool kannGroesserSein, bool kannKleinerSein,
                      bool ohneWert);
    // Inline: every step of the rule arithmetic makes one.
    OXARationalNumber(const RationalNumber& zahl, bool fehlerhaft, bool kannGroesserSein, bool kannKleinerSein,
                      bool ohneWert)
        : zahl_(zahl), fehlerhaft_(fehlerhaft), kannGroesserSein_(kannGroesserSein), kannKleinerSein_(kannKleinerSein),
          ohneWert_(ohneWert)
    {
    }
    // A field's text read as a number. An unknown text is 0 that may be larger and, unless
    // the field's number format forbids negative values, smaller. The format may be null.
    OXARationalNumber(const OXAString& text, const IFormatDefinition* format);
    // What that constructor makes of the unknown empty text, without the text.
    static OXARationalNumber unbekannteZahl(const IFormatDefinition* format);
    OXARationalNumber(const OXARationalNumber&) = default;
    OXARationalNumber& operator=(const OXARationalNumber&) = default;
    ~OXARationalNumber() override;

    bool isFehlerhaft() const override { return fehlerhaft_; }
    bool isUnbekannt() const override { return kannGroesserSein_ || kannKleinerSein_; }
    bool hasWert() const override { return !ohneWert_; }

    const RationalNumber& getZahl() const { return zahl_; }
    bool isUngueltig() const { return zahl_.isUngueltig(); }
    bool isKannGroesserSein() const { return kannGroesserSein_; }
    bool isKannKleinerSein() const { return kannKleinerSein_; }
    bool isOhneWert() const { return ohneWert_; }
    // Either direction flag.
    bool hatRichtung() const { return kannGroesserSein_ || kannKleinerSein_; }

    // Each returns a new value: an invalid operand gives the invalid number; otherwise
    // erroneous when either is, without content when both are, and the directions of doubt
    // as the operation moves them.
    OXARationalNumber addiere(const OXARationalNumber& other) const;
    // *this = addiere(other), without the intermediate values.
    void addiereZu(const OXARationalNumber& other);
    OXARationalNumber subtrahiere(const OXARationalNumber& other) const;
    OXARationalNumber multipliziere(const OXARationalNumber& other) const;
    // A divisor equal to 0 gives the invalid number.
    OXARationalNumber dividiere(const OXARationalNumber& other) const;
    // The larger (other on a tie) / the smaller (other on a tie).
    OXARationalNumber maximum(const OXARationalNumber& other) const;
    OXARationalNumber minimum(const OXARationalNumber& other) const;
    OXARationalNumber betrag() const;
    OXARationalNumber kehrwert() const;
    // Half away from zero, toward plus infinity, toward minus infinity; always with content.
    OXARationalNumber runde(int kommastellen) const;
    OXARationalNumber rundeAuf(int kommastellen) const;
    OXARationalNumber rundeAb(int kommastellen) const;
    // The integer part; throws DivisionByZero for an invalid number.
    std::int64_t getGanzzahl() const { return zahl_.getGanzzahl(); }

    // Plain comparisons of the numbers alone (flags ignored); false when either is invalid.
    bool isGleich(const OXARationalNumber& other) const { return zahl_.isGleich(other.zahl_); }
    bool isUngleich(const OXARationalNumber& other) const { return zahl_.isUngleich(other.zahl_); }
    bool isKleiner(const OXARationalNumber& other) const { return zahl_.isKleiner(other.zahl_); }
    bool isKleinerGleich(const OXARationalNumber& other) const { return zahl_.isKleinerGleich(other.zahl_); }
    bool isGroesser(const OXARationalNumber& other) const { return zahl_.isGroesser(other.zahl_); }
    bool isGroesserGleich(const OXARationalNumber& other) const { return zahl_.isGroesserGleich(other.zahl_); }
    bool isNegativ() const;
    bool isPositiv() const;

    // The constants the rule operations hand out.
    static const RationalNumber& null();
    // 0, erroneous.
    static const OXARationalNumber& fehlerhafteNull();
    // 0, may be larger, may be smaller, without content.
    static const OXARationalNumber& unbekannteLeereNull();
    // 0/0, no flag.
    static const OXARationalNumber& ungueltigeZahl();

private:
    OXARationalNumber gerundet(int kommastellen, int modus) const;

    RationalNumber zahl_;
    bool fehlerhaft_;
    bool kannGroesserSein_;
    bool kannKleinerSein_;
    bool ohneWert_;
};

} // namespace korvelrules_51_0
