/*
 * Turns dates and date ranges from their stored pattern into the form shown to users and back,
 * driven by a set of display options. The constructor checks the options once, and the other
 * methods only read them. The display pattern derived from a stored pattern is the base of both
 * conversion directions and of the length limits. A conversion fills unknown parts, reparses the
 * text as a real date, writes it in the other pattern and puts the unknown parts back. Ranges are
 * split first and each half takes that same path with its own year.
 */
#include "korvelrules/formats/DatumsOptionen.h"

#include "korvelrules/engine/DarstellungsInformation.h"
#include "korvelrules/engine/KorvelRulesException.h"
#include "korvelrules/formats/DatumBereich.h"
#include "korvelrules/formats/DatumsMuster.h"

#include <boost/algorithm/string/erase.hpp>
#include <boost/algorithm/string/replace.hpp>

#include <algorithm>
#include <stdexcept>

namespace korvelrules_51_0 {

namespace {

// Marks an option as not given. An empty text is a given value: an empty DatumTrenner is accepted
// and yields patterns such as "ddMMyyyy".
constexpr const char* kNull = "null";

// Apostrophes only quote literal text in a pattern and do not appear in the value:
// "yyyy-MM-dd'T'HH:mm:ss" has 21 characters, but its dates have 19.
int laengeOhneApostroph(const std::string& pattern)
{
    return static_cast<int>(pattern.size() - static_cast<std::size_t>(std::count(pattern.begin(), pattern.end(), '\'')));
}

// A lone letter (not part of a doubled one) is widened to two.
std::string verdoppleEinzeln(const std::string& pattern, char buchstabe)
{
    const std::string doppelt(2, buchstabe);
    // Without this test "dd" would grow to "dddd", because the replacement below doubles each
    // occurrence.
    if (pattern.find(doppelt) != std::string::npos) {
        return pattern;
    }
    return boost::algorithm::replace_all_copy(pattern, std::string(1, buchstabe), doppelt);
}

// Writes the value of one pattern in another; a day-month value takes the year.
std::string umformatieren(const std::string& value, const std::string& pattern, const std::string& zielMuster,
                          int jahr)
{
    // Value and pattern are read back from this object after the steps below, since both may have
    // changed by then. A value that does not fit throws std::runtime_error from parseDate, and an
    // impossible date may make the date library throw.
    TeilbekanntesDatum datum(value, pattern);
    datum.alignTrailingSeparator();
    // Without a year the parser would assume 1970, which is no leap year, so "29.02" would fail.
    // With 2024 appended it parses; with 2023 it is still an impossible date.
    if (isDayMonthWithoutYear(pattern)) {
        datum.appendMissingYear(jahr);
    }
    return formatDate(parseDate(datum.getWert(), datum.getMuster()), zielMuster);
}

} // namespace

// Throws on the first rule broken, so a constructed object has separator, range separator and
// order either all given or all absent. Optional zeros also imply a non-empty separator, and
// through it an order.
DatumsOptionen::DatumsOptionen(int bezugsjahr, const DarstellungsInformation& information)
    : datumTrenner_(information.getWert("DatumTrenner")),
      datumBereichTrenner_(information.getWert("DatumBereichTrenner")), datumNullenOptional_(false),
      bezugsjahr_(bezugsjahr)
{
    const std::string reihenfolge = information.getWert("DatumReihenfolge");
    if (reihenfolge != kNull) {
        // Only the six full permutations pass, so a non-empty order holds year, month and day
        // exactly once. isPunktTagMonatFormat relies on this.
        static const char* const kErlaubt[] = {"JMT", "JTM", "MTJ", "MJT", "TMJ", "TJM"};
        if (std::find(std::begin(kErlaubt), std::end(kErlaubt), reihenfolge) == std::end(kErlaubt)) {
            throw UngueltigeDarstellungsInformationException("Ungueltige Reihenfolge '" + reihenfolge
                                                             + "' fuer Datumsbestandteile.");
        }
        for (char c : reihenfolge) {
            datumReihenfolge_.push_back(fromReihenfolgeLetter(c));
        }
    }
    const std::string nullenOptional = information.getWert("DatumNullenOptional");
    datumNullenOptional_ = nullenOptional == "j";

    if (nullenOptional != kNull && nullenOptional != "j" && nullenOptional != "n") {
        throw UngueltigeDarstellungsInformationException(
            "Schluessel 'DatumNullenOptional' hat unzulaessigen Wert '" + nullenOptional + "'");
    }
    if (datumTrenner_ != kNull) {
        if (datumTrenner_ == " ") {
            throw UngueltigeDarstellungsInformationException("Datumstrenner darf nicht das Leerzeichen sein");
        }
        if (datumTrenner_.size() > 1) {
            throw UngueltigeDarstellungsInformationException("Datumstrenner darf nur ein Zeichen umfassen ('"
                                                             + datumTrenner_ + "')");
        }
    }
    // Unlike the date separator, this one may not be empty, because a range is split at it.
    if (datumBereichTrenner_ != kNull && datumBereichTrenner_.size() != 1) {
        throw UngueltigeDarstellungsInformationException("DatumsBereichtrenner darf nur ein Zeichen umfassen");
    }
    const bool trennerGegeben = datumTrenner_ != kNull;
    const bool bereichTrennerGegeben = datumBereichTrenner_ != kNull;
    const bool reihenfolgeGegeben = !datumReihenfolge_.empty();
    if (!(trennerGegeben == bereichTrennerGegeben && trennerGegeben == reihenfolgeGegeben)) {
        throw UngueltigeDarstellungsInformationException(
            std::string("Wenn fuer einen der Schluessel 'DatumTrenner', 'DatumBereichTrenner' ")
            + "oder 'DatumReihenfolge' ein Wert spezifiziert wird, muss fuer die anderen Schluessel auch ein Wert "
              "spezifiziert werden.");
    }
    // Without a separator, days and months of varying length cannot be told apart: "1112024" could
    // be 1 November or 11 January 2024.
    if (datumNullenOptional_ && (datumTrenner_ == kNull || datumTrenner_.empty())) {
        throw UngueltigeDarstellungsInformationException(
            "DatumNullenOptional gewaehlt, aber keinen DatumTrenner spezifiziert.");
    }
    // With equal separators the split of a range could not tell the middle of the range from the
    // gaps inside a date.
    if (trennerGegeben && datumTrenner_ == datumBereichTrenner_) {
        throw UngueltigeDarstellungsInformationException(
            "DatumTrenner und DatumBereichTrenner muessen verschieden sein.");
    }
}

DatumsBestandteil DatumsOptionen::fromReihenfolgeLetter(char letter)
{
    switch (letter) {
    case 'J': return DatumsBestandteil::JAHR;
    case 'M': return DatumsBestandteil::MONAT;
    case 'T': return DatumsBestandteil::TAG;
    default: throw std::runtime_error(std::string("Unerlaubte Eingabe ") + letter);
    }
}

// Rebuilds the pattern from the configured order, skipping parts the stored pattern lacks. With
// order "TMJ" and separator ".", "yyyy-MM-dd" becomes "dd.MM.yyyy", or "d.M.yyyy" with optional
// zeros. Patterns with a time of day stay as they are.
std::string DatumsOptionen::getDisplayDatumsformat(const std::string& pattern) const
{
    if (pattern.find("HH") != std::string::npos || (datumReihenfolge_.empty() && !datumNullenOptional_)) {
        return pattern;
    }
    const std::string sep = datumTrenner_ == kNull ? dateSeparatorOf(pattern) : datumTrenner_;
    if (datumReihenfolge_.empty()) {
        std::string result = boost::algorithm::replace_all_copy(pattern, "dd", "d");
        boost::algorithm::replace_all(result, "MM", "M");
        return result;
    }
    std::string result;
    for (const DatumsBestandteil& teil : datumReihenfolge_) {
        if (!teil.isIn(pattern)) {
            continue;
        }
        // Testing the result rather than the position keeps a skipped first part from leaving a
        // leading separator.
        if (!result.empty()) {
            result += sep;
        }
        // The year is written with four digits whatever its width in the stored pattern, and
        // optional zeros do not affect it.
        if (teil == DatumsBestandteil::JAHR) {
            result += "yyyy";
        } else if (teil == DatumsBestandteil::MONAT) {
            result += datumNullenOptional_ ? "M" : "MM";
        } else {
            result += datumNullenOptional_ ? "d" : "dd";
        }
    }
    return result;
}

std::string DatumsOptionen::getDatumBereichTrenner(const std::string& formatSeparator) const
{
    return datumBereichTrenner_ == kNull ? formatSeparator : datumBereichTrenner_;
}

bool DatumsOptionen::isPunktTagMonatFormat(const std::string& pattern) const
{
    if (datumTrenner_ != "." || !isDayMonthWithoutYear(pattern) || datumReihenfolge_.empty()) {
        return false;
    }
    const auto tag = std::find(datumReihenfolge_.begin(), datumReihenfolge_.end(), DatumsBestandteil::TAG);
    const auto monat = std::find(datumReihenfolge_.begin(), datumReihenfolge_.end(), DatumsBestandteil::MONAT);
    // Both searches succeed because a non-empty order contains every part, so comparing the
    // iterators compares the positions: true for "TMJ", false for "MTJ".
    return tag < monat;
}

// The year matters only for day-month patterns, where umformatieren appends it before parsing.
std::string DatumsOptionen::convertFromDisplay(const std::string& value, const std::string& pattern,
                                               bool teilbekannt, int jahr) const
{
    TeilbekanntesDatum anzeige(value, getDisplayDatumsformat(pattern));
    std::vector<DatumsBestandteil> gefuellt;
    if (teilbekannt) {
        // Unknown parts cannot be parsed as a date, so they are replaced by usable values and
        // remembered in the list.
        anzeige.fillUnknownPartsForCheck(gefuellt);
    }
    // The result is wrapped with the target pattern so that the unknown parts are restored at
    // their places in the new order, not in the old one.
    TeilbekanntesDatum gespeichert(umformatieren(anzeige.getWert(), anzeige.getMuster(), pattern, jahr), pattern);
    gespeichert.restoreUnknownParts(gefuellt);
    return gespeichert.getWert();
}

// Mirror of convertFromDisplay: parts are filled under the stored pattern and restored under the
// display pattern.
std::string DatumsOptionen::convertToDisplay(const std::string& value, const std::string& pattern, bool teilbekannt,
                                             int jahr) const
{
    const std::string anzeigeMuster = getDisplayDatumsformat(pattern);
    TeilbekanntesDatum gespeichert(value, pattern);
    std::vector<DatumsBestandteil> gefuellt;
    if (teilbekannt) {
        gespeichert.fillUnknownPartsForCheck(gefuellt);
    }
    TeilbekanntesDatum anzeige(umformatieren(gespeichert.getWert(), pattern, anzeigeMuster, jahr), anzeigeMuster);
    anzeige.restoreUnknownParts(gefuellt);
    return anzeige.getWert();
}

std::string DatumsOptionen::convertDatumFromDisplay(const std::string& value, const std::string& pattern,
                                                    bool teilbekannt) const
{
    return convertFromDisplay(value, pattern, teilbekannt, bezugsjahr_);
}

std::string DatumsOptionen::convertDatumToDisplay(const std::string& value, const std::string& pattern,
                                                  bool teilbekannt) const
{
    return convertToDisplay(value, pattern, teilbekannt, bezugsjahr_);
}

// Splits at the displayed separator but joins with the format's own. The years are worked out from
// the halves as entered, hence with the display pattern. Unknown parts are not supported in
// ranges, so both halves pass false.
std::string DatumsOptionen::convertDatumBereichFromDisplay(const std::string& value, const std::string& pattern,
                                                           const std::string& formatSeparator,
                                                           int bereichsArt) const
{
    const std::pair<std::string, std::string> haelften
        = splitDateRange(value, getDatumBereichTrenner(formatSeparator));
    const std::string anzeigeMuster = getDisplayDatumsformat(pattern);
    const std::pair<int, int> jahre = dateRangeYears(haelften.first, haelften.second, anzeigeMuster,
                                                     isPunktTagMonatFormat(anzeigeMuster), bezugsjahr_, bereichsArt);
    return convertFromDisplay(haelften.first, pattern, false, jahre.first) + formatSeparator
           + convertFromDisplay(haelften.second, pattern, false, jahre.second);
}

// Here the halves are still in stored form, so the split uses the format's separator and the years
// use the stored pattern; only the joined result carries the display separator.
std::string DatumsOptionen::convertDatumBereichToDisplay(const std::string& value, const std::string& pattern,
                                                         const std::string& formatSeparator, int bereichsArt) const
{
    const std::pair<std::string, std::string> haelften = splitDateRange(value, formatSeparator);
    const std::pair<int, int> jahre = dateRangeYears(haelften.first, haelften.second, pattern,
                                                     isPunktTagMonatFormat(pattern), bezugsjahr_, bereichsArt);
    return convertToDisplay(haelften.first, pattern, false, jahre.first) + getDatumBereichTrenner(formatSeparator)
           + convertToDisplay(haelften.second, pattern, false, jahre.second);
}

int DatumsOptionen::getMaxLaengeDatum(const std::string& pattern) const
{
    std::string anzeige = getDisplayDatumsformat(pattern);
    // Leaves room for the optional trailing separator: "dd.MM" allows 6 characters, as in
    // "31.12.", while its minimum stays 5.
    if (isPunktTagMonatFormat(anzeige)) {
        anzeige += ".";
    }
    // Optional zeros may still be typed, so the maximum counts two digits for day and month:
    // "d.M.yyyy" is at least 8 and at most 10 characters long.
    anzeige = verdoppleEinzeln(verdoppleEinzeln(anzeige, 'd'), 'M');
    return laengeOhneApostroph(anzeige);
}

int DatumsOptionen::getMinLaengeDatum(const std::string& pattern) const
{
    return laengeOhneApostroph(getDisplayDatumsformat(pattern));
}

// Two dates and the separator in effect: for "dd.MM.yyyy" and a one-character separator, 2 * 10 +
// 1 = 21.
int DatumsOptionen::getMaxLaengeDatumBereich(const std::string& pattern, const std::string& formatSeparator) const
{
    return 2 * getMaxLaengeDatum(pattern) + static_cast<int>(getDatumBereichTrenner(formatSeparator).size());
}

// With "d.M.yyyy" and a one-character separator the shortest range has 2 * 8 + 1 = 17 characters.
int DatumsOptionen::getMinLaengeDatumBereich(const std::string& pattern, const std::string& formatSeparator) const
{
    return 2 * getMinLaengeDatum(pattern) + static_cast<int>(getDatumBereichTrenner(formatSeparator).size());
}

} // namespace korvelrules_51_0
