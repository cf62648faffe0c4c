/*
 * Joins a date and a time of day, inherited as two bases, into one moment measured in
 * milliseconds. Comparisons and differences go through toMillis, which adds both parts. Texts are
 * split at the first blank and each half is parsed by its own base. Shifting by days changes the
 * date and leaves the time alone.
 */
#include "util/TavoDate.h"

#include "util/Clock.h"
#include "util/TextRewrite.h"
#include "util/TextSearch.h"

#include <boost/numeric/conversion/cast.hpp>

#include <cstdio>

namespace tavo::util {

namespace {

SimpleDate datePartOf(const std::string& text)
{
    std::string date;
    std::string time;
    splitAtFirst(" ", text, date, time);
    return SimpleDate::parse(date);
}

SimpleTime timePartOf(const std::string& text)
{
    std::string date;
    std::string time;
    splitAtFirst(" ", text, date, time);
    // A text without a time part means midnight.
    return SimpleTime::parse(time.empty() ? "00:00:00" : time);
}

} // namespace

// The bases get fixed values first because their default constructors would each read the clock,
// and two readings could fall on different sides of midnight.
TavoDate::TavoDate() : SimpleDate(1, 1, 1), SimpleTime(0, 0, 0, 0)
{
    const LocalClockReading now = readLocalClock();
    setDate(SimpleDate(now.year, now.month, now.day));
    setTime(SimpleTime(now.hour, now.minute, now.second, now.millisecond));
}

TavoDate::TavoDate(const SimpleDate& date, const SimpleTime& time) : SimpleDate(date), SimpleTime(time) {}

TavoDate::TavoDate(const std::string& text) : SimpleDate(datePartOf(text)), SimpleTime(timePartOf(text)) {}

TavoDate::~TavoDate() = default;

// Hides the date's version, which is not virtual: through a SimpleDate reference the time of day
// is not counted.
std::int64_t TavoDate::toMillis() const
{
    return SimpleDate::toMillis() + value();
}

std::string TavoDate::format(const std::string& pattern) const
{
    // The two bases use different token letters, such as %M for minutes and %m for the month, so
    // neither pass consumes the other's tokens.
    return SimpleDate::format(SimpleTime::format(replaceAll(pattern, "%c", toString())));
}

std::string TavoDate::toString() const
{
    // The time comes first, whereas the text constructor expects the date first, so this output
    // cannot be read back by it.
    return SimpleTime::toString() + " " + SimpleDate::toString();
}

TavoDate::Duration TavoDate::difference(const TavoDate& other) const
{
    const std::int64_t a = toMillis();
    const std::int64_t b = other.toMillis();
    // The size is split without a sign; notEarlier carries the direction. A gap of 90123004 gives
    // 1 day, 1 hour, 2 minutes, 3 seconds and 4 milliseconds.
    const std::int64_t diff = a >= b ? a - b : b - a;
    const int days = boost::numeric_cast<int>(diff / kMillisPerDay);
    const SimpleTime rest = SimpleTime::fromMillis(diff % kMillisPerDay);
    return {a >= b, days, rest.getHour(), rest.getMinute(), rest.getSecond(), rest.getMillisecond()};
}

// Declared again because the name would otherwise be found in both bases and be ambiguous.
TavoDate& TavoDate::operator+=(std::int64_t days)
{
    addDays(days);
    return *this;
}

TavoDate& TavoDate::operator-=(std::int64_t days)
{
    subtractDays(days);
    return *this;
}

TavoDate operator+(TavoDate date, std::int64_t days) { return date += days; }
TavoDate operator-(TavoDate date, std::int64_t days) { return date -= days; }
// Without these overloads a comparison would fit both bases equally well and not compile.
bool operator==(const TavoDate& a, const TavoDate& b) { return a.toMillis() == b.toMillis(); }
bool operator!=(const TavoDate& a, const TavoDate& b) { return a.toMillis() != b.toMillis(); }
bool operator<(const TavoDate& a, const TavoDate& b) { return a.toMillis() < b.toMillis(); }
bool operator<=(const TavoDate& a, const TavoDate& b) { return a.toMillis() <= b.toMillis(); }
bool operator>(const TavoDate& a, const TavoDate& b) { return a.toMillis() > b.toMillis(); }
bool operator>=(const TavoDate& a, const TavoDate& b) { return a.toMillis() >= b.toMillis(); }

bool parseTimestamp(const std::string& text, TavoDate& date)
{
    int fields[6] = {0, 0, 0, 0, 0, 0};
    const int read = std::sscanf(text.c_str(), "%4d%2d%2d%2d%2d%2d", &fields[0], &fields[1], &fields[2],
                                 &fields[3], &fields[4], &fields[5]);
    // An empty text yields a negative count, which is covered too. "202403" reads two fields and
    // leaves day 0, as no range is checked.
    if (read < 1) {
        return false;
    }
    date = TavoDate(SimpleDate(fields[0], fields[1], fields[2]), SimpleTime(fields[3], fields[4], fields[5], 0));
    return true;
}

} // namespace tavo::util
