// Einheitswert file references: built-in layouts per state, built-in and host-known
// issuing offices, and the display conversion. Check digits computed by hand.

#include "korvelrules/formats/verifiers/EWAzVerifier.h"
#include "korvelrules/verifiers/FakeDefdaten.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace korvelrules_51_0 {
namespace {

using testing::FakeDefdaten;

const EWAzVerifier& verifier() { return EWAzVerifier::getInstance(); }

struct Fall {
    const char* wert;
    int erwartet;
};

class EWAzCheck : public ::testing::TestWithParam<Fall> {};

TEST_P(EWAzCheck, ReturnsExpectedId) {
    FakeDefdaten daten;
    EXPECT_EQ(verifier().check(GetParam().wert, &daten), GetParam().erwartet) << GetParam().wert;
}

INSTANTIATE_TEST_SUITE_P(
    Laender, EWAzCheck,
    ::testing::Values(Fall{"9123412345678901234", 0},    // BY, procedure 0
                      Fall{"9123412345678901235", 1603},
                      Fall{"2801412345678901236", 0},    // BW, procedure 1
                      Fall{"2801012345678901236", 1606}, // BW with kind digit 0
                      Fall{"2313412345678901231", 0},    // NI, procedure 2
                      Fall{"510151233567897", 0},        // NW, procedure 4
                      Fall{"510151232567898", 1601},     // NW, ninth character 2
                      Fall{"1100012345675", 0},          // BE, the tax-number procedure
                      Fall{"1100012345676", 1603},
                      Fall{"912341234567890123", 1601},  // one digit short
                      Fall{"9123612345678901234", 1601}, // kind digit outside 0, 4, 5
                      Fall{"4923412345678901234", 1601}, // no state 49
                      Fall{"2802412345678901235", 1602}, // BW office without a built-in entry
                      Fall{"2900412345678901235", 1601},
                      Fall{"2601412345678901236", 0},    // HE, procedure 1
                      Fall{"2601412345678901237", 1603},
                      // SH: characters 6 to 8 from 001 to 898, then the tax-number procedure
                      // (which the state data here cannot satisfy for state 21).
                      Fall{"2171000112345", 1603},
                      Fall{"2171089812345", 1603},
                      Fall{"2171000012345", 1601},
                      Fall{"2171089912345", 1601},
                      Fall{"", 1601}));

TEST(EWAzVerifier, OfficesWithoutBuiltInEntryAreLeftToTheHost) {
    FakeDefdaten daten;
    EXPECT_EQ(verifier().check("2802412345678901235", &daten), 1602);
    daten.einheitswertFinanzaemter.insert(2802);
    EXPECT_EQ(verifier().check("2802412345678901235", &daten), 0);
    // Prefix 29 has no built-in list at all; the host still decides.
    EXPECT_EQ(verifier().checkAktenzeichen("2900412345678901235", 28, &daten), 1602);
}

TEST(EWAzVerifier, ConvertsBetweenDisplayAndStoredForm) {
    FakeDefdaten daten;
    for (const char* anzeige : {"12312345678901234@BY", "123-123-4567-890-123-4@BY", "123 123/4567.890-123 4@BY"})
        EXPECT_EQ(verifier().convertFromDisplay(anzeige, &daten), KonvertierungsErgebnis("9123412345678901234", ""))
            << anzeige;
    EXPECT_EQ(verifier().convertToDisplay("9123412345678901234", &daten),
              KonvertierungsErgebnis("12312345678901234@BY", ""));
    EXPECT_EQ(verifier().convertFromDisplay("00-123-45675@BE", &daten), KonvertierungsErgebnis("1100012345675", ""));
}

TEST(EWAzVerifier, ConvertsTheLayoutsOfBwHeNiNwAndSh) {
    FakeDefdaten daten;
    daten.kuerzel.insert({"HE", "SH"});
    struct Umwandlung {
        const char* anzeige;
        const char* gespeichert;
    };
    // Every alternative of each state's mask; separators are optional.
    const Umwandlung faelle[] = {
        {"01-123-4567-890-123-6@BW", "2801412345678901236"}, {"01-123-9-456789-012-3@BW", "2801412394567890123"},
        {"01-123-7-45678-9012-3@BW", "2801412374567890123"}, {"01-123-4567-890-123-6@HE", "2601412345678901236"},
        {"01-123-7-45678-9012-3@HE", "2601412374567890123"}, {"13-123-4567-890-123-1@NI", "2313412345678901231"},
        {"13-123-945-6789-012-3@NI", "2313412394567890123"}, {"101-123-3-56789-7@NW", "510151233567897"},
        {"1011233567897@NW", "510151233567897"},             {"71-000-12345@SH", "2171000012345"},
    };
    for (const Umwandlung& fall : faelle)
        EXPECT_EQ(verifier().convertFromDisplay(fall.anzeige, &daten), KonvertierungsErgebnis(fall.gespeichert, ""))
            << fall.anzeige;
    // Back to the display form, for valid references: tax-office digits, then the rest without
    // the kind digit.
    for (const Umwandlung& fall : {Umwandlung{"0112345678901236@BW", "2801412345678901236"},
                                   Umwandlung{"0112345678901236@HE", "2601412345678901236"},
                                   Umwandlung{"1312345678901231@NI", "2313412345678901231"},
                                   Umwandlung{"1011233567897@NW", "510151233567897"}})
        EXPECT_EQ(verifier().convertToDisplay(fall.gespeichert, &daten), KonvertierungsErgebnis(fall.anzeige, ""))
            << fall.gespeichert;
    // One digit too few or too many for the mask, or a state whose mask it is not.
    const std::string meldung = "Sie haben ein ungültiges Aktenzeichen angegeben.";
    for (const char* wert : {"01-123-4567-890-123@BW", "01-123-4567-890-123-67@HE", "101-123-3-5678-7@NW",
                             "71-000-1234@SH", "101-123-3-56789-7@BW"})
        EXPECT_EQ(verifier().convertFromDisplay(wert, &daten), KonvertierungsErgebnis(wert, meldung)) << wert;
}

TEST(EWAzVerifier, UnconvertibleValuesComeBackWithTheMessage) {
    FakeDefdaten daten;
    const std::string meldung = "Sie haben ein ungültiges Aktenzeichen angegeben.";
    for (const char* wert : {"12312345678901234@", "12312345678901234@XY", "12312345678901234@TH",
                             "1231234567890123@BY", "123--123-4567-890-123-4@BY"})
        EXPECT_EQ(verifier().convertFromDisplay(wert, &daten), KonvertierungsErgebnis(wert, meldung)) << wert;
    EXPECT_EQ(verifier().convertToDisplay("9123412345678901235", &daten),
              KonvertierungsErgebnis("9123412345678901235", "Konvertiere nur gültige Aktenzeichen. " + meldung));
}

TEST(EWAzVerifier, NeedsStateData) {
    for (int schritt = 0; schritt < 3; ++schritt) {
        try {
            if (schritt == 0)
                verifier().check("9123412345678901234", nullptr);
            else if (schritt == 1)
                verifier().convertFromDisplay("12312345678901234@BY", nullptr);
            else
                verifier().convertToDisplay("9123412345678901234", nullptr);
            ADD_FAILURE() << "nothing thrown in step " << schritt;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Der Parameter IDefdatenSteuernummer ist nullptr.");
        }
    }
}

TEST(EWAzVerifier, PseudoPatternRejectsUnknownCharacters) {
    EXPECT_NO_THROW(expandPseudoRegex("ZZ-ZZZ-ZZZZZ@BB"));
    try {
        expandPseudoRegex("ZZ-X");
        ADD_FAILURE() << "accepted X";
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "Unhandled character in pseudo-regex encountered: 'X'");
    }
}

} // namespace
} // namespace korvelrules_51_0
