/*
 * Tests parsing, checking and writing of dates by patterns such as "dd.MM.yyyy". Parsing works in
 * stages: the text is split into numbers, these are paired with the letters of the pattern, the
 * parts are checked against the calendar, and a time is built with defaults for what is missing.
 * The entry points differ in how they report failure: parseDateOrThrow and parseDate throw, while
 * parseValidDate returns not_a_date_time. Other tests switch between many patterns, also from
 * several threads, because a pattern must never be read by the rules of another.
 */
#include "korvelrules/formats/DatumsMuster.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace korvelrules_51_0;
using boost::posix_time::ptime;

namespace {

// Builds the expected value straight from boost, without the code under test, so an error in the
// parser cannot cancel itself out.
ptime zeit(int jahr, int monat, int tag, int stunde = 0, int minute = 0, int sekunde = 0)
{
    return ptime(boost::gregorian::date(static_cast<unsigned short>(jahr), static_cast<unsigned short>(monat),
                                        static_cast<unsigned short>(tag)),
                 boost::posix_time::time_duration(stunde, minute, sekunde));
}

// An empty result means that the text was parsed, otherwise it is the message of the exception.
std::string meldungVon(const std::string& value, const std::string& pattern)
{
    try {
        parseDateOrThrow(value, pattern);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// The first message stands for a text that does not have the shape of the pattern, the second for
// one that has the shape but values outside the calendar.
const char* const kKeineTeile = "ParserFehler - es konnte keine \"datumPartsList\" aufgebaut werden.";
const char* const kUngueltig
    = "ParserFehler - Die einzelnen Werte fuer Tag, Monat, Jahr, Stunde, Minute und Sekunde sind ungueltig.";

} // namespace

TEST(DatumsMuster, PartOrderAndSeparators)
{
    EXPECT_EQ(datePartOrder("dd.MM.yyyy"), (std::vector<char>{'d', 'M', 'y'}));
    EXPECT_EQ(datePartOrder("yyyy-MM-dd'T'HH:mm:ss"), (std::vector<char>{'y', 'M', 'd', 'H', 'm', 's'}));
    EXPECT_EQ(datePartOrder("yyyy"), (std::vector<char>{'y'}));
    // A two-digit year is not taken as a part, so only the month remains of this pattern.
    EXPECT_EQ(datePartOrder("MM/yy"), (std::vector<char>{'M'}));
    EXPECT_TRUE(datePartOrder("xx").empty());
    // The quotes mark literal text and are not separators themselves: only the T between them is
    // listed.
    EXPECT_EQ(separatorCharsOf("yyyy-MM-dd'T'HH:mm:ss"), (std::vector<char>{'-', '-', 'T', ':', ':'}));
}

TEST(DatumsMuster, ParsesOrRejectsByPattern)
{
    struct Fall {
        const char* value;
        const char* pattern;
        const char* meldung; // empty: parses
    };
    // "dd" asks for exactly two digits, while "d" takes one or two, so "1.2.2023" fits only the
    // short pattern. The year 1399 has a fitting shape but lies below 1400, the first year a boost
    // date can hold. The 24th hour is refused as a value, but an X in place of the T already
    // breaks the shape.
    const Fall faelle[] = {
        {"31.12.2023", "dd.MM.yyyy", ""},
        {"29.02.2024", "dd.MM.yyyy", ""},
        {"29.02.2023", "dd.MM.yyyy", kUngueltig},
        {"31.04.2023", "dd.MM.yyyy", kUngueltig},
        {"00.05.2023", "dd.MM.yyyy", kUngueltig},
        {"01.13.2023", "dd.MM.yyyy", kUngueltig},
        {"01.01.1399", "dd.MM.yyyy", kUngueltig},
        {"1.2.2023", "d.M.yyyy", ""},
        {"01.02.2023", "d.M.yyyy", ""},
        {"1.2.2023", "dd.MM.yyyy", kKeineTeile},
        {"01-02-2023", "dd.MM.yyyy", kKeineTeile},
        {"01.02.2023x", "dd.MM.yyyy", kKeineTeile},
        {"", "dd.MM.yyyy", kKeineTeile},
        {"2023-05-01T12:30:00", "yyyy-MM-dd'T'HH:mm:ss", ""},
        {"2023-05-01T24:30:00", "yyyy-MM-dd'T'HH:mm:ss", kUngueltig},
        {"2023-05-01X12:30:00", "yyyy-MM-dd'T'HH:mm:ss", kKeineTeile},
    };
    for (const Fall& fall : faelle) {
        EXPECT_EQ(meldungVon(fall.value, fall.pattern), fall.meldung) << fall.value << " / " << fall.pattern;
    }
    // Splitting succeeds for 31 April because it looks at the shape only. The calendar is
    // consulted in the separate second step.
    EXPECT_FALSE(parseDateParts("31.04.2023", "dd.MM.yyyy").empty());
    EXPECT_FALSE(areDatePartsValid(parseDateParts("31.04.2023", "dd.MM.yyyy")));
    EXPECT_EQ(parseDateOrThrow("2023-05-01T12:30:00", "yyyy-MM-dd'T'HH:mm:ss"), zeit(2023, 5, 1, 12, 30));
}

TEST(DatumsMuster, NumbersFollowTheGroupsAndSeparatorsOfThePattern)
{
    using Zahlen = std::vector<std::uint16_t>;
    EXPECT_EQ(parseDateNumbers("07.03.2023", "dd.MM.yyyy"), (Zahlen{7, 3, 2023}));
    EXPECT_EQ(parseDateNumbers("7.3.2023", "d.M.yyyy"), (Zahlen{7, 3, 2023}));
    // A digit in a separator's place is read as a number; then the count no longer fits the parts.
    EXPECT_EQ(parseDateNumbers("01502", "dd.MM"), (Zahlen{1, 5, 2}));
    EXPECT_TRUE(parseDateParts("01502", "dd.MM").empty());
    EXPECT_FALSE(isParsableDate("01502", "dd.MM"));
    // One wrong separator discards the numbers already read, so the caller gets an empty list and
    // no partial result.
    EXPECT_TRUE(parseDateNumbers("07-03.2023", "dd.MM.yyyy").empty());
    EXPECT_EQ(parseDateParts("2023-05-01T12:30:59", "yyyy-MM-dd'T'HH:mm:ss"),
              (DatumsTeile{{'y', 2023}, {'M', 5}, {'d', 1}, {'H', 12}, {'m', 30}, {'s', 59}}));
    EXPECT_TRUE(isParsableDate("31.04.2023", "dd.MM.yyyy"));
    // A letter that is not a date part is ignored, and a day without a month is not measured
    // against the length of any month.
    EXPECT_TRUE(areDatePartsValid(DatumsTeile{{'d', 31}, {'x', 99}}));
    // Missing parts come from 1970-01-01 00:00:00, so a lone month 2 gives the first of February
    // 1970.
    EXPECT_EQ(buildDateTime(DatumsTeile{{'M', 2}}), zeit(1970, 2, 1));
}

TEST(DatumsMuster, ManyPatternsInTurnEachParseByTheirOwn)
{
    // More patterns than a thread keeps at hand, some of one length, one very long.
    struct Fall {
        const char* pattern;
        const char* value;
        ptime erwartet;
    };
    const Fall faelle[] = {
        {"dd.MM.yyyy", "02.03.2021", zeit(2021, 3, 2)},  {"MM.dd.yyyy", "02.03.2021", zeit(2021, 2, 3)},
        {"yyyy.MM.dd", "2021.03.02", zeit(2021, 3, 2)},  {"dd-MM-yyyy", "02-03-2021", zeit(2021, 3, 2)},
        {"dd/MM/yyyy", "02/03/2021", zeit(2021, 3, 2)},  {"d.M.yyyy", "2.3.2021", zeit(2021, 3, 2)},
        {"dd.MM", "02.03", zeit(1970, 3, 2)},            {"MM.yyyy", "03.2021", zeit(2021, 3, 1)},
        {"yyyy", "2021", zeit(2021, 1, 1)},              {"HH:mm", "12:30", zeit(1970, 1, 1, 12, 30)},
        {"ddMMyyyy", "02032021", zeit(2021, 3, 2)},
        {"yyyy - MM - dd 'T' HH : mm : ss (Ortszeit)", "2021 - 03 - 02 T 12 : 30 : 15 (Ortszeit)",
         zeit(2021, 3, 2, 12, 30, 15)},
    };
    // Going forward and then backward changes which pattern comes before which, and repeats the
    // one at each turning point directly. "dd.MM.yyyy" and "MM.dd.yyyy" have the same length and
    // read the same text as different days, so a mix-up by length shows at once.
    for (int runde = 0; runde < 3; ++runde) {
        for (const Fall& fall : faelle) {
            EXPECT_EQ(parseDateOrThrow(fall.value, fall.pattern), fall.erwartet) << fall.pattern;
        }
        for (auto fall = std::rbegin(faelle); fall != std::rend(faelle); ++fall) {
            EXPECT_EQ(parseDate(fall->value, fall->pattern), fall->erwartet) << fall->pattern;
        }
    }
    EXPECT_EQ(meldungVon("02.03.2021", "dd-MM-yyyy"), kKeineTeile);
    // Only the closing parenthesis is missing, so literal text at the end of a long pattern must
    // be compared up to its last character.
    EXPECT_EQ(meldungVon("2021 - 03 - 02 T 12 : 30 : 15 (Ortszeit", "yyyy - MM - dd 'T' HH : mm : ss (Ortszeit)"),
              kKeineTeile);
}

TEST(DatumsMuster, ThreadsParseAtOnce)
{
    // Patterns and values belong together by index. They all mean 31 December, so one check of day
    // and month serves each pair, and the year is left out because "dd.MM" has none.
    const char* const muster[] = {"dd.MM.yyyy", "yyyy-MM-dd", "d.M.yyyy", "MM/dd/yyyy", "dd.MM"};
    const char* const werte[] = {"31.12.2023", "2023-12-31", "31.12.2023", "12/31/2023", "31.12"};
    std::atomic<int> fehler{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                // The offset t lets the threads start at different patterns, so they work on
                // different ones at the same moment.
                const std::size_t k = static_cast<std::size_t>(i + t) % 5;
                const ptime d = parseValidDate(werte[k], muster[k]);
                // The test for not_a_date_time comes first, because such a value has no day or
                // month to compare.
                if (d.is_not_a_date_time() || d.date().day() != 31 || d.date().month() != 12) {
                    ++fehler;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(fehler.load(), 0);
}

TEST(DatumsMuster, ValidDateOrNotADateWithoutThrowing)
{
    EXPECT_EQ(parseValidDate("29.02.2024", "dd.MM.yyyy"), zeit(2024, 2, 29));
    EXPECT_TRUE(parseValidDate("29.02.2023", "dd.MM.yyyy").is_not_a_date_time());
    EXPECT_TRUE(parseValidDate("29-02-2024", "dd.MM.yyyy").is_not_a_date_time());
    // Neither the text nor the pattern yields a part here. Two empty results fit each other, but
    // they must not count as a valid date.
    EXPECT_TRUE(parseValidDate("", "xx").is_not_a_date_time());
}

TEST(DatumsMuster, DayMonthWithoutYearKnowsNoLeapDay)
{
    // Without a year there is no leap year to allow 29 February, so February ends on the 28th.
    EXPECT_TRUE(areDatePartsValid(parseDateParts("28.02", "dd.MM")));
    EXPECT_FALSE(areDatePartsValid(parseDateParts("29.02", "dd.MM")));
}

TEST(DatumsMuster, ParseWithoutValidityTestStillRejectsWhatDoesNotFit)
{
    // Never a silently defaulted 01.01.1970.
    EXPECT_THROW(parseDate("kein Datum", "dd.MM.yyyy"), std::runtime_error);
    // The missing day becomes the first of the month, and a bare time below falls on 1 January
    // 1970.
    EXPECT_EQ(parseDate("05.2023", "MM.yyyy"), zeit(2023, 5, 1));
    EXPECT_EQ(parseDate("12:30", "HH:mm"), zeit(1970, 1, 1, 12, 30));
}

TEST(DatumsMuster, FormatWritesTwoDigitPartsAndSeparators)
{
    // Writing does not mirror reading: "d" and "M" accept one digit when parsed, but are written
    // with two.
    EXPECT_EQ(formatDate(zeit(2023, 2, 1), "d.M.yyyy"), "01.02.2023");
    EXPECT_EQ(formatDate(zeit(2023, 5, 1, 12, 30), "yyyy-MM-dd'T'HH:mm:ss"), "2023-05-01T12:30:00");
    EXPECT_EQ(formatDate(zeit(2023, 12, 31), "MM-dd"), "12-31");
    // With no date part in the pattern, day, month and year are written without leading zeros and
    // joined by the pattern text itself.
    EXPECT_EQ(formatDate(zeit(2023, 2, 1), "x"), "1x2x2023");
}

TEST(DatumsMuster, Helpers)
{
    EXPECT_TRUE(makeTime(24, 0, 0).is_not_a_date_time());
    EXPECT_EQ(makeTime(23, 59, 59), zeit(1970, 1, 1, 23, 59, 59));
    EXPECT_TRUE(makeDate(30, 2, 2023).is_not_a_date_time());
    EXPECT_EQ(makeDate(28, 2, 2023), zeit(2023, 2, 28));
    // The day comes from the first value and the time of day from the second. If the second is not
    // a time, the result is none either.
    EXPECT_EQ(combineDateTime(zeit(2023, 3, 4), zeit(1970, 1, 1, 5, 6, 7)), zeit(2023, 3, 4, 5, 6, 7));
    EXPECT_TRUE(combineDateTime(zeit(2023, 3, 4), ptime(boost::posix_time::not_a_date_time)).is_not_a_date_time());
    EXPECT_EQ(lastDayOfMonth(boost::gregorian::date(2024, 2, 3)), boost::gregorian::date(2024, 2, 29));
    // A two-digit year is placed in the current century unless that lies in the future: seen from
    // 2026, 26 stays 2026 and 27 becomes 1927.
    EXPECT_EQ(expandTwoDigitYear(26, 2026), 2026);
    EXPECT_EQ(expandTwoDigitYear(27, 2026), 1927);
    // The position counts from zero, so the six characters of "TT.MM." put the year at 6. A known
    // token that is absent gives -1, while "HH" is not accepted as a token and throws.
    EXPECT_EQ(findDateToken("TT.MM.yyyy", "yyyy"), 6);
    EXPECT_EQ(findDateToken("ddMM", "yy"), -1);
    EXPECT_THROW(findDateToken("ddMM", "HH"), std::exception);
    EXPECT_EQ(parseIntAt("ab12", 2, 2), 12);
    // A negative position, such as the -1 of a token not found, gives -1 again instead of a read
    // outside the text. The same holds when fewer characters are left than asked for: from
    // position 3 of "ab12" there is only one.
    EXPECT_EQ(parseIntAt("ab12", -1, 2), -1);
    EXPECT_EQ(parseIntAt("ab12", 3, 2), -1);
    EXPECT_TRUE(isDayMonthWithoutYear("dd.MM"));
    EXPECT_FALSE(isDayMonthWithoutYear("dd.MM.yyyy"));
}

TEST(DatumsMuster, ValidDateText)
{
    EXPECT_TRUE(isValidDateText("2802", "ddMM"));
    EXPECT_FALSE(isValidDateText("2902", "ddMM"));
    // One digit too many is refused, even though the first four characters form a valid day and
    // month.
    EXPECT_FALSE(isValidDateText("28021", "ddMM"));
    EXPECT_TRUE(isValidDateText("31.12.2023", "dd.MM.yyyy"));
    EXPECT_FALSE(isValidDateText("31.ab.2023", "dd.MM.yyyy"));
    EXPECT_FALSE(isValidDateText("31.13.2023", "dd.MM.yyyy"));
    EXPECT_TRUE(isValidDateText("12.2023", "MM.yyyy"));
    EXPECT_FALSE(isValidDateText("13.2023", "MM.yyyy"));
    // A day alone is not enough for a valid date, whereas month and year without a day are
    // accepted above.
    EXPECT_FALSE(isValidDateText("31", "dd"));
    // The two-digit year of a leap year that lies in this century.
    EXPECT_TRUE(isValidDateText("290224", "ddMMyy"));
    // The year 23 is no leap year in this century or the last, so 29 February is refused either
    // way.
    EXPECT_FALSE(isValidDateText("290223", "ddMMyy"));
}
