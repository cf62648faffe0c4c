/*
 * Reduces a run of numbers, dates or texts to one result: a sum, an extreme, the first value or a
 * count of distinct values. Values come in through add and absent occurrences through
 * markiereFehlend; getErgebnis then turns the gathered state into a value with its uncertainty
 * flags. For numbers and for the extremes of dates, a shared base keeps that state and leaves the
 * joining step to subclasses through verknuepfe or waehle. Reading the result does not change the
 * state, and nothing resets it.
 */
#include "korvelrules/runtime/Combiner.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "korvelrules/formats/FormatDefinitionZahl.h"

namespace korvelrules_51_0 {

// The header declares these instantiations extern, so other sources rely on the definitions
// emitted here; a new pair needs a line in both places.
template class Combiner<OXARationalNumber, OXARationalNumber>;
template class Combiner<OXADate, OXADate>;
template class Combiner<OXAString, OXAString>;
template class Combiner<OXADate, OXARationalNumber>;
template class Combiner<OXAString, OXARationalNumber>;

// ---- numbers ---------------------------------------------------------------------

NumberCombiner::NumberCombiner()
    : fehlend_(false), kannKleinerWerden_(false), nochKeinWert_(true), aktuell_(0, false, false, false, false)
{
}

NumberCombiner::~NumberCombiner() = default;

// This is not what the fold starts from: aktuell_ begins as an unflagged 0.
OXARationalNumber NumberCombiner::getStartwert() const
{
    return OXARationalNumber::fehlerhafteNull();
}

OXARationalNumber NumberCombiner::getErgebnis(bool unsicher) const
{
    if (unsicher) {
        return OXARationalNumber(aktuell_.getZahl(), false, true, true, false);
    }
    // With no value folded yet, the result may move either way. Otherwise the subclass decides: a
    // sum of 5 and 7 with one occurrence missing from a field without negative values gives 12,
    // possibly larger but not smaller.
    if (fehlend_) {
        return OXARationalNumber(aktuell_.getZahl(), false, nochKeinWert_ || kannFehlendesVergroessern(),
                                 kannKleinerWerden_ || nochKeinWert_, false);
    }
    return aktuell_;
}

void NumberCombiner::add(const OXARationalNumber& wert, const IFormatDefinition* format, bool fehlendeNullen)
{
    // The flags first: most values carry none, and then the comparison with zero is spared.
    // A valid number equals zero exactly when its numerator is 0 (the denominator is never 0).
    if (fehlendeNullen && (wert.isFehlerhaft() || wert.isKannGroesserSein() || wert.isKannKleinerSein()) &&
        !wert.isUngueltig() && wert.getZahl().getZaehler() == 0) {
        markiereFehlend(format);
        return;
    }
    verknuepfe(wert);
    // Cleared only after verknuepfe, which reads it to recognise the first value. Cleared earlier,
    // the initial 0 would enter the comparison, and a maximum over -3 alone would be taken against
    // 0.
    nochKeinWert_ = false;
}

void NumberCombiner::markiereFehlend(const IFormatDefinition* format)
{
    // Set before pruefeFormat is called, because FirstValueCombinerNumber reads fehlend_ there.
    // Once kannKleinerWerden_ is true it stays true, whatever formats follow.
    fehlend_ = true;
    if (!kannKleinerWerden_) {
        kannKleinerWerden_ = pruefeFormat(format);
    }
}

NumberCombiner::SummeCombiner::~SummeCombiner() = default;

void NumberCombiner::SummeCombiner::verknuepfe(const OXARationalNumber& wert)
{
    aktuell_.addiereZu(wert);
}

bool NumberCombiner::SummeCombiner::pruefeFormat(const IFormatDefinition* format) const
{
    // A missing amount can lower the sum only if it may be negative; without a number format to
    // ask, that is assumed possible.
    if (const FormatDefinitionZahl* zahl = alsZahlFormat(format)) {
        return zahl->isNegativErlaubt();
    }
    return true;
}

NumberCombiner::MaxWertCombiner::~MaxWertCombiner() = default;

void NumberCombiner::MaxWertCombiner::verknuepfe(const OXARationalNumber& wert)
{
    aktuell_ = nochKeinWert_ ? wert : aktuell_.maximum(wert);
}

NumberCombiner::MinWertCombiner::~MinWertCombiner() = default;

void NumberCombiner::MinWertCombiner::verknuepfe(const OXARationalNumber& wert)
{
    aktuell_ = nochKeinWert_ ? wert : aktuell_.minimum(wert);
}

NumberCombiner::FirstValueCombinerNumber::~FirstValueCombinerNumber() = default;

void NumberCombiner::FirstValueCombinerNumber::verknuepfe(const OXARationalNumber& wert)
{
    // Flagged zeros that add treats as missing do not get here, so with fehlendeNullen a flagged 0
    // followed by 4 yields 4.
    if (nochKeinWert_) {
        aktuell_ = wert;
    }
}

// ---- dates -----------------------------------------------------------------------

DateCombiner::DateCombiner() : aktuell_(OXADate::leeresDatum()), fehlend_(false) {}

DateCombiner::~DateCombiner() = default;

OXADate DateCombiner::getStartwert() const
{
    return OXADate::fehlerhaftesDatum();
}

OXADate DateCombiner::getErgebnis(bool unsicher) const
{
    return unsicher || fehlend_ ? aktuell_.alsUnbekannt() : aktuell_;
}

void DateCombiner::add(const OXADate& wert, const IFormatDefinition*, bool)
{
    // No first-value flag is kept here, so the first value is compared with the empty date set by
    // the constructor.
    aktuell_ = waehle(wert);
}

void DateCombiner::markiereFehlend(const IFormatDefinition*)
{
    fehlend_ = true;
}

DateCombiner::MaxValueCombiner::~MaxValueCombiner() = default;

DateCombiner::MinValueCombiner::~MinValueCombiner() = default;

FirstValueCombinerDate::FirstValueCombinerDate()
    : zeitpunkt_(boost::posix_time::not_a_date_time), unbekannt_(false), fehlerhaft_(false), fehlend_(false)
{
}

FirstValueCombinerDate::~FirstValueCombinerDate() = default;

OXADate FirstValueCombinerDate::getStartwert() const
{
    return OXADate::fehlerhaftesDatum();
}

OXADate FirstValueCombinerDate::getErgebnis(bool unsicher) const
{
    // An erroneous value met up to the first date outweighs the date itself. A missing occurrence
    // makes the result unknown only while no date was found.
    if (fehlerhaft_) {
        return OXADate::fehlerhaftesDatum();
    }
    const bool ohneDatum = zeitpunkt_.is_not_a_date_time();
    return OXADate(zeitpunkt_, unbekannt_ || unsicher || (ohneDatum && fehlend_), false);
}

void FirstValueCombinerDate::add(const OXADate& wert, const IFormatDefinition*, bool)
{
    // Once a date is held, later values are ignored along with their flags. Flags of values before
    // it still count: an unknown value without a date, then 1 May, gives 1 May marked unknown.
    if (!zeitpunkt_.is_not_a_date_time()) {
        return;
    }
    unbekannt_ = unbekannt_ || wert.isUnbekannt();
    fehlerhaft_ = fehlerhaft_ || wert.isFehlerhaft();
    if (wert.hasWert()) {
        zeitpunkt_ = wert.getZeitpunkt();
    }
}

void FirstValueCombinerDate::markiereFehlend(const IFormatDefinition*)
{
    fehlend_ = true;
}

// ---- texts -----------------------------------------------------------------------

FirstValueCombinerString::FirstValueCombinerString() : aktuell_(OXAString::unbekannterText()), erster_(true) {}

FirstValueCombinerString::~FirstValueCombinerString() = default;

OXAString FirstValueCombinerString::getStartwert() const
{
    return OXAString::fehlerhafterText();
}

OXAString FirstValueCombinerString::getErgebnis(bool) const
{
    return aktuell_;
}

void FirstValueCombinerString::add(const OXAString& wert, const IFormatDefinition*, bool)
{
    // Texts without content are passed over and leave erster_ set, so the unknown text from the
    // constructor remains the result until one with content arrives.
    if (erster_ && wert.hasWert()) {
        aktuell_ = wert;
        erster_ = false;
    }
}

void FirstValueCombinerString::markiereFehlend(const IFormatDefinition*) {}

// ---- counting different values ----------------------------------------------------

bool ZahlOrdnung::operator()(const OXARationalNumber& a, const OXARationalNumber& b) const
{
    // Invalid numbers are settled first so that isKleiner sees only valid ones. Two invalid
    // numbers yield false in both directions, which std::set takes as equal; it needs such a
    // strict order to work.
    if (a.isUngueltig() || b.isUngueltig()) {
        return a.isUngueltig() && !b.isUngueltig();
    }
    return a.isKleiner(b);
}

template <typename T>
NumberOfDifferentValuesCombiner<T>::~NumberOfDifferentValuesCombiner() = default;

template <typename T>
OXARationalNumber NumberOfDifferentValuesCombiner<T>::getErgebnis(bool unsicher) const
{
    bool fehlerhaft = false;
    bool unbekannt = false;
    // A missing value can only add to the count, while an unknown one makes it uncertain both
    // ways. Values 5, 5, 7 and one without content give 2, possibly larger. Among equal values the
    // set keeps the first, so only that one's flags are seen here.
    for (const T& wert : werte_) {
        fehlerhaft = fehlerhaft || wert.isFehlerhaft();
        unbekannt = unbekannt || wert.isUnbekannt();
    }
    return OXARationalNumber(RationalNumber(static_cast<std::int64_t>(werte_.size())), fehlerhaft,
                             unsicher || fehlend_ || unbekannt, unsicher || unbekannt, false);
}

template <typename T>
void NumberOfDifferentValuesCombiner<T>::add(const T& wert, const IFormatDefinition*, bool)
{
    if (wert.hasWert()) {
        werte_.insert(wert);
    } else {
        fehlend_ = true;
    }
}

// These must follow the member definitions above, which exist only in this source; counting
// another type needs its own line here and in the header.
template class NumberOfDifferentValuesCombiner<OXADate>;
template class NumberOfDifferentValuesCombiner<OXARationalNumber>;
template class NumberOfDifferentValuesCombiner<OXAString>;

} // namespace korvelrules_51_0
