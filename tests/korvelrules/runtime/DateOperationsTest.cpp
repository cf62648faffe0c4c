// Date arithmetic and date parts of the rules.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "korvelrules/engine/KorvelRulesException.h"
#include "korvelrules/formats/DatumBereich.h"
#include "korvelrules/formats/TeilbekanntesDatum.h"
#include "korvelrules/runtime/DatumsOperationen.h"

namespace korvelrules_51_0 {
namespace {

using boost::posix_time::ptime;

// Boost refuses days that do not exist, so a mistyped date in a table throws instead of shifting.
ptime am(int j, int m, int t, int h = 0, int min = 0, int s = 0)
{
    return ptime(boost::gregorian::date(j, m, t), boost::posix_time::time_duration(h, min, s));
}

OXADate datum(const ptime& t)
{
    return OXADate(t, false, false);
}

// richtung sets the flag for "may be larger"; the other three flags stay off.
OXARationalNumber n(std::int64_t wert, bool richtung = false)
{
    return OXARationalNumber(RationalNumber(wert), false, richtung, false, false);
}

struct AdditionFall {
    ptime start;
    std::int64_t anzahl;
    int einheit;
    ptime erwartet;
};

TEST(AddiereZeitTest, UnitsAndTheMonthRule)
{
    using namespace zeiteinheit;
    // Two such values compare equal, so rows without a result can go through the same check as the
    // others.
    const ptime kein(boost::posix_time::not_a_date_time);
    // April 30 plus a month gives May 30, where the rule used for years would move it to May 31.
    // Unit 99 is not a known unit and counts as seconds: 61 give one minute and one second. The
    // calendar runs from 1400 to 9999, so 8000 years from 2024 lead out of it, as do 300000000000
    // seconds, about 9500 years. The 64-bit limits guard against an overflow that would land on a
    // valid date.
    const std::vector<AdditionFall> faelle = {
        // Years take the Boost month rule: the last day of a month stays the last day.
        {am(2023, 2, 28), 1, kJahr, am(2024, 2, 29)},
        {am(2024, 2, 29), 1, kJahr, am(2025, 2, 28)},
        {am(2024, 2, 29), -4, kJahr, am(2020, 2, 29)},
        // Months keep the day of month and cut it only at the end of a shorter month.
        {am(2024, 1, 31), 1, kMonat, am(2024, 2, 29)},
        {am(2023, 1, 31), 1, kMonat, am(2023, 2, 28)},
        {am(2024, 2, 29), 1, kMonat, am(2024, 3, 29)},
        {am(2024, 4, 30), 1, kMonat, am(2024, 5, 30)},
        {am(2024, 3, 31, 10, 30), -1, kMonat, am(2024, 2, 29, 10, 30)},
        {am(2024, 1, 1, 12), 2, kTag, am(2024, 1, 3, 12)},
        {am(2024, 1, 1), -1, kTag, am(2023, 12, 31)},
        {am(2024, 1, 1), 25, kStunde, am(2024, 1, 2, 1)},
        {am(2024, 1, 1), 61, kMinute, am(2024, 1, 1, 1, 1)},
        {am(2024, 1, 1), 61, kSekunde, am(2024, 1, 1, 0, 1, 1)},
        {am(2024, 1, 1), 61, 99, am(2024, 1, 1, 0, 1, 1)},
        // Leaving the calendar gives no date, not an exception.
        {am(9999, 12, 1), 1, kMonat, kein},
        {am(1400, 1, 1), -1, kTag, kein},
        {am(2024, 1, 1), 8000, kJahr, kein},
        {am(2024, 1, 1), std::numeric_limits<std::int64_t>::max(), kJahr, kein},
        {am(2024, 1, 1), std::numeric_limits<std::int64_t>::min(), kMonat, kein},
        {am(2024, 1, 1), std::numeric_limits<std::int64_t>::max(), kTag, kein},
        {am(2024, 1, 1), std::numeric_limits<std::int64_t>::max(), kSekunde, kein},
        {am(2024, 1, 1), 300000000000LL, kSekunde, kein},
    };
    for (const auto& f : faelle) {
        const OXADate r = addiereZeit(datum(f.start), n(f.anzahl), f.einheit);
        EXPECT_EQ(r.getZeitpunkt(), f.erwartet) << f.start << " + " << f.anzahl << " unit " << f.einheit;
        // A result outside the calendar is empty but carries neither flag, so it differs from an
        // unknown or faulty date.
        EXPECT_FALSE(r.isUnbekannt());
        EXPECT_FALSE(r.isFehlerhaft());
    }
}

TEST(AddiereZeitTest, FlagsAndUnusableInputs)
{
    const OXADate d = datum(am(2024, 1, 1));
    // A faulty operand on either side makes the whole result faulty.
    EXPECT_EQ(addiereTage(d, OXARationalNumber::fehlerhafteNull()), OXADate::fehlerhaftesDatum());
    EXPECT_EQ(addiereTage(OXADate::fehlerhaftesDatum(), n(1)), OXADate::fehlerhaftesDatum());
    // An amount that may be larger still moves the date by its value; the uncertainty becomes the
    // unknown flag of the result.
    EXPECT_EQ(addiereTage(d, n(1, true)), OXADate(am(2024, 1, 2), true, false));
    EXPECT_EQ(addiereTage(OXADate(am(2024, 1, 1), true, false), n(1)), OXADate(am(2024, 1, 2), true, false));
    // An unknown date without content stays as it is; there is nothing to add to.
    EXPECT_EQ(addiereTage(OXADate::unbekanntesDatum(), n(1)), OXADate::unbekanntesDatum());
    // An invalid amount gives an empty date here, while erzeugeDatum throws for an invalid year.
    EXPECT_EQ(addiereTage(d, OXARationalNumber::ungueltigeZahl()), OXADate::leeresDatum());
    // The integer part counts, truncated toward zero.
    EXPECT_EQ(addiereTage(d, OXARationalNumber("1.9")).getZeitpunkt(), am(2024, 1, 2));
    EXPECT_EQ(addiereTage(d, OXARationalNumber("-1.9")).getZeitpunkt(), am(2023, 12, 31));
    // From here on, one call for each named function, to show that it passes on the right unit.
    EXPECT_EQ(addiereJahre(d, n(1)).getZeitpunkt(), am(2025, 1, 1));
    EXPECT_EQ(addiereMonate(d, n(1)).getZeitpunkt(), am(2024, 2, 1));
    EXPECT_EQ(addiereStunden(d, n(1)).getZeitpunkt(), am(2024, 1, 1, 1));
    EXPECT_EQ(addiereMinuten(d, n(1)).getZeitpunkt(), am(2024, 1, 1, 0, 1));
    EXPECT_EQ(addiereSekunden(d, n(1)).getZeitpunkt(), am(2024, 1, 1, 0, 0, 1));
}

struct DifferenzFall {
    ptime von, bis;
    int einheit;
    std::int64_t erwartet;
};

TEST(ZeitDifferenzTest, WholeUnitsTruncatedTowardZero)
{
    using namespace zeiteinheit;
    // A month or year is complete when adding it reaches the end date, with the day cut at the
    // month's end: January 31 to February 29, 2024 is one month, to February 28 none. The time of
    // day counts too: noon to 11 o'clock a year later is 11 months. Backwards the result is
    // negative and rounds toward zero: June 1, 2023 to June 2, 2000 is one day short of 23 years,
    // so -22. The last row needs more than 32 bits.
    const std::vector<DifferenzFall> faelle = {
        {am(2024, 1, 31), am(2024, 2, 29), kMonat, 1},
        {am(2024, 1, 31), am(2024, 2, 28), kMonat, 0},
        {am(2024, 2, 29), am(2024, 1, 31), kMonat, -1},
        {am(2023, 5, 15), am(2024, 5, 14), kMonat, 11},
        {am(2023, 5, 15), am(2024, 5, 15), kMonat, 12},
        {am(2023, 5, 15, 12), am(2024, 5, 15, 11), kMonat, 11},
        {am(2020, 3, 1), am(2021, 2, 28), kJahr, 0},
        {am(2020, 2, 29), am(2021, 2, 28), kJahr, 1},
        {am(2021, 2, 28), am(2020, 3, 1), kJahr, 0},
        {am(2000, 6, 1), am(2023, 6, 1), kJahr, 23},
        {am(2023, 6, 1), am(2000, 6, 2), kJahr, -22},
        {am(2024, 1, 1), am(2024, 1, 2, 12), kTag, 1},
        {am(2024, 1, 2, 12), am(2024, 1, 1), kTag, -1},
        {am(2024, 1, 1), am(2024, 1, 1, 5, 59), kStunde, 5},
        {am(2024, 1, 1), am(2024, 1, 1, 0, 5, 59), kMinute, 5},
        {am(2024, 1, 1), am(2024, 1, 1, 0, 5, 59), kSekunde, 359},
        {am(1400, 1, 1), am(9999, 12, 31), kMonat, 103199},
        {am(1400, 1, 1), am(9999, 12, 31), kSekunde, 271389657600LL},
    };
    for (const auto& f : faelle) {
        const OXARationalNumber r = zeitDifferenz(datum(f.von), datum(f.bis), f.einheit);
        EXPECT_EQ(r.getGanzzahl(), f.erwartet) << f.von << " .. " << f.bis << " unit " << f.einheit;
        // Dates without the unknown flag give a number that is uncertain in neither direction.
        EXPECT_FALSE(r.hatRichtung());
    }
}

TEST(ZeitDifferenzTest, FlagsOfTheResult)
{
    const OXADate d = datum(am(2024, 1, 1));
    const OXARationalNumber fehler = tageZwischen(d, OXADate::fehlerhaftesDatum());
    EXPECT_TRUE(fehler.isFehlerhaft());
    // An unknown date gives 0 that may be larger or smaller, but it does not count as a missing
    // value.
    const OXARationalNumber unbekannt = tageZwischen(OXADate::unbekanntesDatum(), d);
    EXPECT_EQ(unbekannt.getGanzzahl(), 0);
    EXPECT_TRUE(unbekannt.isKannGroesserSein());
    EXPECT_TRUE(unbekannt.isKannKleinerSein());
    EXPECT_FALSE(unbekannt.isOhneWert());
    // An empty date also gives 0, but as a fixed number without a direction, unlike the unknown
    // date above.
    const OXARationalNumber leer = jahreZwischen(OXADate::leeresDatum(), d);
    EXPECT_EQ(leer.getGanzzahl(), 0);
    EXPECT_FALSE(leer.hatRichtung());
    // The end date carries the unknown flag but has content, so its value still counts: January 1
    // to March 1 is 2 months.
    EXPECT_EQ(monateZwischen(d, OXADate(am(2024, 3, 1), true, false)).getGanzzahl(), 2);
    EXPECT_EQ(stundenZwischen(d, datum(am(2024, 1, 1, 3))).getGanzzahl(), 3);
    EXPECT_EQ(minutenZwischen(d, datum(am(2024, 1, 1, 3))).getGanzzahl(), 180);
    EXPECT_EQ(sekundenZwischen(d, datum(am(2024, 1, 1, 0, 0, 7))).getGanzzahl(), 7);
}

TEST(DatumsTeilTest, PartsQuarterAndFlags)
{
    // The date has content and the unknown flag, so the parts below can be checked for both their
    // value and their flags.
    const OXADate d(am(2023, 8, 17, 13, 45, 9), true, false);
    EXPECT_EQ(getJahr(d).getGanzzahl(), 2023);
    EXPECT_EQ(getMonat(d).getGanzzahl(), 8);
    EXPECT_EQ(getTag(d).getGanzzahl(), 17);
    EXPECT_EQ(getStunde(d).getGanzzahl(), 13);
    EXPECT_EQ(getMinute(d).getGanzzahl(), 45);
    EXPECT_EQ(getSekunde(d).getGanzzahl(), 9);
    // A unit that is not known gives the seconds, the same fallback as in addiereZeit.
    EXPECT_EQ(datumsTeil(d, 42).getGanzzahl(), 9);
    // The unknown flag of the date turns into both direction flags of the part, since the true
    // year could lie on either side.
    EXPECT_TRUE(getJahr(d).isKannGroesserSein());
    EXPECT_TRUE(getJahr(d).isKannKleinerSein());
    EXPECT_FALSE(getJahr(datum(am(2023, 1, 1))).hatRichtung());
    // The first and last month of each quarter, where a wrong rounding would show: month 3 is
    // still quarter 1, month 4 is already 2.
    const std::vector<std::pair<int, int>> quartale = {{1, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}, {9, 3}, {10, 4}, {12, 4}};
    for (const auto& [monat, quartal] : quartale) {
        EXPECT_EQ(getQuartal(datum(am(2023, monat, 1))).getGanzzahl(), quartal) << "month " << monat;
    }
    // An empty date gives 0, which is not a valid quarter, month or day.
    EXPECT_EQ(getQuartal(OXADate::leeresDatum()).getGanzzahl(), 0);
    EXPECT_TRUE(getQuartal(d).isKannGroesserSein());
    EXPECT_TRUE(getQuartal(OXADate::fehlerhaftesDatum()).isFehlerhaft());
    EXPECT_TRUE(getJahr(OXADate::fehlerhaftesDatum()).isFehlerhaft());
    EXPECT_EQ(getJahr(OXADate::leeresDatum()).getGanzzahl(), 0);
}

TEST(DatumsBauTest, DateOnlyCombinationAndConstruction)
{
    const OXADate d(am(2023, 8, 17, 13, 45, 9), true, false);
    // The time of day is cut to midnight while the unknown flag stays.
    EXPECT_EQ(nurDatum(d), OXADate(am(2023, 8, 17), true, false));
    EXPECT_EQ(nurDatum(OXADate::unbekanntesDatum()), OXADate::unbekanntesDatum());
    // A time is a date on January 1, 1970; when it is joined to a date, that day is dropped and
    // the time of day taken.
    const OXADate zeit = datum(am(1970, 1, 1, 8, 30));
    EXPECT_EQ(verbindeDatumZeit(datum(am(2023, 8, 17)), zeit), datum(am(2023, 8, 17, 8, 30)));
    // The date's own 13:45:09 is replaced by 8:30, not added to it, and its unknown flag passes to
    // the result.
    EXPECT_EQ(verbindeDatumZeit(d, zeit), OXADate(am(2023, 8, 17, 8, 30), true, false));
    EXPECT_FALSE(verbindeDatumZeit(OXADate::leeresDatum(), zeit).hasWert());
    EXPECT_EQ(verbindeDatumZeit(d, OXADate::fehlerhaftesDatum()), OXADate::fehlerhaftesDatum());

    // The order is day, month, year. Parts that form no real day, such as February 29, 2023, give
    // an empty date and no exception.
    EXPECT_EQ(erzeugeDatum(n(29), n(2), n(2024)), datum(am(2024, 2, 29)));
    EXPECT_FALSE(erzeugeDatum(n(29), n(2), n(2023)).hasWert());
    EXPECT_FALSE(erzeugeDatum(n(0), n(2), n(2023)).hasWert());
    // Values that 16 bits would wrap into a valid date must not form one.
    EXPECT_FALSE(erzeugeDatum(n(1), n(1), n(65536 + 2023)).hasWert());
    // In 16 bits -65535 would become 1, a valid day.
    EXPECT_FALSE(erzeugeDatum(n(-65535), n(1), n(2023)).hasWert());
    EXPECT_FALSE(erzeugeDatum(n(1), n(1), n(std::numeric_limits<std::int64_t>::max())).hasWert());
    // With three parts, an uncertain one keeps the date that was built and adds the unknown flag.
    EXPECT_EQ(erzeugeDatum(n(1), n(1, true), n(2023)), OXADate(am(2023, 1, 1), true, false));
    EXPECT_EQ(erzeugeDatum(n(1), OXARationalNumber::fehlerhafteNull(), n(2023)), OXADate::fehlerhaftesDatum());
    // An invalid number is not treated like an impossible day: the call throws instead of
    // returning an empty date.
    EXPECT_THROW(erzeugeDatum(n(1), n(1), OXARationalNumber::ungueltigeZahl()), DivisionByZero);

    // With four parts the year comes in two pieces: 19 and 90 give 19 * 100 + 90 = 1990, 20 and 0
    // give 2000.
    EXPECT_EQ(erzeugeDatum(n(3), n(10), n(19), n(90)), datum(am(1990, 10, 3)));
    EXPECT_EQ(erzeugeDatum(n(3), n(10), n(20), n(0)), datum(am(2000, 10, 3)));
    // Unlike the form with three parts, an uncertain piece drops the content: the result is the
    // unknown date, not October 3, 2023.
    EXPECT_EQ(erzeugeDatum(n(3), n(10), n(20), n(23, true)), OXADate::unbekanntesDatum());
    // 0 and 90 would be the year 90, which lies before the calendar's start in 1400.
    EXPECT_FALSE(erzeugeDatum(n(3), n(10), n(0), n(90)).hasWert());

    // The highest valid time. The rows below go one step outside with hour 24, minute 60 and hour
    // -1, and each gives an empty result.
    EXPECT_EQ(erzeugeZeit(n(23), n(59), n(59)), datum(am(1970, 1, 1, 23, 59, 59)));
    EXPECT_FALSE(erzeugeZeit(n(24), n(0), n(0)).hasWert());
    EXPECT_FALSE(erzeugeZeit(n(0), n(60), n(0)).hasWert());
    EXPECT_FALSE(erzeugeZeit(n(-1), n(0), n(0)).hasWert());
    // An uncertain second makes the whole time unknown, without content, as in the form of
    // erzeugeDatum with four parts.
    EXPECT_EQ(erzeugeZeit(n(1), n(0), n(0, true)), OXADate::unbekanntesDatum());
    EXPECT_EQ(erzeugeZeit(n(1), OXARationalNumber::fehlerhafteNull(), n(0)), OXADate::fehlerhaftesDatum());
}

} // namespace
} // namespace korvelrules_51_0

namespace korvelrules_51_0 {
namespace {

// The sides of a range read as ever: the range parsed, its half completed toward its side.
std::string direktGelesen(const std::string& text, const std::string& muster, int jahr, int art, bool anfang)
{
    // Errors become a text that starts with "! ", so a range that cannot be read is compared by
    // its message, just like a date.
    try {
        // Both halves are parsed though one is asked for, so an error in the other half shows here
        // too.
        const auto teile = parseDateRange(text, "-", muster, false, jahr, art);
        const TeilbekanntesDatum& teil = anfang ? teile.first : teile.second;
        // anfang picks the half and also the side to which missing parts are completed.
        return boost::posix_time::to_simple_string(teil.parsePartialDate(DatumGrenze::of(anfang), jahr));
    } catch (const std::exception& e) {
        return std::string("! ") + e.what();
    }
}

// Turns errors into text in the same way as direktGelesen; otherwise the two results could not be
// compared for unreadable ranges.
std::string grenze(const std::string& text, const std::string& muster, int jahr, int art, bool anfang)
{
    try {
        return boost::posix_time::to_simple_string(datumBereichGrenze(text, "-", muster, false, jahr, art, anfang));
    } catch (const std::exception& e) {
        return std::string("! ") + e.what();
    }
}

// Ranges read once are kept: every side of every range, asked in any order and again
// after many other ranges, is what reading it afresh gives, for each pattern, year and
// range kind; long texts too.
TEST(DatumBereichGrenzeTest, KeptRangesGiveWhatReadingAfreshGives)
{
    // Besides plain ranges: zeros for unknown parts, a missing start or end, an empty text,
    // letters, month 13, ranges whose end precedes the start, and a text of 111 characters.
    // February 29 depends on the year passed in.
    const std::vector<std::pair<std::string, std::string>> bereiche = {
        {"01.01-31.12", "dd.MM"},       {"01.07-30.06", "dd.MM"},      {"29.02-28.02", "dd.MM"},
        {"00.00-00.00", "dd.MM"},       {"15.03-", "dd.MM"},           {"-15.03", "dd.MM"},
        {"", "dd.MM"},                  {"x-y", "dd.MM"},              {"01.01.2023-31.12.2023", "dd.MM.yyyy"},
        {"01.02.2024-29.02.2024", "dd.MM.yyyy"}, {"00.00.2023-00.00.0000", "dd.MM.yyyy"}, {"01.2023-12.2023", "MM.yyyy"},
        {"13.2023-00.2023", "MM.yyyy"}, {"31.12-01.01", "dd.MM"},      {"01.01" + std::string(100, ' ') + "-31.12", "dd.MM"},
    };
    // The first round fills the store; the second asks again after the other ranges have been
    // read, so a result mixed up between entries would show.
    for (int runde = 0; runde < 2; ++runde) {
        for (const auto& [text, muster] : bereiche) {
            // 2023 has no February 29, while 2024 and 2000 do, so the same text must not be
            // answered with the date of another year.
            for (int jahr : {2023, 2024, 2000}) {
                for (int art : {0, 1, 2}) {
                    // The end first in the first round, the start first in the second.
                    for (bool anfang : {runde == 1, runde == 0}) {
                        EXPECT_EQ(grenze(text, muster, jahr, art, anfang), direktGelesen(text, muster, jahr, art, anfang))
                            << text << " " << muster << " " << jahr << " " << art << " " << anfang;
                    }
                }
            }
        }
    }
    // What the range is read with counts, not only its text.
    EXPECT_NE(grenze("01.02-03.04", "dd.MM", 2023, 0, true), grenze("01.02-03.04", "MM.dd", 2023, 0, true));
    // The separator is part of the request: split at the slash, the end is 03.04, April 3.
    EXPECT_EQ(boost::posix_time::to_simple_string(datumBereichGrenze("01.02/03.04", "/", "dd.MM", false, 2023, 0, false)),
              "2023-Apr-03 00:00:00");
    // The same text asked with a dash right after it. A store that left out the separator would
    // return April 3 again; expected is what a fresh reading with the dash gives.
    EXPECT_EQ(boost::posix_time::to_simple_string(datumBereichGrenze("01.02/03.04", "-", "dd.MM", false, 2023, 0, false)),
              direktGelesen("01.02/03.04", "dd.MM", 2023, 0, false));
}

}  // namespace
}  // namespace korvelrules_51_0
