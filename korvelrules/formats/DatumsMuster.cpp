/*
 * Parses, checks and formats dates by patterns such as "dd.MM.yyyy". A pattern is turned once into
 * an expression, its separators and the order of its parts; this structure is kept for the process
 * and remembered per thread. Parsing fills a table with one slot per part, which is then
 * range-checked and built into a time point, and the public parse functions differ in how many of
 * these steps they run and how they report failure. isValidDateText stands apart: it reads fields
 * by their position in the pattern and does not use the expression.
 */
#include "korvelrules/formats/DatumsMuster.h"

#include "korvelrules/engine/GermanTime.h"

#include <boost/algorithm/string/replace.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace korvelrules_51_0 {

namespace {

// Decides what counts as a date part; a pattern character outside this set is treated as a
// separator, the T between date and time included.
bool istTeilBuchstabe(char c)
{
    return c == 'y' || c == 'd' || c == 'M' || c == 'H' || c == 'm' || c == 's';
}

std::string ohneQuotiertesT(const std::string& pattern)
{
    // Removes the quotes so that they do not count as separators: "dd'T'HH" has the single
    // separator T.
    return boost::algorithm::replace_all_copy(pattern, "'T'", "T");
}

bool nurZiffern(const std::string& text)
{
    // The empty text is refused explicitly, since all_of is true for an empty range.
    return !text.empty()
           && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool istSchaltjahr(int jahr)
{
    // 2000 and 2024 are leap years, 1900 is not.
    return jahr % 400 == 0 || (jahr % 4 == 0 && jahr % 100 != 0);
}

std::string zweistellig(int wert)
{
    return (wert < 10 ? "0" : "") + std::to_string(wert);
}

// Reported when a value does not have the shape of its pattern; the second text below is for
// values of the right shape with impossible numbers.
const char* kKeineTeileListe = "ParserFehler - es konnte keine \"datumPartsList\" aufgebaut werden.";
const char* kUngueltigeTeile = "ParserFehler - Die einzelnen Werte fuer Tag, Monat, Jahr, Stunde, Minute und "
                               "Sekunde sind ungueltig.";

// What parsing by one pattern needs, derived once per pattern text: the compiled
// expression (kept in the engine's cache), the separators and the order of the parts.
struct MusterAufbau {
    // A reference into the engine's cache, so the cached expression must live at least as long as
    // this structure, which is kept until the process ends.
    const Pattern& regex;
    // In pattern order with repeats kept: "dd.MM.yyyy" gives two points. istTrenner walks this
    // list from front to back.
    std::vector<char> trenner;
    std::vector<char> reihenfolge;
};

// Date parts by slot (day, month, year, hour, minute, second); -1 marks an absent part.
using TeilWerte = std::array<int, 6>;
// The index is the slot number, so this table and teilPlatz must change together; parseDateParts
// uses it to get from a slot back to its letter.
constexpr char kTeilBuchstaben[] = {'d', 'M', 'y', 'H', 'm', 's'};

int teilPlatz(char buchstabe)
{
    switch (buchstabe) {
    case 'd': return 0;
    case 'M': return 1;
    case 'y': return 2;
    case 'H': return 3;
    case 'm': return 4;
    // Stands for 's'. Callers pass part letters, so other characters do not end up in the seconds
    // slot.
    default: return 5;
    }
}

const MusterAufbau& aufbauImProzess(const std::string& pattern)
{
    // Entries are never removed, so the references handed out stay valid.
    static std::mutex sperre;
    // The structure sits behind a pointer, so its address stays the same when the map grows. The
    // per-thread table stores such addresses.
    static std::unordered_map<std::string, std::unique_ptr<const MusterAufbau>> aufbauten;
    // Held while a new pattern is built as well, so two threads asking for the same new pattern do
    // not build it twice.
    std::lock_guard<std::mutex> lock(sperre);
    const auto gefunden = aufbauten.find(pattern);
    if (gefunden != aufbauten.end()) {
        return *gefunden->second;
    }
    // Built completely before it goes into the map: if a step throws, no half-finished entry stays
    // behind.
    std::unique_ptr<const MusterAufbau> neu(new MusterAufbau{
        getPattern(datePartRegexText(pattern)), separatorCharsOf(pattern), datePartOrder(pattern)});
    return *aufbauten.emplace(pattern, std::move(neu)).first->second;
}

// Each thread remembers the last few patterns it parsed by, so the usual check finds its
// pattern without hashing and without the process-wide lock. Plain data, so nothing
// needs tearing down when the thread ends; longer patterns always take the shared map.
struct ZuletztBenutzt {
    static constexpr std::size_t kLaenge = 31;
    // Not zero-terminated; laenge tells how many bytes count.
    char text[kLaenge];
    std::size_t laenge;
    // Null marks a slot that has not been used yet. Thread-local storage starts zeroed, so the
    // slots begin in that state.
    const MusterAufbau* aufbau;
};
constexpr std::size_t kZuletztAnzahl = 8;
thread_local ZuletztBenutzt tZuletzt[kZuletztAnzahl];
// The slots are filled in a ring: after the eighth pattern the oldest entry is overwritten,
// however often it was used.
thread_local std::size_t tNaechsterPlatz = 0;

const MusterAufbau& aufbauVon(const std::string& pattern)
{
    const std::size_t laenge = pattern.size();
    for (const ZuletztBenutzt& eintrag : tZuletzt) {
        // The length is compared before the bytes, which also keeps memcmp inside both texts: a
        // stored length is at most kLaenge, and the pattern has the same one.
        if (eintrag.aufbau != nullptr && eintrag.laenge == laenge
            && std::memcmp(eintrag.text, pattern.data(), laenge) == 0) {
            return *eintrag.aufbau;
        }
    }
    const MusterAufbau& aufbau = aufbauImProzess(pattern);
    // A pattern of up to 31 characters fits the slot. Without this test memcpy would write past
    // the text field.
    if (laenge <= ZuletztBenutzt::kLaenge) {
        ZuletztBenutzt& platz = tZuletzt[tNaechsterPlatz];
        tNaechsterPlatz = (tNaechsterPlatz + 1) % kZuletztAnzahl;
        std::memcpy(platz.text, pattern.data(), laenge);
        platz.laenge = laenge;
        platz.aufbau = &aufbau;
    }
    return aufbau;
}

// The groups are bounded by the expression: digit groups hold at most four digits.
std::uint16_t zahlAus(const std::string& ziffern)
{
    unsigned long wert = 0;
    for (char c : ziffern) {
        // Does not test the characters; callers check the group with nurZiffern first. Four digits
        // give at most 9999, which fits the 16-bit result.
        wert = wert * 10 + static_cast<unsigned long>(c - '0');
    }
    return static_cast<std::uint16_t>(wert);
}

bool istTrenner(const std::string& gruppe, const std::vector<char>& trenner, std::size_t& naechsterTrenner)
{
    // The expression accepts any single character as a separator, so the real comparison happens
    // here. By "dd.MM", "01-02" matches the expression, but its "-" is not the "." expected and
    // the value is refused.
    if (naechsterTrenner >= trenner.size() || gruppe.size() != 1 || gruppe[0] != trenner[naechsterTrenner]) {
        return false;
    }
    // Moves on after a hit only, so separators have to appear in the order of the pattern.
    ++naechsterTrenner;
    return true;
}

// Fills one slot per part of the pattern; false when the value does not fit, which
// includes a count of numbers other than the count of parts.
bool leseTeile(const std::string& value, const MusterAufbau& aufbau, TeilWerte& teile)
{
    // Clears what the caller had in the table. A false result can leave some slots filled, so the
    // table may be used only after true.
    teile.fill(-1);
    const std::vector<char>& reihenfolge = aufbau.reihenfolge;
    if (reihenfolge.empty()) {
        return false;
    }
    Matcher matcher(aufbau.regex, value);
    if (!matcher.matches()) {
        return false;
    }
    std::size_t zahlen = 0;
    std::size_t naechsterTrenner = 0;
    // Group 0 is the whole match, so the parts and separators start at 1.
    for (int i = 1; i < matcher.groupCount(); ++i) {
        const std::string gruppe = matcher.group(i);
        if (nurZiffern(gruppe)) {
            // A digit in a separator's place counts as a number. By "dd.MM", "01502" gives 01, 5
            // and 02, and the third number finds no part left.
            if (zahlen == reihenfolge.size()) {
                return false;
            }
            // The n-th number belongs to the n-th part of the pattern: "2024-12-31" by
            // "yyyy-MM-dd" puts 2024 in slot 2, 12 in slot 1 and 31 in slot 0.
            teile[static_cast<std::size_t>(teilPlatz(reihenfolge[zahlen++]))] = zahlAus(gruppe);
        } else if (!istTrenner(gruppe, aufbau.trenner, naechsterTrenner)) {
            return false;
        }
    }
    return zahlen == reihenfolge.size();
}

TeilWerte alsTeilWerte(const DatumsTeile& parts)
{
    TeilWerte teile;
    teile.fill(-1);
    for (const auto& teil : parts) {
        // Letters that are no date parts are skipped; otherwise teilPlatz would file them as
        // seconds.
        if (istTeilBuchstabe(teil.first)) {
            teile[static_cast<std::size_t>(teilPlatz(teil.first))] = teil.second;
        }
    }
    return teile;
}

bool sindTeileGueltig(const TeilWerte& teile)
{
    const int tag = teile[0];
    const int monat = teile[1];
    const int jahr = teile[2];
    // An absent part holds -1 and passes, while a written 00 is refused. The expression alone
    // would let 00 and 13 to 19 through.
    if (monat >= 0 && (monat < 1 || monat > 12)) {
        return false;
    }
    if (tag >= 0) {
        static constexpr int kMonatsLaengen[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // Without a month, up to 31 days are accepted, since no shorter limit is known.
        int maxTag = 31;
        if (monat > 0) {
            maxTag = kMonatsLaengen[monat - 1];
            // 29 February needs a leap year among the parts; without a year the limit stays at 28.
            if (monat == 2 && jahr >= 0 && istSchaltjahr(jahr)) {
                maxTag = 29;
            }
        }
        if (tag < 1 || tag > maxTag) {
            return false;
        }
    }
    // The range of years that Boost's Gregorian date can hold, so a checked year does not make the
    // date constructor throw.
    if (jahr >= 0 && (jahr < 1400 || jahr > 9999)) {
        return false;
    }
    if (teile[3] > 23 || teile[4] > 59) {
        return false;
    }
    return teile[5] <= 59;
}

boost::posix_time::ptime zeitpunktAus(const TeilWerte& teile)
{
    // Absent parts fall back to 1 January 1970, 00:00:00: "24.12" by "dd.MM" becomes 24 December
    // 1970. Present parts are not checked here, and an impossible day such as 31 February makes
    // the Boost date constructor throw.
    const auto teil = [&teile](std::size_t platz, int vorgabe) { return teile[platz] < 0 ? vorgabe : teile[platz]; };
    const boost::gregorian::date datum(static_cast<unsigned short>(teil(2, 1970)), static_cast<unsigned short>(teil(1, 1)),
                                       static_cast<unsigned short>(teil(0, 1)));
    return boost::posix_time::ptime(datum, boost::posix_time::time_duration(teil(3, 0), teil(4, 0), teil(5, 0)));
}

} // namespace

std::vector<char> separatorCharsOf(const std::string& pattern)
{
    std::vector<char> result;
    for (char c : ohneQuotiertesT(pattern)) {
        if (!istTeilBuchstabe(c)) {
            result.push_back(c);
        }
    }
    return result;
}

std::vector<char> datePartOrder(const std::string& pattern)
{
    if (pattern == "yyyy") {
        return {'y'};
    }
    // Looks for the two-letter form first and then the single letter. Parts called with '\0' have
    // no short form, so a lone "H" or "yy" gives no part.
    const auto ersteStelle = [&pattern](const char* doppelt, char einfach) {
        std::size_t pos = pattern.find(doppelt);
        if (pos == std::string::npos && einfach != '\0') {
            pos = pattern.find(einfach);
        }
        return pos;
    };
    std::vector<std::pair<std::size_t, char>> gefunden;
    const std::pair<std::size_t, char> kandidaten[] = {
        {ersteStelle("dd", 'd'), 'd'}, {ersteStelle("MM", 'M'), 'M'}, {ersteStelle("yyyy", '\0'), 'y'},
        {ersteStelle("HH", '\0'), 'H'}, {ersteStelle("mm", '\0'), 'm'}, {ersteStelle("ss", '\0'), 's'},
    };
    for (const auto& k : kandidaten) {
        if (k.first != std::string::npos) {
            gefunden.push_back(k);
        }
    }
    // Pairs sort by position first, which yields the order in the text: "yyyy-MM-dd" has y at 0, M
    // at 5 and d at 8. The quotes round a T shift positions but not their order.
    std::sort(gefunden.begin(), gefunden.end());
    std::vector<char> result;
    for (const auto& g : gefunden) {
        result.push_back(g.second);
    }
    return result;
}

std::string datePartRegexText(const std::string& pattern)
{
    // Separators become one group each; a character-wise walk keeps the groups of
    // earlier separators from being rewritten by later ones.
    std::string regex;
    for (char c : ohneQuotiertesT(pattern)) {
        if (istTeilBuchstabe(c)) {
            regex += c;
        } else {
            regex += "(.)";
        }
    }
    // The double letters must come before the single ones, or "MM" would turn into two month
    // groups. The inserted text holds no part letters, so a later replacement cannot hit an
    // earlier one. "dd.MM" becomes "([0-3][0-9])(.)([0-1][0-9])".
    static const std::pair<const char*, const char*> kErsetzungen[] = {
        {"MM", "([0-1][0-9])"}, {"M", "([0-1]?[0-9])"}, {"dd", "([0-3][0-9])"}, {"d", "([0-3]?[0-9])"},
        {"yyyy", "([0-9]{4})"}, {"HH", "([0-2][0-9])"}, {"mm", "([0-5][0-9])"}, {"ss", "([0-5][0-9])"},
    };
    for (const auto& e : kErsetzungen) {
        boost::algorithm::replace_all(regex, e.first, e.second);
    }
    return regex;
}

Pattern buildDatePartRegex(const std::string& pattern)
{
    // Compiles anew on each call and gives the caller its own object, unlike the parse functions,
    // which share the kept expression.
    return Pattern(datePartRegexText(pattern), 0);
}

// Returns the numbers in the order of the text, not by slot: "31.12.2024" by "dd.MM.yyyy" gives
// 31, 12, 2024. Unlike leseTeile it does not compare their count with the parts, and it checks no
// ranges. An empty result means that the value does not fit.
std::vector<std::uint16_t> parseDateNumbers(const std::string& value, const std::string& pattern)
{
    const MusterAufbau& aufbau = aufbauVon(pattern);
    Matcher matcher(aufbau.regex, value);
    if (!matcher.matches()) {
        return {};
    }
    std::size_t naechsterTrenner = 0;
    std::vector<std::uint16_t> result;
    result.reserve(aufbau.reihenfolge.size());
    for (int i = 1; i < matcher.groupCount(); ++i) {
        const std::string gruppe = matcher.group(i);
        if (nurZiffern(gruppe)) {
            result.push_back(zahlAus(gruppe));
        } else if (!istTrenner(gruppe, aufbau.trenner, naechsterTrenner)) {
            return {};
        }
    }
    return result;
}

DatumsTeile parseDateParts(const std::string& value, const std::string& pattern)
{
    TeilWerte werte;
    if (!leseTeile(value, aufbauVon(pattern), werte)) {
        // An empty result stands for a value that does not fit; callers get no reason.
        return {};
    }
    DatumsTeile teile;
    for (std::size_t platz = 0; platz < werte.size(); ++platz) {
        // Absent parts stay out of the result, so a missing key differs from a part written as 00.
        if (werte[platz] >= 0) {
            teile.emplace(kTeilBuchstaben[platz], static_cast<std::uint16_t>(werte[platz]));
        }
    }
    return teile;
}

bool isParsableDate(const std::string& value, const std::string& pattern)
{
    TeilWerte werte;
    // Tests the shape alone: "31.02.2024" is parsable by "dd.MM.yyyy", although there is no such
    // day.
    return leseTeile(value, aufbauVon(pattern), werte);
}

bool areDatePartsValid(const DatumsTeile& parts)
{
    // Goes through the same slot table as the parse functions, so both apply the same limits. An
    // empty set of parts is valid, since absent parts pass.
    return sindTeileGueltig(alsTeilWerte(parts));
}

boost::posix_time::ptime buildDateTime(const DatumsTeile& parts)
{
    return zeitpunktAus(alsTeilWerte(parts));
}

boost::posix_time::ptime parseDateOrThrow(const std::string& value, const std::string& pattern)
{
    TeilWerte teile;
    // Shape first, then ranges, so the two failures carry different messages: "31-12-2024" by
    // "dd.MM.yyyy" ends here, "31.02.2024" at the next test.
    if (!leseTeile(value, aufbauVon(pattern), teile)) {
        throw std::runtime_error(kKeineTeileListe);
    }
    if (!sindTeileGueltig(teile)) {
        throw std::runtime_error(kUngueltigeTeile);
    }
    return zeitpunktAus(teile);
}

boost::posix_time::ptime parseValidDate(const std::string& value, const std::string& pattern)
{
    TeilWerte teile;
    // The same two tests as parseDateOrThrow, but both failures give not_a_date_time. Callers have
    // to ask is_not_a_date_time before they compare the result.
    if (!leseTeile(value, aufbauVon(pattern), teile) || !sindTeileGueltig(teile)) {
        return boost::posix_time::ptime(boost::posix_time::not_a_date_time);
    }
    return zeitpunktAus(teile);
}

boost::posix_time::ptime parseDate(const std::string& value, const std::string& pattern)
{
    // A value that does not fit is a failure: defaulting every part would turn it
    // into 01.01.1970 without anybody noticing.
    TeilWerte teile;
    if (!leseTeile(value, aufbauVon(pattern), teile)) {
        throw std::runtime_error(kKeineTeileListe);
    }
    // Ranges are not checked on this path: a day that does not exist gets as far as Boost, whose
    // own exception then leaves this function.
    return zeitpunktAus(teile);
}

std::string formatDate(const boost::posix_time::ptime& dateTime, const std::string& pattern)
{
    // Covers not_a_date_time and the infinities, which have no calendar fields to print.
    if (dateTime.is_special()) {
        return std::string();
    }
    const boost::gregorian::date datum = dateTime.date();
    const boost::posix_time::time_duration zeit = dateTime.time_of_day();
    const MusterAufbau& aufbau = aufbauVon(pattern);
    const std::vector<char>& trenner = aufbau.trenner;
    const std::vector<char>& reihenfolge = aufbau.reihenfolge;
    // A pattern without parts still prints day, month and year, unpadded and joined by its first
    // separator: "-" turns 5 March 2024 into "5-3-2024".
    if (reihenfolge.empty()) {
        const std::string sep = trenner.empty() ? std::string() : std::string(1, trenner.front());
        return std::to_string(datum.day()) + sep + std::to_string(datum.month()) + sep
               + std::to_string(datum.year());
    }
    std::string result;
    for (std::size_t i = 0; i < reihenfolge.size(); ++i) {
        switch (reihenfolge[i]) {
        // Padded to two digits even when the pattern has a single "d" or "M", so "d.M" prints
        // "05.03".
        case 'd': result += zweistellig(datum.day()); break;
        case 'M': result += zweistellig(datum.month()); break;
        case 'y': result += std::to_string(datum.year()); break;
        case 'H': result += zweistellig(static_cast<int>(zeit.hours())); break;
        case 'm': result += zweistellig(static_cast<int>(zeit.minutes())); break;
        default: result += zweistellig(static_cast<int>(zeit.seconds())); break;
        }
        // Puts one separator between two neighbouring parts and none after the last, so "dd.MM."
        // also prints "05.03".
        if (i + 1 < reihenfolge.size() && i < trenner.size()) {
            result += trenner[i];
        }
    }
    return result;
}

boost::posix_time::ptime makeDate(int day, int month, int year)
{
    // Boost does the calendar check by throwing; the handler turns that into not_a_date_time, so
    // 31 February is reported through the return value.
    try {
        return boost::posix_time::ptime(boost::gregorian::date(static_cast<unsigned short>(year),
                                                               static_cast<unsigned short>(month),
                                                               static_cast<unsigned short>(day)));
    } catch (const std::exception&) {
        return boost::posix_time::ptime(boost::posix_time::not_a_date_time);
    }
}

boost::posix_time::ptime makeTime(int hour, int minute, int second)
{
    if (hour < 0 || minute < 0 || second < 0 || hour > 23 || minute > 59 || second > 59) {
        return boost::posix_time::ptime(boost::posix_time::not_a_date_time);
    }
    // The date is a mere carrier for the time of day; combineDateTime takes just the time from
    // such a value.
    return boost::posix_time::ptime(boost::gregorian::date(1970, 1, 1),
                                    boost::posix_time::time_duration(hour, minute, second));
}

boost::posix_time::ptime combineDateTime(const boost::posix_time::ptime& datum, const boost::posix_time::ptime& zeit)
{
    // One special argument makes the whole result not_a_date_time, since date() and time_of_day()
    // need an ordinary time point.
    if (datum.is_special() || zeit.is_special()) {
        return boost::posix_time::ptime(boost::posix_time::not_a_date_time);
    }
    return boost::posix_time::ptime(datum.date(), zeit.time_of_day());
}

boost::gregorian::date lastDayOfMonth(const boost::gregorian::date& datum)
{
    return datum.end_of_month();
}

int currentYear()
{
    return getDatumHeute().year();
}

int expandTwoDigitYear(int yy, int aktuellesJahr)
{
    // Cuts the year down to its century: 2024 becomes 2000.
    const int jahrhundert = aktuellesJahr / 100 * 100;
    const int jahr = yy + jahrhundert;
    // A year later than the current one moves back a century, so the result does not lie in the
    // future. In 2024, 24 gives 2024 and 25 gives 1925.
    return jahr > aktuellesJahr ? jahr - 100 : jahr;
}

int expandTwoDigitYear(int yy)
{
    return expandTwoDigitYear(yy, currentYear());
}

int findDateToken(const std::string& text, const std::string& token)
{
    // Another token is a mistake of the caller and is reported by an exception, which keeps it
    // apart from -1 for a token that is absent.
    if (token != "dd" && token != "MM" && token != "yy" && token != "yyyy") {
        throw std::exception();
    }
    // "yy" is also found inside "yyyy", so ask for the four-letter form first, as isValidDateText
    // does.
    const std::size_t pos = text.find(token);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int parseIntAt(const std::string& text, int position, int length)
{
    // Position -1 from findDateToken may be passed straight in and comes back as -1, meaning no
    // such field. Characters that are no digits throw instead, so both cases stay apart.
    if (position < 0 || length < 0 || static_cast<std::size_t>(position) + static_cast<std::size_t>(length) > text.size()) {
        return -1;
    }
    const std::string stueck = text.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(length));
    // std::stoi alone would accept a leading blank or sign and stop quietly at the first letter.
    if (!nurZiffern(stueck)) {
        throw std::invalid_argument("keine Zahl: " + stueck);
    }
    return std::stoi(stueck);
}

bool isDayMonthWithoutYear(const std::string& pattern)
{
    return pattern.find('y') == std::string::npos && pattern.find('d') != std::string::npos
           && pattern.find('M') != std::string::npos;
}

bool isValidDateText(const std::string& value, const std::string& pattern)
{
    try {
        // With equal lengths, the positions found in the pattern can be used in the value. The
        // characters between the fields are not compared.
        if (value.size() != pattern.size()) {
            return false;
        }
        const int pd = findDateToken(pattern, "dd");
        const int pm = findDateToken(pattern, "MM");
        const int py4 = findDateToken(pattern, "yyyy");
        // Asked for only without "yyyy", because "yy" would be found inside it and the first two
        // digits taken for the year.
        const int py2 = py4 < 0 ? findDateToken(pattern, "yy") : -1;
        if (pd < 0 && pm < 0 && py4 < 0 && py2 < 0) {
            return false;
        }
        const int tag = parseIntAt(value, pd, 2);
        const int monat = parseIntAt(value, pm, 2);
        int jahr = parseIntAt(value, py4, 4);
        if (py2 >= 0) {
            const int yy = parseIntAt(value, py2, 2);
            if (yy == -1) {
                return false;
            }
            jahr = expandTwoDigitYear(yy);
        }
        // Also protects the table access below: past this point, a month that is part of the
        // pattern lies between 1 and 12.
        if (pm >= 0 && (monat < 1 || monat > 12)) {
            return false;
        }
        // Without a day the month check has settled it: "02.2024" is valid by "MM.yyyy".
        if (pd < 0) {
            return true;
        }
        // A day without a month is refused. The month would be -1 here and must not reach the
        // index below.
        if (pm < 0) {
            return false;
        }
        static constexpr int kMonatsLaengen[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int maxTag = kMonatsLaengen[monat - 1];
        // An absent year is -1 and leaves February at 28 days, the same rule as in
        // sindTeileGueltig.
        if (monat == 2 && jahr >= 0 && istSchaltjahr(jahr)) {
            ++maxTag;
        }
        return tag >= 1 && tag <= maxTag;
    } catch (...) {
        // A field with other characters than digits, such as "3a", arrives here as an exception
        // from parseIntAt and counts as an invalid date.
        return false;
    }
}

} // namespace korvelrules_51_0
