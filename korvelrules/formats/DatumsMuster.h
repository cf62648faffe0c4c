#pragma once

// Date patterns of letters ("dd.MM.yyyy", "dd.MM", "yyyy-MM-dd'T'HH:mm:ss"):
// parsing a text by its pattern, writing a date-time back, and the small date
// helpers of the date formats and date operations.

#include "korvelrules/engine/Pattern.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace korvelrules_51_0 {

// Part letter ('d', 'M', 'y', 'H', 'm', 's') -> number, only for the parts the pattern has.
using DatumsTeile = std::map<char, std::uint16_t>;

std::vector<char> datePartOrder(const std::string& pattern);
std::vector<char> separatorCharsOf(const std::string& pattern);
// The anchored regular expression with one group per part and per separator.
std::string datePartRegexText(const std::string& pattern);
Pattern buildDatePartRegex(const std::string& pattern);
// Empty when the value does not fit the pattern.
std::vector<std::uint16_t> parseDateNumbers(const std::string& value, const std::string& pattern);
// Empty when the value does not fit the pattern.
DatumsTeile parseDateParts(const std::string& value, const std::string& pattern);
bool isParsableDate(const std::string& value, const std::string& pattern);
bool areDatePartsValid(const DatumsTeile& parts);
// Absent parts default to 01.01.1970 00:00:00; impossible values make the date library throw.
boost::posix_time::ptime buildDateTime(const DatumsTeile& parts);
// Throws std::runtime_error when the value does not fit or its parts are impossible.
boost::posix_time::ptime parseDateOrThrow(const std::string& value, const std::string& pattern);
// As parseDateOrThrow, but not-a-date-time instead of either exception: for checks that
// report an unparsable value as a finding.
boost::posix_time::ptime parseValidDate(const std::string& value, const std::string& pattern);
// Throws std::runtime_error when the value does not fit; the parts are not tested, so
// the date library may throw for impossible values.
boost::posix_time::ptime parseDate(const std::string& value, const std::string& pattern);
std::string formatDate(const boost::posix_time::ptime& dateTime, const std::string& pattern);

boost::posix_time::ptime makeDate(int day, int month, int year);
boost::posix_time::ptime makeTime(int hour, int minute, int second);
boost::posix_time::ptime combineDateTime(const boost::posix_time::ptime& datum,
                                         const boost::posix_time::ptime& zeit);
boost::gregorian::date lastDayOfMonth(const boost::gregorian::date& datum);
int currentYear();
int expandTwoDigitYear(int yy, int aktuellesJahr);
int expandTwoDigitYear(int yy);
// Throws std::exception for a token other than "dd", "MM", "yy" and "yyyy".
int findDateToken(const std::string& text, const std::string& token);
// -1 when the position is -1 or the text is too short; throws std::invalid_argument
// when the characters are not digits.
int parseIntAt(const std::string& text, int position, int length);
bool isDayMonthWithoutYear(const std::string& pattern);
bool isValidDateText(const std::string& value, const std::string& pattern);

} // namespace korvelrules_51_0
