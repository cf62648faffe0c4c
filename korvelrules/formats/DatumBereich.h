#pragma once

// Periods: two dates of one pattern joined by a range separator ("01.01-30.06"),
// and the value class of a period that the rule operations compare.

#include "korvelrules/formats/TeilbekanntesDatum.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <string>
#include <utility>
#include <vector>

namespace korvelrules_51_0 {

class ValidationLogger;

// Before and after the first separator (an absent separator gives the whole value
// and the empty text); an empty separator halves the value.
std::pair<std::string, std::string> splitDateRange(const std::string& value, const std::string& separator);

// The years of start and end: both the given year, unless a range kind allows the
// turn of the year and the dates in that year are reversed; then kind 2 moves the
// start into the previous year and kind 1 the end into the next.
std::pair<int, int> dateRangeYears(const std::string& first, const std::string& second, const std::string& pattern,
                                   bool punktTagMonat, int year, int bereichsArt);

std::pair<TeilbekanntesDatum, TeilbekanntesDatum> parseDateRange(const std::string& value,
                                                                 const std::string& separator,
                                                                 const std::string& pattern, bool punktTagMonat,
                                                                 int year, int bereichsArt);

class DatumBereich {
public:
    // Throws std::runtime_error when start or end is not a date.
    DatumBereich(const boost::posix_time::ptime& start, const boost::posix_time::ptime& end,
                 const ValidationLogger* logger);

    const boost::posix_time::ptime& getStart() const { return start_; }
    const boost::posix_time::ptime& getEnd() const { return end_; }

    bool isValid() const;
    // Periods that touch at one instant overlap.
    bool overlaps(const DatumBereich& other) const;
    bool overlapsAny(const std::vector<DatumBereich>& others) const;

private:
    boost::posix_time::ptime start_;
    boost::posix_time::ptime end_;
    [[maybe_unused]] const ValidationLogger* logger_;
};

} // namespace korvelrules_51_0
