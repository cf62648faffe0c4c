/*
 * Holds a time of day as separate fields and does arithmetic and comparison on milliseconds since
 * midnight. timeValue turns fields into that count; assignWrapped brings a sum or difference back
 * into one day and reports the days crossed. Formatting prints the raw fields, so a field out of
 * range is shown as it is although it counts as 0 in calculations.
 */
#include "util/SimpleTime.h"

#include "util/Clock.h"
#include "util/Number.h"
#include "util/TextRewrite.h"
#include "util/TextSearch.h"

namespace tavo::util {

namespace {

// Each field is judged alone: 25:10:00 gives 600000, the ten minutes without the hour. The
// milliseconds are added unchecked, so 1500 counts in full.
std::int64_t timeValue(int hour, int minute, int second, int millisecond)
{
    // Compared unsigned, so negative fields count as 0 too.
    const std::int64_t s = static_cast<unsigned>(second) < 60u ? second : 0;
    const std::int64_t m = static_cast<unsigned>(minute) < 60u ? minute : 0;
    const std::int64_t h = static_cast<unsigned>(hour) < 24u ? hour : 0;
    return millisecond + 1000 * s + 60000 * m + 3600000 * h;
}

std::string padded(int value, std::size_t width)
{
    return padZerosSigned(util::toString(value), width);
}

} // namespace

SimpleTime::SimpleTime()
{
    // One reading for all fields keeps them consistent when a second or an hour is just turning.
    const LocalClockReading now = readLocalClock();
    hour_ = now.hour;
    minute_ = now.minute;
    second_ = now.second;
    millisecond_ = now.millisecond;
}

SimpleTime::SimpleTime(int hour, int minute, int second, int millisecond)
    : millisecond_(millisecond), second_(second), minute_(minute), hour_(hour)
{
}

SimpleTime::~SimpleTime() = default;

SimpleTime SimpleTime::parse(const std::string& text)
{
    // The text is consumed from the right, so the order of the next three lines matters:
    // "12:34:56" gives up 56, then 34, and leaves 12.
    std::string rest = text;
    const int second = toInt(splitOffAfterLastOf(rest, kTimeSeparator));
    const int minute = toInt(splitOffAfterLastOf(rest, kTimeSeparator));
    const int hour = toInt(leftChars(rest, 2));
    return SimpleTime(hour, minute, second, 0);
}

SimpleTime SimpleTime::fromMillis(std::int64_t millis)
{
    if (millis < 0 || millis >= kMillisPerDay) {
        return SimpleTime(0, 0, 0, 0);
    }
    // Below one day the value fits an int. 3723004 splits into 1 hour, 2 minutes, 3 seconds and 4
    // milliseconds.
    const auto v = static_cast<int>(millis);
    return SimpleTime(v / 3600000, v % 3600000 / 60000, v % 60000 / 1000, v % 1000);
}

std::int64_t SimpleTime::value() const
{
    return timeValue(hour_, minute_, second_, millisecond_);
}

int SimpleTime::assignWrapped(std::int64_t total)
{
    std::int64_t days = total / kMillisPerDay;
    std::int64_t rest = total % kMillisPerDay;
    // Division truncates toward zero, so a negative total leaves a negative rest. For -1 the rest
    // becomes 86399999 and the days -1, which is 23:59:59.999 of the day before.
    if (rest < 0) {
        rest += kMillisPerDay;
        --days;
    }
    // The rest now lies within one day, so fromMillis does not fall back to zeros.
    setTime(fromMillis(rest));
    return static_cast<int>(days);
}

int SimpleTime::add(int hour, int minute, int second, int millisecond)
{
    // 23:30 plus one hour stores 00:30 and returns 1.
    return assignWrapped(value() + timeValue(hour, minute, second, millisecond));
}

int SimpleTime::subtract(int hour, int minute, int second, int millisecond)
{
    // 00:30 minus one hour stores 23:30 and returns -1.
    return assignWrapped(value() - timeValue(hour, minute, second, millisecond));
}

// The day carry returned by add is dropped, so the time just wraps around midnight. Callers who
// need the carry must use add itself.
SimpleTime& SimpleTime::operator+=(const SimpleTime& other)
{
    add(other.hour_, other.minute_, other.second_, other.millisecond_);
    return *this;
}

// Wraps like the addition and drops the borrowed days.
SimpleTime& SimpleTime::operator-=(const SimpleTime& other)
{
    subtract(other.hour_, other.minute_, other.second_, other.millisecond_);
    return *this;
}

std::string SimpleTime::format(const std::string& pattern) const
{
    const std::string hh = padded(hour_, 2);
    // On the twelve-hour clock hours 0 and 12 both print as 12, and 13 prints as 01.
    const std::string ii = padded(hour_ % 12 == 0 ? 12 : hour_ % 12, 2);
    const std::string mm = padded(minute_, 2);
    const std::string ss = padded(second_, 2);
    const std::string ampm = hour_ < 12 ? "am" : "pm";
    // Upper and lower case are different tokens: %R is hours and minutes, %r the twelve-hour time
    // with am or pm. The inserted values bring in no new token.
    std::string out = replaceAll(pattern, "%H", hh);
    out = replaceAll(out, "%I", ii);
    out = replaceAll(out, "%M", mm);
    out = replaceAll(out, "%p", ampm);
    out = replaceAll(out, "%r", ii + kTimeSeparator + mm + kTimeSeparator + ss + " " + ampm);
    out = replaceAll(out, "%R", hh + kTimeSeparator + mm);
    out = replaceAll(out, "%S", ss);
    out = replaceAll(out, "%T", hh + kTimeSeparator + mm + kTimeSeparator + ss);
    return replaceAll(out, "%X", padded(millisecond_, 3));
}

std::string SimpleTime::toString() const
{
    return format("%T");
}

void SimpleTime::setTime(const SimpleTime& other)
{
    millisecond_ = other.millisecond_;
    second_ = other.second_;
    minute_ = other.minute_;
    hour_ = other.hour_;
}

// The first operand is a copy; the result wraps at midnight.
SimpleTime operator+(SimpleTime a, const SimpleTime& b) { return a += b; }
SimpleTime operator-(SimpleTime a, const SimpleTime& b) { return a -= b; }
// Comparisons use value(), so 25:00:00 equals 00:00:00.
bool operator==(const SimpleTime& a, const SimpleTime& b) { return a.value() == b.value(); }
bool operator!=(const SimpleTime& a, const SimpleTime& b) { return a.value() != b.value(); }
bool operator<(const SimpleTime& a, const SimpleTime& b) { return a.value() < b.value(); }
bool operator<=(const SimpleTime& a, const SimpleTime& b) { return a.value() <= b.value(); }
bool operator>(const SimpleTime& a, const SimpleTime& b) { return a.value() > b.value(); }
bool operator>=(const SimpleTime& a, const SimpleTime& b) { return a.value() >= b.value(); }

} // namespace tavo::util
