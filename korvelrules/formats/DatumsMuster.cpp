#include "korvelrules/formats/DatumsMuster.h"

#include "korvelrules/engine/GermanTime.h"

#include <boost/algorithm/string/replace.hpp>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace korvelrules_51_0 {

namespace {

bool istTeilBuchstabe(char c)
{
    return c == 'y' || c == 'd' || c == 'M' || c == 'H' || c == 'm' || c == 's';
}

std::string ohneQuotiertesT(const std::string& pattern)
{
    return boost::algorithm::replace_all_copy(pattern, "'T'", "T");
}

bool nurZiffern(const std::string& text)
{
    return !text.empty()
           && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool istSchaltjahr(int jahr)
{
    return jahr % 400 == 0 || (jahr % 4 == 0 && jahr % 100 != 0);
}

std::string zweistellig(int wert)
{
    return (wert < 10 ? "0" : "") + std::to_string(wert);
}

const char* kKeineTeileListe = "ParserFehler - es konnte keine \"datumPartsList\" aufgebaut werden.";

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
    return Pattern(datePartRegexText(pattern), 0);
}

std::vector<std::uint16_t> parseDateNumbers(const std::string& value, const std::string& pattern)
{
    // Date patterns are few: each is compiled once and kept in the engine's cache.
    Matcher matcher(getPattern(datePartRegexText(pattern)), value);
    if (!matcher.matches()) {
        return {};
    }
    const std::vector<char> trenner = separatorCharsOf(pattern);
    std::size_t naechsterTrenner = 0;
    std::vector<std::uint16_t> result;
    for (int i = 1; i < matcher.groupCount(); ++i) {
        const std::string gruppe = matcher.group(i);
        if (nurZiffern(gruppe)) {
            result.push_back(static_cast<std::uint16_t>(std::stoul(gruppe)));
            continue;
        }
        if (naechsterTrenner >= trenner.size() || gruppe != std::string(1, trenner[naechsterTrenner])) {
            return {};
        }
        ++naechsterTrenner;
    }
    return result;
}

DatumsTeile parseDateParts(const std::string& value, const std::string& pattern)
{
    const std::vector<char> reihenfolge = datePartOrder(pattern);
    if (reihenfolge.empty()) {
        return {};
    }
    const std::vector<std::uint16_t> zahlen = parseDateNumbers(value, pattern);
    if (zahlen.size() != reihenfolge.size()) {
        return {};
    }
    DatumsTeile teile;
    for (std::size_t i = 0; i < reihenfolge.size(); ++i) {
        teile[reihenfolge[i]] = zahlen[i];
    }
    return teile;
}

bool isParsableDate(const std::string& value, const std::string& pattern)
{
    return !parseDateParts(value, pattern).empty();
}

bool areDatePartsValid(const DatumsTeile& parts)
{
    const auto teil = [&parts](char c) {
        const auto it = parts.find(c);
        return it == parts.end() ? -1 : static_cast<int>(it->second);
    };
    const int monat = teil('M');
    const int tag = teil('d');
    const int jahr = teil('y');
    if (parts.count('M') != 0 && (monat < 1 || monat > 12)) {
        return false;
    }
    if (parts.count('d') != 0) {
        static constexpr int kMonatsLaengen[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int maxTag = 31;
        if (monat > 0) {
            maxTag = kMonatsLaengen[monat - 1];
            if (monat == 2 && jahr >= 0 && istSchaltjahr(jahr)) {
                maxTag = 29;
            }
        }
        if (tag < 1 || tag > maxTag) {
            return false;
        }
    }
    if (parts.count('y') != 0 && (jahr < 1400 || jahr > 9999)) {
        return false;
    }
    if (parts.count('H') != 0 && teil('H') > 23) {
        return false;
    }
    if (parts.count('m') != 0 && teil('m') > 59) {
        return false;
    }
    return parts.count('s') == 0 || teil('s') <= 59;
}

boost::posix_time::ptime buildDateTime(const DatumsTeile& parts)
{
    const auto teil = [&parts](char c, int vorgabe) {
        const auto it = parts.find(c);
        return it == parts.end() ? vorgabe : static_cast<int>(it->second);
    };
    const boost::gregorian::date datum(static_cast<unsigned short>(teil('y', 1970)),
                                       static_cast<unsigned short>(teil('M', 1)),
                                       static_cast<unsigned short>(teil('d', 1)));
    return boost::posix_time::ptime(datum,
                                    boost::posix_time::time_duration(teil('H', 0), teil('m', 0), teil('s', 0)));
}

boost::posix_time::ptime parseDateOrThrow(const std::string& value, const std::string& pattern)
{
    const DatumsTeile teile = parseDateParts(value, pattern);
    if (teile.empty()) {
        throw std::runtime_error(kKeineTeileListe);
    }
    if (!areDatePartsValid(teile)) {
        throw std::runtime_error("ParserFehler - Die einzelnen Werte fuer Tag, Monat, Jahr, Stunde, Minute und "
                                 "Sekunde sind ungueltig.");
    }
    return buildDateTime(teile);
}

boost::posix_time::ptime parseDate(const std::string& value, const std::string& pattern)
{
    // A value that does not fit is a failure: defaulting every part would turn it
    // into 01.01.1970 without anybody noticing.
    const DatumsTeile teile = parseDateParts(value, pattern);
    if (teile.empty()) {
        throw std::runtime_error(kKeineTeileListe);
    }
    return buildDateTime(teile);
}

std::string formatDate(const boost::posix_time::ptime& dateTime, const std::string& pattern)
{
    if (dateTime.is_special()) {
        return std::string();
    }
    const boost::gregorian::date datum = dateTime.date();
    const boost::posix_time::time_duration zeit = dateTime.time_of_day();
    const std::vector<char> trenner = separatorCharsOf(pattern);
    const std::vector<char> reihenfolge = datePartOrder(pattern);
    if (reihenfolge.empty()) {
        const std::string sep = trenner.empty() ? std::string() : std::string(1, trenner.front());
        return std::to_string(datum.day()) + sep + std::to_string(datum.month()) + sep
               + std::to_string(datum.year());
    }
    std::string result;
    for (std::size_t i = 0; i < reihenfolge.size(); ++i) {
        switch (reihenfolge[i]) {
        case 'd': result += zweistellig(datum.day()); break;
        case 'M': result += zweistellig(datum.month()); break;
        case 'y': result += std::to_string(datum.year()); break;
        case 'H': result += zweistellig(static_cast<int>(zeit.hours())); break;
        case 'm': result += zweistellig(static_cast<int>(zeit.minutes())); break;
        default: result += zweistellig(static_cast<int>(zeit.seconds())); break;
        }
        if (i + 1 < reihenfolge.size() && i < trenner.size()) {
            result += trenner[i];
        }
    }
    return result;
}

boost::posix_time::ptime makeDate(int day, int month, int year)
{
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
    return boost::posix_time::ptime(boost::gregorian::date(1970, 1, 1),
                                    boost::posix_time::time_duration(hour, minute, second));
}

boost::posix_time::ptime combineDateTime(const boost::posix_time::ptime& datum, const boost::posix_time::ptime& zeit)
{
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
    const int jahrhundert = aktuellesJahr / 100 * 100;
    const int jahr = yy + jahrhundert;
    return jahr > aktuellesJahr ? jahr - 100 : jahr;
}

int expandTwoDigitYear(int yy)
{
    return expandTwoDigitYear(yy, currentYear());
}

int findDateToken(const std::string& text, const std::string& token)
{
    if (token != "dd" && token != "MM" && token != "yy" && token != "yyyy") {
        throw std::exception();
    }
    const std::size_t pos = text.find(token);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int parseIntAt(const std::string& text, int position, int length)
{
    if (position < 0 || length < 0 || static_cast<std::size_t>(position) + static_cast<std::size_t>(length) > text.size()) {
        return -1;
    }
    const std::string stueck = text.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(length));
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
        if (value.size() != pattern.size()) {
            return false;
        }
        const int pd = findDateToken(pattern, "dd");
        const int pm = findDateToken(pattern, "MM");
        const int py4 = findDateToken(pattern, "yyyy");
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
        if (pm >= 0 && (monat < 1 || monat > 12)) {
            return false;
        }
        if (pd < 0) {
            return true;
        }
        if (pm < 0) {
            return false;
        }
        static constexpr int kMonatsLaengen[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int maxTag = kMonatsLaengen[monat - 1];
        if (monat == 2 && jahr >= 0 && istSchaltjahr(jahr)) {
            ++maxTag;
        }
        return tag >= 1 && tag <= maxTag;
    } catch (...) {
        return false;
    }
}

} // namespace korvelrules_51_0
