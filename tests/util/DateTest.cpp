/*
 * Checks the calendar arithmetic and the date, time and timestamp types built on it. Dates are
 * turned into day numbers counted from 1 January of year 1, moved there and turned back, with
 * Boost's Gregorian calendar as the independent reference. Times carry whole days over when they
 * wrap, and the combined type joins both. The default constructors read a replaceable clock source
 * that is shared by the whole process, so a test that swaps it must put it back.
 */
#include "util/TavoDate.h"

#include "util/Clock.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <boost/numeric/conversion/converter_policies.hpp>
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

using namespace tavo::util;

namespace {
// Gives dates one sortable text form, so a failed comparison prints something readable.
std::string ymd(const SimpleDate& d)
{
    return d.format("%Y-%m-%d");
}
} // namespace

TEST(Calendar, CountsLeapYearsAndDayNumbers)
{
    EXPECT_FALSE(isLeapYear(1900));
    EXPECT_FALSE(isLeapYear(2100));
    EXPECT_TRUE(isLeapYear(2000));
    EXPECT_TRUE(isLeapYear(2024));
    // Year 0 is divisible by 400 but lies outside the calendar, so it does not count as a leap
    // year.
    EXPECT_FALSE(isLeapYear(0));
    EXPECT_EQ(dayNumber(1, 1, 1), 1);
    EXPECT_EQ(daysInMonth(2024, 2), 29);
    // January and February 2023 have 31 + 28 = 59 days.
    EXPECT_EQ(daysBeforeMonth(2023, 3), 59);
}

TEST(Calendar, DayNumbersAreTheGregorianOrdinalAndRoundTrip)
{
    // The ordinal of 1 January of year 1 is 1; boost counts Julian day numbers.
    constexpr long kJulianDayOfOrdinalZero = 1721425;
    // Walks through each day of two centuries, including 1900 and 2100, which are not leap years,
    // and 2000, which is. The ASSERTs stop at the first wrong day instead of reporting thousands.
    for (boost::gregorian::date d(1900, 1, 1); d <= boost::gregorian::date(2100, 12, 31);
         d += boost::gregorian::days(1)) {
        const SimpleDate date(d.year(), d.month(), d.day());
        const std::int64_t n = dayNumber(date.getYear(), date.getMonth(), date.getDay());
        ASSERT_EQ(n, d.julian_day() - kJulianDayOfOrdinalZero) << ymd(date);
        ASSERT_EQ(ymd(SimpleDate::fromDayNumber(n)), ymd(date));
    }
}

TEST(Calendar, CoversTheYearsOneTo9999)
{
    for (const SimpleDate& d : {SimpleDate(1, 1, 1), SimpleDate(1, 12, 31), SimpleDate(400, 2, 29),
                                SimpleDate(1600, 12, 31), SimpleDate(9999, 12, 31)}) {
        EXPECT_EQ(ymd(SimpleDate::fromDayNumber(dayNumber(d.getYear(), d.getMonth(), d.getDay()))), ymd(d));
    }
    // 9999 years of 365 days make 3649635, and the leap days add 2499 - 99 + 24 = 2424, which
    // gives 3652059.
    EXPECT_EQ(dayNumber(9999, 12, 31), 3652059);
}

TEST(Calendar, RefusesResultsOutsideTheYearsOneTo9999)
{
    // The parts of these texts are readable numbers, so the refusal is about the range and not a
    // bad_lexical_cast.
    for (const char* text : {"01.01.999999999", "01.01.0", "31.12.10000", "01.01.-5", "01.01.2147483647"}) {
        EXPECT_THROW(SimpleDate::parse(text), std::out_of_range) << text;
        EXPECT_THROW(TavoDate(std::string(text) + " 12:00:00"), std::out_of_range) << text;
    }
    EXPECT_EQ(ymd(SimpleDate::parse("31.12.9999")), "9999-12-31");
    // 0 and 3652060 lie one step outside the valid numbers on either side. The two limits of the
    // type show that the range check itself does not overflow.
    for (const std::int64_t number : {std::int64_t(0), std::int64_t(-1), std::int64_t(3652060),
                                      std::numeric_limits<std::int64_t>::max(),
                                      std::numeric_limits<std::int64_t>::min()}) {
        EXPECT_THROW(SimpleDate::fromDayNumber(number), std::out_of_range) << number;
    }
    struct Step {
        SimpleDate from;
        std::int64_t days;
    };
    const Step steps[] = {
        {{9999, 12, 31}, 1},
        {{1, 1, 1}, -1},
        {{2023, 6, 1}, 4000000000000},
        {{2023, 6, 1}, -4000000000000},
        {{2023, 6, 1}, std::numeric_limits<std::int64_t>::max()},
        {{2023, 6, 1}, std::numeric_limits<std::int64_t>::min()},
    };
    for (const Step& step : steps) {
        SimpleDate date = step.from;
        EXPECT_THROW(date.addDays(step.days), std::out_of_range) << step.days;
        EXPECT_EQ(ymd(date), ymd(step.from)) << "a refused step leaves the date";
        EXPECT_THROW(TavoDate(step.from, SimpleTime(0, 0, 0, 0)) + step.days, std::out_of_range);
    }
    // Subtraction gets its own cases because the smallest 64-bit number has no positive
    // counterpart: it cannot be handled by negating it and adding.
    for (const Step& step : {Step{{1, 1, 1}, 1}, Step{{9999, 12, 31}, -1}, Step{{2023, 6, 1}, 4000000000000},
                             Step{{2023, 6, 1}, std::numeric_limits<std::int64_t>::min()}}) {
        SimpleDate date = step.from;
        EXPECT_THROW(date.subtractDays(step.days), std::out_of_range) << step.days;
        EXPECT_THROW(TavoDate(step.from, SimpleTime(0, 0, 0, 0)) - step.days, std::out_of_range);
    }
    // Day 1 plus 3652058 is 3652059, the last valid day, so the largest permitted step still
    // works.
    EXPECT_EQ(ymd(SimpleDate(1, 1, 1) + 3652058), "9999-12-31");
}

TEST(SimpleDate, MovesByDaysOverMonthAndYearEnds)
{
    struct Case {
        SimpleDate from;
        int days;
        const char* to;
    };
    const Case cases[] = {
        {{2023, 1, 31}, 1, "2023-02-01"},  {{2023, 2, 28}, 1, "2023-03-01"}, {{2024, 2, 28}, 1, "2024-02-29"},
        {{2024, 1, 1}, -1, "2023-12-31"},  {{2023, 12, 31}, 366, "2024-12-31"}, {{2000, 3, 1}, -1, "2000-02-29"},
    };
    // Each move is made twice, as an addition and as the subtraction of the negated count, and
    // both must agree. The step of 366 days crosses the whole leap year 2024.
    for (const auto& c : cases) {
        EXPECT_EQ(ymd(c.from + c.days), c.to);
        EXPECT_EQ(ymd(c.from - (-c.days)), c.to);
    }
    SimpleDate d(2023, 12, 31);
    d.addDays(1);
    EXPECT_EQ(ymd(d), "2024-01-01");
    EXPECT_LT(SimpleDate(2023, 12, 31), SimpleDate(2024, 1, 1));
    EXPECT_EQ(SimpleDate(2024, 1, 1), SimpleDate(2023, 12, 32)); // unchecked fields count on
}

TEST(SimpleDate, ParsesAndFormats)
{
    const SimpleDate d = SimpleDate::parse("31.12.2023");
    EXPECT_EQ(d.format("%d.%m.%Y"), "31.12.2023");
    EXPECT_EQ(d.format("%Y%y%C"), "20232320");
    // These codes differ from strftime: %D and %F use the German order with dots, and %e is the
    // month without a leading zero, as 5 March shows in the next line with "3.03".
    EXPECT_EQ(d.format("%D|%F|%e"), "31.12.23|31.12.2023|12");
    EXPECT_EQ(SimpleDate(2023, 3, 5).format("%e.%m"), "3.03");
    EXPECT_EQ(SimpleDate(7, 1, 2).toString(), "02.01.0007");
    // A missing part, an empty part, letters and a trailing character are all refused as
    // unreadable numbers.
    for (const char* bad : {"31.12", "31..2023", "a.b.c", "31.12.2023x"}) {
        EXPECT_THROW(SimpleDate::parse(bad), boost::bad_lexical_cast) << bad;
    }
}

TEST(SimpleTime, AddsAndSubtractsWithDayCarry)
{
    SimpleTime late(23, 0, 0, 0);
    // add and subtract change the time in place and return the days carried: 23:00 plus 2 hours is
    // 01:00 with a carry of 1.
    EXPECT_EQ(late.add(2, 0, 0, 0), 1);
    EXPECT_EQ(late.toString(), "01:00:00");
    SimpleTime early(1, 0, 0, 0);
    EXPECT_EQ(early.subtract(2, 0, 0, 0), -1);
    EXPECT_EQ(early.toString(), "23:00:00");
    SimpleTime noon(12, 0, 0, 0);
    EXPECT_EQ(noon.add(24, 0, 0, 0), 0); // an hour of 24 counts as 0
    EXPECT_EQ(noon.toString(), "12:00:00");
    EXPECT_EQ(noon.subtract(0, 0, 0, 0), 0);
    SimpleTime t(0, 0, 0, 0);
    // The milliseconds may exceed 999 here: 86399000 + 2000000 = 88399000, which is one full day
    // of 86400000 and a rest, so the carry is 1.
    EXPECT_EQ(t.add(23, 59, 59, 2000000), 0 + (23 * 3600000 + 59 * 60000 + 59000 + 2000000) / 86400000);
    EXPECT_EQ((SimpleTime(10, 30, 0, 0) + SimpleTime(0, 45, 0, 0)).toString(), "11:15:00");
    // The operators return just the time, so the day borrowed here is dropped and 23:45 remains.
    EXPECT_EQ((SimpleTime(0, 15, 0, 0) - SimpleTime(0, 30, 0, 0)).toString(), "23:45:00");
    EXPECT_EQ(SimpleTime(25, 61, 61, 5).value(), 5); // out-of-range fields count as 0
    EXPECT_EQ(SimpleTime(-1, 0, 0, 0).value(), 0);
}

TEST(SimpleTime, ParsesAndFormats)
{
    struct Case {
        SimpleTime time;
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {{0, 30, 0, 0}, "%I%p", "12am"},        {{12, 30, 0, 0}, "%I%p", "12pm"},
        {{13, 5, 9, 7}, "%r", "01:05:09 pm"},  {{7, 5, 9, 7}, "%R|%T|%X", "07:05|07:05:09|007"},
        {{23, 59, 58, 999}, "%H%M%S", "235958"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.time.format(c.pattern), c.text) << c.pattern;
    }
    const SimpleTime t = SimpleTime::parse("12:34:56");
    EXPECT_EQ(t.toString(), "12:34:56");
    EXPECT_EQ(SimpleTime::parse("123:4:5").getHour(), 12);
    EXPECT_THROW(SimpleTime::parse("34:56"), boost::bad_lexical_cast);
    EXPECT_THROW(SimpleTime::parse("12:x:56"), boost::bad_lexical_cast);
}

TEST(TavoDate, ReadsFormatsComparesAndDiffers)
{
    const TavoDate moment("31.12.2023 07:05:09");
    EXPECT_EQ(moment.format("%d.%m.%Y"), "31.12.2023");
    EXPECT_EQ(moment.format("%H:%M:%S"), "07:05:09");
    EXPECT_EQ(moment.format("%c"), "07:05:09 31.12.2023");
    EXPECT_EQ(TavoDate("01.01.2024").toString(), "00:00:00 01.01.2024");
    EXPECT_LT(moment, TavoDate("01.01.2024"));
    EXPECT_EQ((moment + 1).toString(), "07:05:09 01.01.2024");

    // From 29.12. 08:06:10 one full day leads to 30.12. 08:06:10, and 22:58:59 more lead to the
    // moment. The flag, not a negative count, tells which of the two is later.
    const TavoDate::Duration d = moment.difference(TavoDate("29.12.2023 08:06:10"));
    EXPECT_TRUE(d.notEarlier);
    EXPECT_EQ(d.days, 1);
    EXPECT_EQ(d.hours, 22);
    EXPECT_EQ(d.minutes, 58);
    EXPECT_EQ(d.seconds, 59);
    EXPECT_FALSE(TavoDate("29.12.2023").difference(moment).notEarlier);
    // Only a date built from unchecked fields lies far enough away.
    const TavoDate far(SimpleDate(9999999, 1, 1), SimpleTime(0, 0, 0, 0));
    // The distance is about 3.65 billion days, more than a signed 32-bit number holds, so the
    // conversion throws instead of wrapping.
    EXPECT_THROW(TavoDate("01.01.1").difference(far), boost::numeric::bad_numeric_cast);
}

// Digits are read from the left as year, month, day and time, and a text may end early. Parts that
// are missing become 0, so "202312" gives day 0 of month 12. Text without a usable year is
// refused.
TEST(TavoDate, ParsesTransmissionTimestamps)
{
    struct Case {
        const char* text;
        bool ok;
        const char* result;
    };
    const Case cases[] = {
        {"20231231235958", true, "23:59:58 31.12.2023"},
        {"2023", true, "00:00:00 00.00.2023"},
        {"", false, "11:11:11 11.11.1111"},
        {"   ", false, "11:11:11 11.11.1111"},
        {"x", false, "11:11:11 11.11.1111"},
        {"202312", true, "00:00:00 00.12.2023"},
    };
    for (const auto& c : cases) {
        // The preset value makes it visible that a refused text leaves the date as it was.
        TavoDate date("11.11.1111 11:11:11");
        EXPECT_EQ(parseTimestamp(c.text, date), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(date.toString(), c.result) << '"' << c.text << '"';
        EXPECT_EQ(date.getMillisecond(), 0);
    }
}

namespace {
// Two readings one millisecond apart across a change of day: fields taken from two readings would
// mix the days.
int g_clockReadings = 0;
// Returns the last millisecond of 2023 on the first call after a reset and midnight of the new
// year on later ones, so the result shows which reading was used.
LocalClockReading countedClock()
{
    ++g_clockReadings;
    return g_clockReadings == 1 ? LocalClockReading{2023, 12, 31, 23, 59, 59, 999}
                                : LocalClockReading{2024, 1, 1, 0, 0, 0, 0};
}
} // namespace

// Building a combined date and time must take both from one reading. Two readings could pair the
// old date with the new time, almost a day off.
TEST(TavoDate, ReadsTheClockOnce)
{
    g_clockReadings = 0;
    const LocalClockSource previous = setLocalClockSource(&countedClock);
    const TavoDate now;
    // The previous source goes back before the checks, so that they cannot leave the fake clock in
    // place.
    setLocalClockSource(previous);
    EXPECT_EQ(g_clockReadings, 1);
    EXPECT_EQ(now.toString(), "23:59:59 31.12.2023");
    EXPECT_EQ(now.getMillisecond(), 999);

    g_clockReadings = 0;
    setLocalClockSource(&countedClock);
    // Separate objects do read the clock twice, which yields the old date next to the new
    // midnight, just the mix that the combined type avoids.
    const SimpleDate today;
    const SimpleTime time;
    // Passing null selects the system clock again, as the last check confirms.
    setLocalClockSource(nullptr);
    EXPECT_EQ(g_clockReadings, 2);
    EXPECT_EQ(today.toString(), "31.12.2023");
    EXPECT_EQ(time.toString(), "00:00:00");
    EXPECT_GE(SimpleDate().getYear(), 2024) << "the system clock is back";
}
