/*
 * Tests the conversion from UTC to German time, the clock readings built on it, the named display
 * options and the defaults of a validation mode. The time tests compare fixed pairs around the
 * daylight saving changes, then bracket a live reading between two conversions of the system
 * clock, so they need no fake clock. The option tests drive one object through add and getWert and
 * pin what a refused add leaves behind. The mode tests rest on both: a new mode carries the
 * current time and an empty set of options, and its copies must not share them.
 */
#include <stdexcept>
#include <string>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "korvelrules/engine/DarstellungsInformation.h"
#include "korvelrules/engine/GermanTime.h"
#include "korvelrules/engine/ValidierungsModus.h"

namespace korvelrules_51_0 {
namespace {

using boost::posix_time::time_from_string;

struct ZeitFall {
    const char* utc;
    const char* deutsch;
};

class GermanTime : public ::testing::TestWithParam<ZeitFall> {};

TEST_P(GermanTime, FollowsTheDaylightSavingRule) {
    EXPECT_EQ(utcNachDeutscheZeit(time_from_string(GetParam().utc)), time_from_string(GetParam().deutsch))
        << "UTC " << GetParam().utc;
}

// German time is UTC plus one hour in winter and plus two in summer, and it changes at 01:00 UTC.
// In March 00:59:59 UTC gives 01:59:59 and the next second gives 03:00:00. In October 02:59:59 is
// followed by 02:00:00, so the result can step back while UTC moves on.
INSTANTIATE_TEST_SUITE_P(
    Umstellungen, GermanTime,
    ::testing::Values(ZeitFall{"2023-03-26 00:59:59", "2023-03-26 01:59:59"},
                      ZeitFall{"2023-03-26 01:00:00", "2023-03-26 03:00:00"},
                      ZeitFall{"2023-10-29 00:59:59", "2023-10-29 02:59:59"},
                      ZeitFall{"2023-10-29 01:00:00", "2023-10-29 02:00:00"},
                      ZeitFall{"2023-01-15 12:00:00", "2023-01-15 13:00:00"},
                      ZeitFall{"2023-07-01 22:30:00", "2023-07-02 00:30:00"},
                      ZeitFall{"2023-12-31 23:00:00", "2024-01-01 00:00:00"}));

TEST(GermanTime, NowHasWholeSecondsAndTodayIsItsDate) {
    const auto jetzt = getZeitJetzt();
    EXPECT_EQ(jetzt.time_of_day().fractional_seconds(), 0);
    const auto heute = getDatumHeute();
    // The two readings may fall on both sides of midnight, so the date may be one day later than
    // the time read before it.
    EXPECT_TRUE(heute == jetzt.date() || heute == jetzt.date() + boost::gregorian::days(1));
}

// Answered again within a second, the time must still be the clock's, converted, on
// every thread, and move on with the clock.
TEST(GermanTime, NowFollowsTheClockOnEveryThread) {
    namespace pt = boost::posix_time;
    const auto pruefe = [](bool warten) {
        for (int i = 0; i < 3; ++i) {
            const pt::ptime vorher = utcNachDeutscheZeit(pt::second_clock::universal_time());
            const pt::ptime jetzt = getZeitJetzt();
            const pt::ptime nachher = utcNachDeutscheZeit(pt::second_clock::universal_time());
            EXPECT_GE(jetzt, vorher);
            EXPECT_LE(jetzt, nachher);
            // The pause is longer than one second, so a value kept from the first round would lie
            // below the new lower bound in the second.
            if (warten && i == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1100));
            }
        }
    };
    pruefe(true);
    std::thread anderer(pruefe, false);
    anderer.join();
}

TEST(DarstellungsInformation, MissingNameReadsNullAndTheLastAddWins) {
    DarstellungsInformation info;
    EXPECT_EQ(info.getWert("WertWahr"), "null");
    info.add("WertWahr", "J");
    EXPECT_EQ(info.getWert("WertWahr"), "J");
    info.add("WertWahr", "Ja");
    EXPECT_EQ(info.getWert("WertWahr"), "Ja");
    info.add("WertFalsch", "");
    EXPECT_EQ(info.getWert("WertFalsch"), "") << "an empty value is a value";
}

TEST(DarstellungsInformation, EmptyNameIsRefusedAndChangesNothing) {
    DarstellungsInformation info;
    info.add("DezimalTrenner", ",");
    try {
        info.add("", "x");
        FAIL() << "an empty name must be refused";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "Ungueltiger (leerer) Schluessel fuer Darstellungsinformation (Schluessel = '', Wert = 'x')");
    }
    // The count and the missing empty name show that the refused add left neither a new entry nor
    // a changed one.
    EXPECT_EQ(info.getOptionen().size(), 1u);
    EXPECT_EQ(info.getWert(""), "null");
}

TEST(ValidierungsModus, DefaultsAndIndependentCopies) {
    const auto vorher = getZeitJetzt();
    const ValidierungsModus modus;
    const auto nachher = getZeitJetzt();
    EXPECT_EQ(modus.formalePruefungModus, 2);
    EXPECT_EQ(modus.regelart, 3);
    EXPECT_EQ(modus.defdatenSteuernummer, nullptr);
    EXPECT_TRUE(modus.darstellungsInformation.getOptionen().empty());
    // The time of the mode is taken while it is constructed, so it must lie between the readings
    // before and after.
    EXPECT_GE(modus.bezugszeitpunkt, vorher);
    EXPECT_LE(modus.bezugszeitpunkt, nachher);

    ValidierungsModus kopie(modus);
    kopie.darstellungsInformation.add("WertWahr", "J");
    kopie.regelart = 1;
    EXPECT_EQ(modus.darstellungsInformation.getWert("WertWahr"), "null");
    EXPECT_EQ(modus.regelart, 3);
    EXPECT_EQ(ValidierungsModus(kopie).darstellungsInformation.getWert("WertWahr"), "J");
}

} // namespace
} // namespace korvelrules_51_0
