#pragma once

#include <cstdint>
#include <string>

namespace tavo::util {

/// The separator of date texts, ".".
inline const std::string kDateSeparator = ".";

// Proleptic Gregorian calendar; the counting is exact for the years 1 to 9999.
bool isLeapYear(int year);
int daysInMonth(int year, int month);
/// Days of the months before month (months outside 1 to 12 are cut to that range).
int daysBeforeMonth(int year, int month);
/// 1 January of year 1 has the day number 1.
std::int64_t dayNumber(int year, int month, int day);

/// A calendar date; the fields are not validated.
class SimpleDate
{
public:
    /// Today's local date.
    SimpleDate();
    SimpleDate(int year, int month, int day);
    virtual ~SimpleDate();
    SimpleDate(const SimpleDate&) = default;
    SimpleDate& operator=(const SimpleDate&) = default;

    /// The date of a day number.
    static SimpleDate fromDayNumber(std::int64_t number);
    /// "d.m.y"; throws boost::bad_lexical_cast when a part is not an integer.
    static SimpleDate parse(const std::string& text);

    int getYear() const { return year_; }
    int getMonth() const { return month_; }
    int getDay() const { return day_; }
    void setYear(int year) { year_ = year; }
    void setMonth(int month) { month_ = month; }
    void setDay(int day) { day_ = day; }

    std::int64_t toMillis() const;
    /// Tokens %C %d %D %e (month without zero) %F (d.m.Y) %m %y %Y.
    std::string format(const std::string& pattern) const;
    std::string toString() const;

    void addDays(std::int64_t days);
    void subtractDays(std::int64_t days);
    SimpleDate& operator+=(std::int64_t days);
    SimpleDate& operator-=(std::int64_t days);

protected:
    void setDate(const SimpleDate& other);

private:
    int year_;
    int month_;
    int day_;
};

SimpleDate operator+(SimpleDate date, std::int64_t days);
SimpleDate operator-(SimpleDate date, std::int64_t days);
bool operator==(const SimpleDate& a, const SimpleDate& b);
bool operator!=(const SimpleDate& a, const SimpleDate& b);
bool operator<(const SimpleDate& a, const SimpleDate& b);
bool operator<=(const SimpleDate& a, const SimpleDate& b);
bool operator>(const SimpleDate& a, const SimpleDate& b);
bool operator>=(const SimpleDate& a, const SimpleDate& b);

} // namespace tavo::util
