#include "korvelrules/formats/DatumsMuster.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace korvelrules_51_0;
using boost::posix_time::ptime;

namespace {

ptime zeit(int jahr, int monat, int tag, int stunde = 0, int minute = 0, int sekunde = 0)
{
    return ptime(boost::gregorian::date(static_cast<unsigned short>(jahr), static_cast<unsigned short>(monat),
                                        static_cast<unsigned short>(tag)),
                 boost::posix_time::time_duration(stunde, minute, sekunde));
}

std::string meldungVon(const std::string& value, const std::string& pattern)
{
    try {
        parseDateOrThrow(value, pattern);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

const char* const kKeineTeile = "ParserFehler - es konnte keine \"datumPartsList\" aufgebaut werden.";
const char* const kUngueltig
    = "ParserFehler - Die einzelnen Werte fuer Tag, Monat, Jahr, Stunde, Minute und Sekunde sind ungueltig.";

} // namespace

TEST(DatumsMuster, PartOrderAndSeparators)
{
    EXPECT_EQ(datePartOrder("dd.MM.yyyy"), (std::vector<char>{'d', 'M', 'y'}));
    EXPECT_EQ(datePartOrder("yyyy-MM-dd'T'HH:mm:ss"), (std::vector<char>{'y', 'M', 'd', 'H', 'm', 's'}));
    EXPECT_EQ(datePartOrder("yyyy"), (std::vector<char>{'y'}));
    EXPECT_EQ(datePartOrder("MM/yy"), (std::vector<char>{'M'}));
    EXPECT_TRUE(datePartOrder("xx").empty());
    EXPECT_EQ(separatorCharsOf("yyyy-MM-dd'T'HH:mm:ss"), (std::vector<char>{'-', '-', 'T', ':', ':'}));
}

TEST(DatumsMuster, ParsesOrRejectsByPattern)
{
    struct Fall {
        const char* value;
        const char* pattern;
        const char* meldung; // empty: parses
    };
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
    EXPECT_FALSE(parseDateParts("31.04.2023", "dd.MM.yyyy").empty());
    EXPECT_FALSE(areDatePartsValid(parseDateParts("31.04.2023", "dd.MM.yyyy")));
    EXPECT_EQ(parseDateOrThrow("2023-05-01T12:30:00", "yyyy-MM-dd'T'HH:mm:ss"), zeit(2023, 5, 1, 12, 30));
}

TEST(DatumsMuster, DayMonthWithoutYearKnowsNoLeapDay)
{
    EXPECT_TRUE(areDatePartsValid(parseDateParts("28.02", "dd.MM")));
    EXPECT_FALSE(areDatePartsValid(parseDateParts("29.02", "dd.MM")));
}

TEST(DatumsMuster, ParseWithoutValidityTestStillRejectsWhatDoesNotFit)
{
    // Never a silently defaulted 01.01.1970.
    EXPECT_THROW(parseDate("kein Datum", "dd.MM.yyyy"), std::runtime_error);
    EXPECT_EQ(parseDate("05.2023", "MM.yyyy"), zeit(2023, 5, 1));
    EXPECT_EQ(parseDate("12:30", "HH:mm"), zeit(1970, 1, 1, 12, 30));
}

TEST(DatumsMuster, FormatWritesTwoDigitPartsAndSeparators)
{
    EXPECT_EQ(formatDate(zeit(2023, 2, 1), "d.M.yyyy"), "01.02.2023");
    EXPECT_EQ(formatDate(zeit(2023, 5, 1, 12, 30), "yyyy-MM-dd'T'HH:mm:ss"), "2023-05-01T12:30:00");
    EXPECT_EQ(formatDate(zeit(2023, 12, 31), "MM-dd"), "12-31");
    EXPECT_EQ(formatDate(zeit(2023, 2, 1), "x"), "1x2x2023");
}

TEST(DatumsMuster, Helpers)
{
    EXPECT_TRUE(makeTime(24, 0, 0).is_not_a_date_time());
    EXPECT_EQ(makeTime(23, 59, 59), zeit(1970, 1, 1, 23, 59, 59));
    EXPECT_TRUE(makeDate(30, 2, 2023).is_not_a_date_time());
    EXPECT_EQ(makeDate(28, 2, 2023), zeit(2023, 2, 28));
    EXPECT_EQ(combineDateTime(zeit(2023, 3, 4), zeit(1970, 1, 1, 5, 6, 7)), zeit(2023, 3, 4, 5, 6, 7));
    EXPECT_TRUE(combineDateTime(zeit(2023, 3, 4), ptime(boost::posix_time::not_a_date_time)).is_not_a_date_time());
    EXPECT_EQ(lastDayOfMonth(boost::gregorian::date(2024, 2, 3)), boost::gregorian::date(2024, 2, 29));
    EXPECT_EQ(expandTwoDigitYear(26, 2026), 2026);
    EXPECT_EQ(expandTwoDigitYear(27, 2026), 1927);
    EXPECT_EQ(findDateToken("TT.MM.yyyy", "yyyy"), 6);
    EXPECT_EQ(findDateToken("ddMM", "yy"), -1);
    EXPECT_THROW(findDateToken("ddMM", "HH"), std::exception);
    EXPECT_EQ(parseIntAt("ab12", 2, 2), 12);
    EXPECT_EQ(parseIntAt("ab12", -1, 2), -1);
    EXPECT_EQ(parseIntAt("ab12", 3, 2), -1);
    EXPECT_TRUE(isDayMonthWithoutYear("dd.MM"));
    EXPECT_FALSE(isDayMonthWithoutYear("dd.MM.yyyy"));
}

TEST(DatumsMuster, ValidDateText)
{
    EXPECT_TRUE(isValidDateText("2802", "ddMM"));
    EXPECT_FALSE(isValidDateText("2902", "ddMM"));
    EXPECT_FALSE(isValidDateText("28021", "ddMM"));
    EXPECT_TRUE(isValidDateText("31.12.2023", "dd.MM.yyyy"));
    EXPECT_FALSE(isValidDateText("31.ab.2023", "dd.MM.yyyy"));
    EXPECT_FALSE(isValidDateText("31.13.2023", "dd.MM.yyyy"));
    EXPECT_TRUE(isValidDateText("12.2023", "MM.yyyy"));
    EXPECT_FALSE(isValidDateText("13.2023", "MM.yyyy"));
    EXPECT_FALSE(isValidDateText("31", "dd"));
    // The two-digit year of a leap year that lies in this century.
    EXPECT_TRUE(isValidDateText("290224", "ddMMyy"));
    EXPECT_FALSE(isValidDateText("290223", "ddMMyy"));
}
