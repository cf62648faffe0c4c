/*
 * Carries out exact rule arithmetic and keeps beside each number what is still open about it. A
 * value starts from a constant, from a field's text or as an unknown 0; each operation lets
 * RationalNumber compute the number and works out separately which way the true result could still
 * move. The binary operations hand both to verknuepft, which merges the erroneous and no-content
 * flags in one place, while addiereZu does the same work in place. Sums, products, quotients,
 * extremes and roundings hand an invalid operand on as the invalid number.
 */
#include "korvelrules/runtime/OXARationalNumber.h"

#include <typeinfo>

#include "korvelrules/formats/FormatDefinitionZahl.h"
#include "korvelrules/runtime/OXAString.h"

namespace korvelrules_51_0 {

const FormatDefinitionZahl* alsZahlFormat(const IFormatDefinition* format)
{
    // The null test has to come first: typeid of a dereferenced null pointer throws
    // std::bad_typeid.
    if (format == nullptr) {
        return nullptr;
    }
    // Only the exact dynamic type matches here; a class derived from FormatDefinitionZahl is left
    // to the dynamic_cast below.
    if (typeid(*format) == typeid(FormatDefinitionZahl)) {
        return static_cast<const FormatDefinitionZahl*>(format);
    }
    return dynamic_cast<const FormatDefinitionZahl*>(format);
}

OXARationalNumber::OXARationalNumber(const std::string& dezimalText)
    : zahl_(dezimalText), fehlerhaft_(false), kannGroesserSein_(false), kannKleinerSein_(false), ohneWert_(false)
{
}

OXARationalNumber::OXARationalNumber(std::int32_t wert, bool fehlerhaft, bool kannGroesserSein,
                                     bool kannKleinerSein, bool ohneWert)
    : zahl_(wert), fehlerhaft_(fehlerhaft), kannGroesserSein_(kannGroesserSein), kannKleinerSein_(kannKleinerSein),
      ohneWert_(ohneWert)
{
}

OXARationalNumber::OXARationalNumber(const OXAString& text, const IFormatDefinition* format)
    : zahl_(), fehlerhaft_(false), kannGroesserSein_(false), kannKleinerSein_(false), ohneWert_(!text.hasWert())
{
    if (!text.isFehlerhaft() && !text.isUnbekannt()) {
        zahl_ = RationalNumber(text.getText());
        return;
    }
    fehlerhaft_ = text.isFehlerhaft();
    kannGroesserSein_ = text.isUnbekannt();
    kannKleinerSein_ = text.isUnbekannt();
    // Without a number format nothing rules out a negative value, so the smaller flag then stays
    // as set above.
    if (text.isUnbekannt()) {
        if (const FormatDefinitionZahl* zahlFormat = alsZahlFormat(format)) {
            kannKleinerSein_ = zahlFormat->isNegativErlaubt();
        }
    }
}

OXARationalNumber OXARationalNumber::unbekannteZahl(const IFormatDefinition* format)
{
    const FormatDefinitionZahl* zahlFormat = alsZahlFormat(format);
    // Has to stay in step with the text constructor, where a missing number format also leaves
    // negative values possible.
    return OXARationalNumber(RationalNumber(), false, true, zahlFormat == nullptr || zahlFormat->isNegativErlaubt(),
                             true);
}

OXARationalNumber::~OXARationalNumber() = default;

bool OXARationalNumber::isNegativ() const
{
    return zahl_.isKleiner(null());
}

bool OXARationalNumber::isPositiv() const
{
    return zahl_.isGroesser(null());
}

namespace {
// Whether the true product a * b may be larger / smaller than the product of the numbers.
bool produktKannWachsen(const OXARationalNumber& a, const OXARationalNumber& b)
{
    // The first two terms cover both factors moving at once, which matters when both are 0 and
    // have no sign. Otherwise the sign of one factor decides which way the other pushes: 2 that
    // may be larger times -3 cannot grow, only shrink (3 gives -9). A certain 0 times an unknown
    // number meets no term and stays certain.
    return (a.isKannGroesserSein() && b.isKannGroesserSein()) || (a.isKannKleinerSein() && b.isKannKleinerSein()) ||
           (b.isPositiv() && a.isKannGroesserSein()) || (b.isNegativ() && a.isKannKleinerSein()) ||
           (a.isPositiv() && b.isKannGroesserSein()) || (a.isNegativ() && b.isKannKleinerSein());
}

bool produktKannSchrumpfen(const OXARationalNumber& a, const OXARationalNumber& b)
{
    return (a.isKannGroesserSein() && b.isKannKleinerSein()) || (a.isKannKleinerSein() && b.isKannGroesserSein()) ||
           (b.isPositiv() && a.isKannKleinerSein()) || (b.isNegativ() && a.isKannGroesserSein()) ||
           (a.isPositiv() && b.isKannKleinerSein()) || (a.isNegativ() && b.isKannGroesserSein());
}

OXARationalNumber verknuepft(const RationalNumber& zahl, const OXARationalNumber& a, const OXARationalNumber& b,
                             bool kannGroesserSein, bool kannKleinerSein)
{
    // One operand with content is enough: an empty field added to 5 gives a result with content.
    return OXARationalNumber(zahl, a.isFehlerhaft() || b.isFehlerhaft(), kannGroesserSein, kannKleinerSein,
                             a.isOhneWert() && b.isOhneWert());
}
} // namespace

OXARationalNumber OXARationalNumber::addiere(const OXARationalNumber& b) const
{
    if (isUngueltig() || b.isUngueltig()) {
        return ungueltigeZahl();
    }
    return verknuepft(zahl_.addiere(b.zahl_), *this, b, kannGroesserSein_ || b.kannGroesserSein_,
                      kannKleinerSein_ || b.kannKleinerSein_);
}

void OXARationalNumber::addiereZu(const OXARationalNumber& b)
{
    if (isUngueltig() || b.isUngueltig()) {
        *this = ungueltigeZahl();
        return;
    }
    // The flags must follow the same rules as in addiere, so a change to one method belongs in the
    // other too.
    zahl_ += b.zahl_;
    fehlerhaft_ = fehlerhaft_ || b.fehlerhaft_;
    kannGroesserSein_ = kannGroesserSein_ || b.kannGroesserSein_;
    kannKleinerSein_ = kannKleinerSein_ || b.kannKleinerSein_;
    ohneWert_ = ohneWert_ && b.ohneWert_;
}

OXARationalNumber OXARationalNumber::subtrahiere(const OXARationalNumber& b) const
{
    if (isUngueltig() || b.isUngueltig()) {
        return ungueltigeZahl();
    }
    // A larger subtrahend makes the difference smaller, so b's directions change sides: 10 - 4
    // with a 4 that may be larger gives 6 that may be smaller.
    return verknuepft(zahl_.subtrahiere(b.zahl_), *this, b, kannGroesserSein_ || b.kannKleinerSein_,
                      kannKleinerSein_ || b.kannGroesserSein_);
}

OXARationalNumber OXARationalNumber::multipliziere(const OXARationalNumber& b) const
{
    if (isUngueltig() || b.isUngueltig()) {
        return ungueltigeZahl();
    }
    return verknuepft(zahl_.multipliziere(b.zahl_), *this, b, produktKannWachsen(*this, b),
                      produktKannSchrumpfen(*this, b));
}

OXARationalNumber OXARationalNumber::dividiere(const OXARationalNumber& b) const
{
    // The zero test looks at the number alone, so an unknown divisor held as 0 gives the invalid
    // number as well.
    if (isUngueltig() || b.isUngueltig() || b.zahl_.isGleich(null())) {
        return ungueltigeZahl();
    }
    // The reciprocal brings its directions already turned: 6 / 2 with a 2 that may be larger
    // becomes 6 times a 1/2 that may be smaller, so the 3 may be smaller.
    const OXARationalNumber r = b.kehrwert();
    return verknuepft(zahl_.multipliziere(r.zahl_), *this, b, produktKannWachsen(*this, r),
                      produktKannSchrumpfen(*this, r));
}

OXARationalNumber OXARationalNumber::maximum(const OXARationalNumber& b) const
{
    if (isUngueltig() || b.isUngueltig()) {
        return ungueltigeZahl();
    }
    // Growth of either operand can raise the maximum, but only the chosen one can lower it: 5 that
    // may be smaller against 3 that may be larger gives 5 with both directions.
    const OXARationalNumber& gewaehlt = zahl_.isGroesser(b.zahl_) ? *this : b;
    return verknuepft(gewaehlt.zahl_, *this, b, kannGroesserSein_ || b.kannGroesserSein_,
                      gewaehlt.kannKleinerSein_);
}

OXARationalNumber OXARationalNumber::minimum(const OXARationalNumber& b) const
{
    if (isUngueltig() || b.isUngueltig()) {
        return ungueltigeZahl();
    }
    // The mirror image: 5 that may be smaller against a certain 3 gives 3 that may be smaller,
    // since the 5 could drop below it.
    const OXARationalNumber& gewaehlt = zahl_.isKleiner(b.zahl_) ? *this : b;
    return verknuepft(gewaehlt.zahl_, *this, b, gewaehlt.kannGroesserSein_,
                      kannKleinerSein_ || b.kannKleinerSein_);
}

OXARationalNumber OXARationalNumber::betrag() const
{
    if (isUngueltig()) {
        return ungueltigeZahl();
    }
    // Any move can lead further from 0, while only a move towards 0 lowers the absolute value: -4
    // that may be larger gives 4 with both directions, -4 that may be smaller gives 4 that may
    // only be larger.
    return OXARationalNumber(zahl_.betrag(), fehlerhaft_, kannGroesserSein_ || kannKleinerSein_,
                             (isPositiv() && kannKleinerSein_) || (isNegativ() && kannGroesserSein_), ohneWert_);
}

OXARationalNumber OXARationalNumber::kehrwert() const
{
    // The reciprocal falls as the number rises, so the directions swap. A move that could cross 0
    // sets the other one too: 2 that may be smaller gives 1/2 that may be larger, or smaller once
    // the number turns negative.
    return OXARationalNumber(zahl_.kehrwert(), fehlerhaft_, kannKleinerSein_ || (isNegativ() && kannGroesserSein_),
                             kannGroesserSein_ || (isPositiv() && kannKleinerSein_), ohneWert_);
}

OXARationalNumber OXARationalNumber::gerundet(int kommastellen, int modus) const
{
    if (isUngueltig()) {
        return ungueltigeZahl();
    }
    return OXARationalNumber(zahl_.runde(kommastellen, modus), fehlerhaft_, kannGroesserSein_, kannKleinerSein_,
                             false);
}

OXARationalNumber OXARationalNumber::runde(int kommastellen) const
{
    return gerundet(kommastellen, RationalNumber::kRundeKaufmaennisch);
}

OXARationalNumber OXARationalNumber::rundeAuf(int kommastellen) const
{
    return gerundet(kommastellen, RationalNumber::kRundeAufwaerts);
}

OXARationalNumber OXARationalNumber::rundeAb(int kommastellen) const
{
    return gerundet(kommastellen, RationalNumber::kRundeAbwaerts);
}

const RationalNumber& OXARationalNumber::null()
{
    // A function-local static is built on the first call, so it is ready even while other static
    // objects are being initialised.
    static const RationalNumber wert;
    return wert;
}

const OXARationalNumber& OXARationalNumber::fehlerhafteNull()
{
    static const OXARationalNumber wert(0, true, false, false, false);
    return wert;
}

const OXARationalNumber& OXARationalNumber::unbekannteLeereNull()
{
    static const OXARationalNumber wert(0, false, true, true, true);
    return wert;
}

const OXARationalNumber& OXARationalNumber::ungueltigeZahl()
{
    static const OXARationalNumber wert(RationalNumber(0, 0), false, false, false, false);
    return wert;
}

} // namespace korvelrules_51_0
