#pragma once

#include "util/SimpleDate.h"
#include "util/SimpleTime.h"

#include <cstdint>
#include <string>

namespace tavo::util {

/// A calendar date with a time of day.
class TavoDate : public SimpleDate, public SimpleTime
{
public:
    /// The signed difference of two moments, split into days and a time of day.
    struct Duration {
        bool notEarlier; ///< this was not earlier than the other
        int days;
        int hours;
        int minutes;
        int seconds;
        int milliseconds;
    };

    /// The current local date and time, from one clock reading.
    TavoDate();
    TavoDate(const SimpleDate& date, const SimpleTime& time);
    /// "d.m.y h:m:s"; the time part may be missing. Throws boost::bad_lexical_cast for a bad part.
    explicit TavoDate(const std::string& text);
    ~TavoDate() override;
    TavoDate(const TavoDate&) = default;
    TavoDate& operator=(const TavoDate&) = default;

    std::int64_t toMillis() const;
    /// "%c" is the whole text (time, blank, date), then the time tokens, then the date tokens.
    std::string format(const std::string& pattern) const;
    /// "%T %F".
    std::string toString() const;

    /// Throws boost::numeric::bad_numeric_cast when the days do not fit a 32-bit int.
    Duration difference(const TavoDate& other) const;

    TavoDate& operator+=(std::int64_t days);
    TavoDate& operator-=(std::int64_t days);
};

TavoDate operator+(TavoDate date, std::int64_t days);
TavoDate operator-(TavoDate date, std::int64_t days);
bool operator==(const TavoDate& a, const TavoDate& b);
bool operator!=(const TavoDate& a, const TavoDate& b);
bool operator<(const TavoDate& a, const TavoDate& b);
bool operator<=(const TavoDate& a, const TavoDate& b);
bool operator>(const TavoDate& a, const TavoDate& b);
bool operator>=(const TavoDate& a, const TavoDate& b);

/// Reads "yyyyMMddHHmmss" (fields of at most 4, 2, 2, 2, 2, 2 digits) into date, fields not read 0,
/// milliseconds 0. False, with date unchanged, when not even the year can be read.
bool parseTimestamp(const std::string& text, TavoDate& date);

} // namespace tavo::util
