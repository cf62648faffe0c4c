/*
 * Reads, completes and orders dates whose parts may be absent from the pattern or written as
 * zeros. The text and its pattern form a pair: appending a part changes both, so a part's place in
 * the pattern still finds it in the text. The part setters rewrite only the text. For a check the
 * pair can be aligned and completed, its zeros filled with provisional digits and later put back,
 * while the parsing and ordering methods are const and leave the object as it was.
 */
#include "korvelrules/formats/TeilbekanntesDatum.h"

#include "korvelrules/engine/TextFunctions.h"
#include "korvelrules/formats/DatumsMuster.h"

#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace korvelrules_51_0 {

// The constructor is constexpr, so these constants are ready before dynamic initialisation runs. A
// part must equal its zero text exactly to count as unknown: a day "0" does not.
const DatumsBestandteil DatumsBestandteil::JAHR('y', "0000");
const DatumsBestandteil DatumsBestandteil::MONAT('M', "00");
const DatumsBestandteil DatumsBestandteil::TAG('d', "00");
const DatumsBestandteil DatumsBestandteil::STUNDE('H', "00");

// The value selects the month text, 0 for "01" and 1 for "12"; a last day of the month is computed
// only for ENDE.
const DatumGrenze DatumGrenze::ANFANG(0);
const DatumGrenze DatumGrenze::ENDE(1);

namespace {

// Piece index of the text split at every sep (empty pieces count): its start and
// length; false when the text has fewer pieces. Spares splitting into a list.
bool stueckAn(const std::string& text, char sep, std::size_t index, std::size_t& anfang, std::size_t& laenge)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t pos = text.find(sep, start);
        if (pos == std::string::npos) {
            return false;
        }
        start = pos + 1;
    }
    // The last piece has no separator behind it and runs to the end of the text: index 2 of
    // "00.05.2023" gives start 6 and length 4.
    const std::size_t ende = text.find(sep, start);
    anfang = start;
    laenge = (ende == std::string::npos ? text.size() : ende) - start;
    return true;
}

std::string zweistellig(int wert)
{
    return (wert < 10 ? "0" : "") + std::to_string(wert);
}

} // namespace

// "dd.MM.yyyy" gives "."; "yyyyMMdd" gives an empty text, on which the part methods switch to
// fixed positions.
std::string dateSeparatorOf(const std::string& muster)
{
    for (char c : muster) {
        if (c != 'M' && c != 'd' && c != 'y') {
            return std::string(1, c);
        }
    }
    return std::string();
}

TeilbekanntesDatum::TeilbekanntesDatum(std::string wert, std::string muster)
    : wert_(std::move(wert)), muster_(std::move(muster))
{
}

// Counts pieces of the pattern, not of the value: MONAT in "dd.MM.yyyy" is piece 1. The separator
// must not be empty, because its first character is read unchecked.
int TeilbekanntesDatum::pieceIndex(const DatumsBestandteil& part, const std::string& sep) const
{
    const std::string_view muster(muster_);
    std::size_t start = 0;
    for (int i = 0;; ++i) {
        const std::size_t ende = muster.find(sep.front(), start);
        if (muster.substr(start, ende == std::string_view::npos ? std::string_view::npos : ende - start)
                .find(part.getBuchstabe())
            != std::string_view::npos) {
            return i;
        }
        if (ende == std::string_view::npos) {
            break;
        }
        start = ende + 1;
    }
    throw std::runtime_error("Illegales TeilbekanntesDatum " + muster_ + ", " + sep);
}

std::string TeilbekanntesDatum::getDatePart(const DatumsBestandteil& part) const
{
    // A letter the pattern lacks is answered here, because pieceIndex would throw for it.
    if (!part.isIn(muster_)) {
        return std::string();
    }
    const std::string sep = separator();
    if (!sep.empty()) {
        const std::size_t index = static_cast<std::size_t>(pieceIndex(part, sep));
        std::size_t anfang = 0;
        std::size_t laenge = 0;
        return stueckAn(wert_, sep.front(), index, anfang, laenge) ? wert_.substr(anfang, laenge) : std::string();
    }
    // Without a separator the letter's first and last place in the pattern bound the part: in
    // "yyyyMMdd" the day takes positions 6 and 7, so "20230500" gives "00".
    const std::size_t erste = muster_.find(part.getBuchstabe());
    const std::size_t letzte = muster_.rfind(part.getBuchstabe());
    if (erste >= wert_.size()) {
        return std::string();
    }
    return wert_.substr(erste, letzte - erste + 1);
}

// Returns true only when the text changed. With a separator, a part absent from the pattern makes
// pieceIndex throw, so callers test isIn first, as setDatePartIfUnknown does.
bool TeilbekanntesDatum::setDatePart(const DatumsBestandteil& part, const std::string& text)
{
    const std::string sep = separator();
    if (!sep.empty()) {
        const std::size_t index = static_cast<std::size_t>(pieceIndex(part, sep));
        std::size_t anfang = 0;
        std::size_t laenge = 0;
        if (!stueckAn(wert_, sep.front(), index, anfang, laenge) || wert_.compare(anfang, laenge, text) == 0) {
            return false;
        }
        // Replacing the piece in place keeps every other piece and separator as it was.
        wert_.replace(anfang, laenge, text);
        return true;
    }
    const std::size_t erste = muster_.find(part.getBuchstabe());
    // A start equal to the text's length is allowed and appends; beyond it, replace would throw
    // std::out_of_range.
    if (erste == std::string::npos || erste > wert_.size()) {
        return false;
    }
    const std::string vorher = wert_;
    wert_.replace(erste, text.size(), text);
    return wert_ != vorher;
}

bool TeilbekanntesDatum::setDatePartIfUnknown(const DatumsBestandteil& part, const std::string& text)
{
    if (!part.isIn(muster_) || !isPartUnknown(part)) {
        return false;
    }
    return setDatePart(part, text);
}

bool TeilbekanntesDatum::isPartUnknown(const DatumsBestandteil& part) const
{
    return getDatePart(part) == part.getNullText();
}

bool TeilbekanntesDatum::isYearUnknown() const
{
    return isPartUnknown(DatumsBestandteil::JAHR);
}

// For 2023, "05.03" with "dd.MM" becomes "05.03.2023" with "dd.MM.yyyy". Only the pattern's ending
// is tested, so text and pattern must already agree on a trailing separator.
void TeilbekanntesDatum::appendMissingYear(int year)
{
    if (muster_.find('y') != std::string::npos || muster_.find('H') != std::string::npos) {
        return;
    }
    const std::string sep = separator();
    if (!endsWith(muster_, sep)) {
        muster_ += sep;
        wert_ += sep;
    }
    muster_ += "yyyy";
    wert_ += std::to_string(year);
}

// Puts the month in front, then the day: "2024" with "yyyy" becomes "01012024" with "ddMMyyyy" for
// ANFANG and "31122024" for ENDE. A missing year must be appended beforehand, because the length
// of February depends on it.
void TeilbekanntesDatum::appendMissingMonthAndDay(const DatumGrenze& grenze)
{
    if (muster_.find('H') != std::string::npos) {
        return;
    }
    const std::string sep = separator();
    if (muster_.find('M') == std::string::npos) {
        muster_ = "MM" + sep + muster_;
        wert_ = grenze.getMonatText() + sep + wert_;
    }
    if (muster_.find('d') == std::string::npos) {
        std::string tag = "01";
        const std::string tagMuster = "dd" + sep + muster_;
        if (grenze == DatumGrenze::ENDE) {
            // The first day exists in every month, so it serves to parse a date from which the
            // last day follows: "02.2024" ends as "29.02.2024".
            const boost::posix_time::ptime ersterTag = parseDate("01" + sep + wert_, tagMuster);
            tag = zweistellig(lastDayOfMonth(ersterTag.date()).day());
        }
        muster_ = tagMuster;
        wert_ = tag + sep + wert_;
    }
}

// Adds the separator to the side that lacks it: "05.03." with "dd.MM" extends the pattern, "05.03"
// with "dd.MM." the text.
void TeilbekanntesDatum::alignTrailingSeparator()
{
    const std::string sep = separator();
    if (sep.empty()) {
        return;
    }
    if (endsWith(wert_, sep) && !endsWith(muster_, sep)) {
        muster_ += sep;
    } else if (endsWith(muster_, sep) && !endsWith(wert_, sep)) {
        wert_ += sep;
    }
}

// The provisional digits do not spoil a valid known part: day 01 exists in every month, and 2000
// is a leap year, so "29.02.0000" becomes the existing date "29.02.2000".
void TeilbekanntesDatum::fillUnknownPartsForCheck(std::vector<DatumsBestandteil>& gefuellt)
{
    if (setDatePartIfUnknown(DatumsBestandteil::TAG, "01")) {
        gefuellt.push_back(DatumsBestandteil::TAG);
    }
    if (setDatePartIfUnknown(DatumsBestandteil::MONAT, "01")) {
        gefuellt.push_back(DatumsBestandteil::MONAT);
    }
    if (setDatePartIfUnknown(DatumsBestandteil::JAHR, "2000")) {
        gefuellt.push_back(DatumsBestandteil::JAHR);
    }
}

// Expects the list that fillUnknownPartsForCheck filled for this object; any other part named in
// it would lose its known digits.
void TeilbekanntesDatum::restoreUnknownParts(const std::vector<DatumsBestandteil>& gefuellt)
{
    for (const DatumsBestandteil& teil : gefuellt) {
        setDatePart(teil, teil.getNullText());
    }
}

// The month goes first because the last day depends on it: for ENDE "00.00.2023" becomes
// "00.12.2023", then "01.12.2023", then "31.12.2023". A known day is left alone.
void TeilbekanntesDatum::fillUnknownMonthAndDay(const DatumGrenze& grenze)
{
    setDatePartIfUnknown(DatumsBestandteil::MONAT, grenze.getMonatText());
    if (setDatePartIfUnknown(DatumsBestandteil::TAG, "01") && grenze == DatumGrenze::ENDE) {
        const boost::posix_time::ptime datum = parseDate(wert_, muster_);
        setDatePart(DatumsBestandteil::TAG, zweistellig(lastDayOfMonth(datum.date()).day()));
    }
}

// The year goes in before month and day so that the last day of February can be found; it is used
// only when the pattern has no year. Whatever is thrown on the way ends as not_a_date_time, so
// callers test the result.
boost::posix_time::ptime TeilbekanntesDatum::parsePartialDate(const DatumGrenze& grenze, int year) const
{
    try {
        TeilbekanntesDatum kopie(*this);
        kopie.appendMissingYear(year);
        kopie.appendMissingMonthAndDay(grenze);
        return parseDate(kopie.wert_, kopie.muster_);
    } catch (...) {
        return boost::posix_time::ptime(boost::posix_time::not_a_date_time);
    }
}

// Adds the year alone: a day or month absent from the pattern is not completed here, unlike in
// parsePartialDate.
boost::posix_time::ptime TeilbekanntesDatum::parseDateWithYear(int year) const
{
    try {
        TeilbekanntesDatum kopie(*this);
        kopie.appendMissingYear(year);
        return parseDate(kopie.wert_, kopie.muster_);
    } catch (...) {
        return boost::posix_time::ptime(boost::posix_time::not_a_date_time);
    }
}

// Aligning comes first: otherwise "05.03." with "dd.MM" would get a second separator and become
// "05.03..2023".
void TeilbekanntesDatum::prepareForCheck(const std::string& ownPattern, bool punktTagMonat, int year)
{
    if (punktTagMonat) {
        alignTrailingSeparator();
    }
    if (isDayMonthWithoutYear(ownPattern)) {
        appendMissingYear(year);
    }
}

// The tests of a kind run in order and the first hit decides, so their order is part of the rule.
// Kind 2 accepts "00.00.2023" but gives 57 for "15.00.2023", where a day is known without its
// month.
int TeilbekanntesDatum::checkTeilbekanntheit(int kind) const
{
    const std::string d = getDatePart(DatumsBestandteil::TAG);
    const std::string m = getDatePart(DatumsBestandteil::MONAT);
    const std::string y = getDatePart(DatumsBestandteil::JAHR);
    const bool d0 = d == "0";
    const bool d00 = d == "00";
    const bool m0 = m == "0";
    const bool m00 = m == "00";
    const bool y0 = y == "0000";
    switch (kind) {
    case 0:
        return 0;
    case 1: // TagOptional
        if (d0) return 61;
        if (m0) return 55;
        if (m00) return 54;
        if (y0) return 56;
        return 0;
    case 2: // MonatOptional
        if (d0) return m00 ? 62 : 61;
        if (m0) return d00 ? 60 : 58;
        if (m00 && !d00) return 57;
        if (y0) return 56;
        return 0;
    case 3: // JahrOptional
        // Catches a known month under an unknown year, such as "00.05.0000"; the next test catches
        // a known day there, such as "15.00.0000". "00.00.0000" matches neither and ends at 0.
        if (y0 && !m00 && !m0) return 59;
        if (y0 && (m00 || m0) && !d00 && !d0) return 59;
        if (d0) return (m00 || m0) ? 62 : 61;
        if (m0) {
            if (d00) return y0 ? 63 : 60;
            return 58;
        }
        if (m00 && !d00) return 57;
        return 0;
    default:
        throw std::runtime_error("Unbekannte Art der Teilbekanntheit: '" + std::to_string(kind));
    }
}

boost::posix_time::ptime TeilbekanntesDatum::orderingDateTime() const
{
    using boost::posix_time::ptime;
    try {
        // With an hour in the pattern the exact time decides, and no part is treated as unknown.
        if (muster_.find('H') != std::string::npos) {
            return parseDate(wert_, muster_);
        }
        // The parts are read singly, because zeros such as day 00 form no calendar date.
        const DatumsTeile teile = parseDateParts(wert_, muster_);
        const auto teil = [&teile](char c, int vorgabe) {
            const auto it = teile.find(c);
            return it == teile.end() ? vorgabe : static_cast<int>(it->second);
        };
        int tag = teil('d', 1);
        int monat = teil('M', 1);
        int jahr = teil('y', 1970);
        // Counts from 4 for a fully known date and drops by one for each unknown part.
        int bekannt = 4;
        if (!DatumsBestandteil::JAHR.isIn(muster_) || isYearUnknown()) {
            // Places unknown years behind ordinary ones; 4000 is a leap year, so February keeps
            // its 29 days.
            jahr = 4000;
            bekannt = 3;
        }
        if (!DatumsBestandteil::MONAT.isIn(muster_) || isPartUnknown(DatumsBestandteil::MONAT)) {
            monat = 12;
            --bekannt;
        }
        if (!DatumsBestandteil::TAG.isIn(muster_) || isPartUnknown(DatumsBestandteil::TAG)) {
            // Year and month are settled above because the last day depends on both.
            tag = lastDayOfMonth(boost::gregorian::date(static_cast<unsigned short>(jahr),
                                                        static_cast<unsigned short>(monat), 1))
                      .day();
            --bekannt;
        }
        // The date constructor throws for a day the month does not have, such as 31 February; the
        // catch below turns that into not_a_date_time.
        const ptime datum(boost::gregorian::date(static_cast<unsigned short>(jahr),
                                                 static_cast<unsigned short>(monat),
                                                 static_cast<unsigned short>(tag)));
        if (bekannt == 4) {
            return datum;
        }
        // Moves to the end of the day: "00.05.2023" counts 3 and gives 31 May 23:59:59.997,
        // "00.00.2023" counts 2 and gives 31 December 23:59:59.998. A fully known date stays at
        // midnight and so comes first.
        return datum + boost::posix_time::hours(24) - boost::posix_time::milliseconds(bekannt);
    } catch (...) {
        return ptime(boost::posix_time::not_a_date_time);
    }
}

} // namespace korvelrules_51_0
