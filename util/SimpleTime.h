#pragma once

#include <cstdint>
#include <string>

namespace tavo::util {

/// The separator of time texts, ":".
inline const std::string kTimeSeparator = ":";

/// A time of day; the fields are not validated.
class SimpleTime
{
public:
    static constexpr std::int64_t kMillisPerDay = 86400000;

    /// The current local time.
    SimpleTime();
    SimpleTime(int hour, int minute, int second, int millisecond);
    virtual ~SimpleTime();
    SimpleTime(const SimpleTime&) = default;
    SimpleTime& operator=(const SimpleTime&) = default;

    /// "h:m:s": second and minute from the right, the hour from the first two characters of the rest;
    /// throws boost::bad_lexical_cast when a part is not an integer.
    static SimpleTime parse(const std::string& text);
    /// Hours, minutes, seconds and milliseconds of a duration below one day; all zeros otherwise.
    static SimpleTime fromMillis(std::int64_t millis);

    int getHour() const { return hour_; }
    int getMinute() const { return minute_; }
    int getSecond() const { return second_; }
    int getMillisecond() const { return millisecond_; }

    /// Milliseconds since midnight; an hour, minute or second out of range counts as 0.
    std::int64_t value() const;

    /// Adds a time of day; returns the whole days carried.
    int add(int hour, int minute, int second, int millisecond);
    /// Subtracts a time of day; returns the days borrowed (0 or negative).
    int subtract(int hour, int minute, int second, int millisecond);
    SimpleTime& operator+=(const SimpleTime& other);
    SimpleTime& operator-=(const SimpleTime& other);

    /// Tokens %H %I %M %p %r %R %S %T %X (milliseconds).
    std::string format(const std::string& pattern) const;
    std::string toString() const;

protected:
    void setTime(const SimpleTime& other);

private:
    /// Sets the time to value modulo one day and returns the days, both rounded toward minus infinity.
    int assignWrapped(std::int64_t value);

    int millisecond_;
    int second_;
    int minute_;
    int hour_;
};

SimpleTime operator+(SimpleTime a, const SimpleTime& b);
SimpleTime operator-(SimpleTime a, const SimpleTime& b);
bool operator==(const SimpleTime& a, const SimpleTime& b);
bool operator!=(const SimpleTime& a, const SimpleTime& b);
bool operator<(const SimpleTime& a, const SimpleTime& b);
bool operator<=(const SimpleTime& a, const SimpleTime& b);
bool operator>(const SimpleTime& a, const SimpleTime& b);
bool operator>=(const SimpleTime& a, const SimpleTime& b);

} // namespace tavo::util
