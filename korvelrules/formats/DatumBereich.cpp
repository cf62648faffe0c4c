/*
 * Splits a period text into two dates, settles the years of its halves and compares finished
 * periods. parseDateRange leads the way: splitDateRange cuts the text, dateRangeYears tests the
 * halves in the given year, and both halves are then prepared with the years found. DatumBereich
 * is independent of that path and works on time points that are already built.
 */
#include "korvelrules/formats/DatumBereich.h"

#include "korvelrules/formats/DatumsMuster.h"

#include <algorithm>
#include <stdexcept>

namespace korvelrules_51_0 {

namespace {

// Joins construction and prepareForCheck, so the year test and the final result treat a half in
// the same way and differ just in the year.
TeilbekanntesDatum vorbereitet(const std::string& text, const std::string& pattern, bool punktTagMonat, int year)
{
    TeilbekanntesDatum datum(text, pattern);
    datum.prepareForCheck(pattern, punktTagMonat, year);
    return datum;
}

} // namespace

std::pair<std::string, std::string> splitDateRange(const std::string& value, const std::string& separator)
{
    if (separator.empty()) {
        // With an odd length the second half gets the extra character. "01013006" gives "0101" and
        // "3006".
        const std::size_t haelfte = value.size() / 2;
        return {value.substr(0, haelfte), value.substr(haelfte)};
    }
    const std::size_t pos = value.find(separator);
    if (pos == std::string::npos) {
        return {value, std::string()};
    }
    // The cut is at the first separator; a further one stays in the second half.
    return {value.substr(0, pos), value.substr(pos + separator.size())};
}

std::pair<int, int> dateRangeYears(const std::string& first, const std::string& second, const std::string& pattern,
                                   bool punktTagMonat, int year, int bereichsArt)
{
    if (bereichsArt == 0) {
        return {year, year};
    }
    bool umgekehrt = false;
    try {
        // Both halves are first placed in the same year, so that their order shows whether the
        // period crosses the turn of the year.
        const TeilbekanntesDatum anfang = vorbereitet(first, pattern, punktTagMonat, year);
        const TeilbekanntesDatum ende = vorbereitet(second, pattern, punktTagMonat, year);
        const boost::posix_time::ptime von = parseValidDate(anfang.getWert(), anfang.getMuster());
        const boost::posix_time::ptime bis = parseValidDate(ende.getWert(), ende.getMuster());
        // A half that is no date never reverses the range.
        umgekehrt = !von.is_not_a_date_time() && !bis.is_not_a_date_time() && bis < von;
    } catch (const std::exception&) {
        // A half that cannot be prepared or parsed counts as not reversed, so this step raises no
        // error for bad input and the given year stands.
        umgekehrt = false;
    }
    if (!umgekehrt) {
        return {year, year};
    }
    // With year 2024, "01.12-31.01" is reversed. Kind 2 gives 2023 and 2024, kind 1 gives 2024 and
    // 2025; other kinds keep 2024 for both.
    if (bereichsArt == 2) {
        return {year - 1, year};
    }
    if (bereichsArt == 1) {
        return {year, year + 1};
    }
    return {year, year};
}

std::pair<TeilbekanntesDatum, TeilbekanntesDatum> parseDateRange(const std::string& value,
                                                                 const std::string& separator,
                                                                 const std::string& pattern, bool punktTagMonat,
                                                                 int year, int bereichsArt)
{
    const std::pair<std::string, std::string> haelften = splitDateRange(value, separator);
    const std::pair<int, int> jahre
        = dateRangeYears(haelften.first, haelften.second, pattern, punktTagMonat, year, bereichsArt);
    // The halves are prepared afresh from the text, because the dates used for the year test
    // carried the given year on both sides.
    return {vorbereitet(haelften.first, pattern, punktTagMonat, jahre.first),
            vorbereitet(haelften.second, pattern, punktTagMonat, jahre.second)};
}

DatumBereich::DatumBereich(const boost::posix_time::ptime& start, const boost::posix_time::ptime& end,
                           const ValidationLogger* logger)
    : start_(start), end_(end), logger_(logger)
{
    if (start_.is_not_a_date_time() || end_.is_not_a_date_time()) {
        throw std::runtime_error("Der Konstruktor DatumBereich darf nicht mit einem invaliden Datum aufgerufen werden.");
    }
}

bool DatumBereich::isValid() const
{
    // Equal start and end make a valid period of one instant.
    return start_ <= end_;
}

bool DatumBereich::overlaps(const DatumBereich& other) const
{
    // The order of the bounds is tested first: a reversed period overlaps nothing, not even
    // itself.
    return isValid() && other.isValid() && end_ >= other.start_ && other.end_ >= start_;
}

bool DatumBereich::overlapsAny(const std::vector<DatumBereich>& others) const
{
    // An empty list gives false.
    return std::any_of(others.begin(), others.end(), [this](const DatumBereich& o) { return overlaps(o); });
}

} // namespace korvelrules_51_0
