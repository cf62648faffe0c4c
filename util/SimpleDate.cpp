/*
 * Converts between calendar fields and a running day number, and does date arithmetic and
 * comparison on that number. A shift goes from the fields through dayNumber to fromDayNumber, and
 * setDate stores the result. Fields may hold an impossible day until such a shift normalises them.
 * Formatting works on the raw fields.
 */
#include "util/SimpleDate.h"

#include "util/Clock.h"
#include "util/Number.h"
#include "util/TextRewrite.h"
#include "util/TextSearch.h"

#include <algorithm>
#include <stdexcept>

namespace tavo::util {

namespace {

constexpr int kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::int64_t kMillisPerDay = 86400000;
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;
// The day number of 31 December 9999.
constexpr std::int64_t kLastDayNumber = 3652059;

// Callers pass the subject of the sentence; the fixed ending is added here.
[[noreturn]] void outOfRange(const std::string& what)
{
    throw std::out_of_range(what + " liegt ausserhalb der Jahre 1 bis 9999");
}

std::string padded(long long value, std::size_t width)
{
    return padZerosSigned(util::toString(value), width);
}

} // namespace

bool isLeapYear(int year)
{
    // Century years need divisibility by 400: 2000 is a leap year, 1900 is not. Years below 1
    // never are.
    return year >= 1 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int daysInMonth(int year, int month)
{
    // The month is checked first because it indexes the table; an invalid month has 0 days.
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && isLeapYear(year) ? 29 : kMonthLengths[month - 1];
}

int daysBeforeMonth(int year, int month)
{
    int days = 0;
    // A month of 1 or less gives 0, and 13 or more gives the length of the whole year.
    for (int m = 1; m < std::min(month, 13); ++m) {
        days += daysInMonth(year, m);
    }
    return days;
}

// Adds the day of the year to 365 days for each earlier year plus their leap days. For 1 March
// 2024 that is 1 + 60 + 365 * 2023 + 5 + 505 - 20 = 738946. An impossible day simply runs on: 31
// February 2023 has the number of 3 March.
std::int64_t dayNumber(int year, int month, int day)
{
    // Widened first so that 365 * y is computed in 64 bits.
    const std::int64_t y = year;
    return day + daysBeforeMonth(year, month) + 365 * y + (y - 1) / 400 + (y - 1) / 4 - (y - 1) / 100 - 365;
}

SimpleDate::SimpleDate()
{
    // One reading supplies all three fields, so they belong to the same day even around midnight.
    const LocalClockReading now = readLocalClock();
    year_ = now.year;
    month_ = now.month;
    day_ = now.day;
}

SimpleDate::SimpleDate(int year, int month, int day) : year_(year), month_(month), day_(day) {}

SimpleDate::~SimpleDate() = default;

SimpleDate SimpleDate::fromDayNumber(std::int64_t number)
{
    // Checked before the estimate, which keeps the product small and the cast to int exact.
    if (number < 1 || number > kLastDayNumber) {
        outOfRange("Die Tagesnummer " + util::toString(static_cast<long long>(number)));
    }
    // Estimate the year from the mean year length, then step to the greatest year whose
    // 1 January is not after the day.
    auto year = static_cast<int>((number - 1) * 400 / 146097 + 1);
    while (year > 1 && dayNumber(year, 1, 1) > number) {
        --year;
    }
    while (dayNumber(year + 1, 1, 1) <= number) {
        ++year;
    }
    const auto dayOfYear = static_cast<int>(number - dayNumber(year, 1, 1) + 1);
    int month = 1;
    // Strictly less, so that the last day stays in its month: day 31 is 31 January. Day 61 of 2024
    // passes 31 and 60 and becomes 1 March.
    while (month < 12 && daysBeforeMonth(year, month + 1) < dayOfYear) {
        ++month;
    }
    return SimpleDate(year, month, dayOfYear - daysBeforeMonth(year, month));
}

SimpleDate SimpleDate::parse(const std::string& text)
{
    // The tokens are taken from a working copy, in the order day, month, year; the original text
    // is still needed for the message.
    std::string rest = text;
    const int day = toInt(nextToken(rest, kDateSeparator));
    const int month = toInt(nextToken(rest, kDateSeparator));
    const int year = toInt(rest);
    // Only the year is checked here. "31.2.2023" is accepted and keeps its fields.
    if (year < kFirstYear || year > kLastYear) {
        outOfRange("Das Datum \"" + text + "\"");
    }
    return SimpleDate(year, month, day);
}

std::int64_t SimpleDate::toMillis() const
{
    // Counts from day number 0, so 1 January of year 1 gives 86400000. This is not the Unix epoch.
    return dayNumber(year_, month_, day_) * kMillisPerDay;
}

std::string SimpleDate::format(const std::string& pattern) const
{
    const std::string dd = padded(day_, 2);
    const std::string mm = padded(month_, 2);
    const std::string yy = padded(year_ % 100, 2);
    const std::string yyyy = padded(year_, 4);
    // Tokens are replaced one after another. The inserted values contain no percent sign, so they
    // bring in no new token. For 2024, %C gives 20 and %y gives 24.
    std::string out = replaceAll(pattern, "%C", padded(year_ / 100, 2));
    out = replaceAll(out, "%d", dd);
    out = replaceAll(out, "%D", dd + kDateSeparator + mm + kDateSeparator + yy);
    // The qualification is needed because the member toString hides the free function.
    out = replaceAll(out, "%e", util::toString(month_));
    out = replaceAll(out, "%F", dd + kDateSeparator + mm + kDateSeparator + yyyy);
    out = replaceAll(out, "%m", mm);
    out = replaceAll(out, "%y", yy);
    return replaceAll(out, "%Y", yyyy);
}

std::string SimpleDate::toString() const
{
    return format("%F");
}

void SimpleDate::addDays(std::int64_t days)
{
    // No step larger than the whole range can land in it; the bound also keeps the sum exact.
    if (days > kLastDayNumber || days < -kLastDayNumber) {
        outOfRange("Das Datum " + toString() + " plus " + util::toString(static_cast<long long>(days)) + " Tage");
    }
    // fromDayNumber checks the resulting day and throws before setDate runs, so a failed shift
    // leaves the date unchanged. Even a shift by 0 normalises: 31.2.2023 becomes 3.3.2023.
    setDate(fromDayNumber(dayNumber(year_, month_, day_) + days));
}

// Has its own check and subtraction, since negating the smallest 64-bit value for a call to
// addDays would overflow.
void SimpleDate::subtractDays(std::int64_t days)
{
    if (days > kLastDayNumber || days < -kLastDayNumber) {
        outOfRange("Das Datum " + toString() + " minus " + util::toString(static_cast<long long>(days)) + " Tage");
    }
    setDate(fromDayNumber(dayNumber(year_, month_, day_) - days));
}

SimpleDate& SimpleDate::operator+=(std::int64_t days)
{
    addDays(days);
    return *this;
}

SimpleDate& SimpleDate::operator-=(std::int64_t days)
{
    subtractDays(days);
    return *this;
}

void SimpleDate::setDate(const SimpleDate& other)
{
    year_ = other.year_;
    month_ = other.month_;
    day_ = other.day_;
}

// The date is taken by value, so the caller's operand stays unchanged.
SimpleDate operator+(SimpleDate date, std::int64_t days) { return date += days; }
SimpleDate operator-(SimpleDate date, std::int64_t days) { return date -= days; }
// All comparisons use the day count rather than the fields, so 31.2.2023 equals 3.3.2023.
bool operator==(const SimpleDate& a, const SimpleDate& b) { return a.toMillis() == b.toMillis(); }
bool operator!=(const SimpleDate& a, const SimpleDate& b) { return a.toMillis() != b.toMillis(); }
bool operator<(const SimpleDate& a, const SimpleDate& b) { return a.toMillis() < b.toMillis(); }
bool operator<=(const SimpleDate& a, const SimpleDate& b) { return a.toMillis() <= b.toMillis(); }
bool operator>(const SimpleDate& a, const SimpleDate& b) { return a.toMillis() > b.toMillis(); }
bool operator>=(const SimpleDate& a, const SimpleDate& b) { return a.toMillis() >= b.toMillis(); }

} // namespace tavo::util
