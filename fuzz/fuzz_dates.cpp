// Date and time reading and day arithmetic over hostile bytes: a date read is one of the years 1 to
// 9999 and formats to a text that reads back as the same day; steps leaving the range are refused.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include <boost/lexical_cast/bad_lexical_cast.hpp>

#include "FuzzSupport.h"
#include "util/SimpleDate.h"
#include "util/SimpleTime.h"
#include "util/TavoDate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tavo::util;
    q71fuzz::Input input(data, size);
    std::int64_t days = 0;
    for (int k = 0; k < 8; ++k) {
        // Builds the number from the high byte down. Shifting as unsigned avoids shifting a
        // negative value; eight bytes of 0xFF give -1, and missing bytes count as 0.
        days = static_cast<std::int64_t>((static_cast<std::uint64_t>(days) << 8) | input.byte());
    }
    const std::string text = input.rest();
    try {
        SimpleDate date = SimpleDate::parse(text);
        Q71_FUZZ_CHECK(date.getYear() >= 1 && date.getYear() <= 9999);
        // Only a day that exists in its month has to read back as itself; a 30 February, should
        // parse let it through, is exempt.
        if (date.getMonth() >= 1 && date.getMonth() <= 12 && date.getDay() >= 1 &&
            date.getDay() <= daysInMonth(date.getYear(), date.getMonth())) {
            Q71_FUZZ_CHECK(SimpleDate::parse(date.toString()) == date);
        }
        date.format("%C%d%D%e%F%m%y%Y");
        try {
            // A refused step throws out_of_range, which also skips the way back.
            date.addDays(days);
            Q71_FUZZ_CHECK(date.getYear() >= 1 && date.getYear() <= 9999);
            date.subtractDays(days);
        } catch (const std::out_of_range&) {
        }
    } catch (const boost::bad_lexical_cast&) {
    } catch (const std::out_of_range&) {
    }
    try {
        const TavoDate moment(text);
        moment.toString();
        // The first day of year 1 is the lower end of the range, which makes the difference as
        // large as the date allows.
        moment.difference(TavoDate(SimpleDate(1, 1, 1), SimpleTime(0, 0, 0, 0)));
    } catch (const boost::bad_lexical_cast&) {
    } catch (const std::out_of_range&) {
    }
    try {
        SimpleTime time = SimpleTime::parse(text);
        // The remainder keeps the hours between -99999 and 99999, so the cast to int loses
        // nothing.
        time.add(static_cast<int>(days % 100000), 0, 0, 0);
        time.toString();
    } catch (const boost::bad_lexical_cast&) {
    }
    TavoDate stamp(SimpleDate(2023, 1, 1), SimpleTime(0, 0, 0, 0));
    if (parseTimestamp(text, stamp)) {
        stamp.toString();
    }
    try {
        // Takes the full 64-bit value, so out_of_range is an expected answer here.
        SimpleDate::fromDayNumber(days);
    } catch (const std::out_of_range&) {
    }
    return 0;
}
