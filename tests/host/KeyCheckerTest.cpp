// The reference host's key checker and manufacturer information.
#include <gtest/gtest.h>

#include <string>

#include "host/HostHersteller.h"
#include "host/HostKeyChecker.h"
#include "tests/support/TestKeys.h"

namespace tavo::host {
namespace {

TEST(KeyCheckerTest, OnlyAWholeRsaKeyOfAtLeast2048BitsPasses)
{
    // Made once and reused, so that the rows with a trailing byte and with a cut end differ by a
    // single byte from a key that passes.
    const std::string rsa2048 = testing::publicKeyDer(2048);
    const struct {
        const char* name;
        std::string key;
        int code;
    } table[] = {
        {"RSA 2048", rsa2048, 0},
        {"RSA 3072", testing::publicKeyDer(3072), 0},
        {"RSA 1024", testing::publicKeyDer(1024), KeyChecker::kSchluesselUngueltig},
        {"EC P-256", testing::publicKeyDer(0), KeyChecker::kSchluesselUngueltig},
        {"trailing byte", rsa2048 + '\0', KeyChecker::kSchluesselUngueltig},
        {"truncated", rsa2048.substr(0, rsa2048.size() - 1), KeyChecker::kSchluesselUngueltig},
        {"empty", "", KeyChecker::kSchluesselUngueltig},
        {"text", "kein Schluessel", KeyChecker::kSchluesselUngueltig},
    };
    for (const auto& row : table) {
        EXPECT_EQ(KeyChecker().checkKey(row.key), row.code) << row.name;
    }
}

TEST(KeyCheckerTest, ManufacturersAreWholeTrimmedDigitTexts)
{
    // Maps a manufacturer number to its permissions. 123 holds only 4, so asking it for 1 shows
    // that a known number alone is not enough.
    const Hersteller::Berechtigungen tabelle = {{123, {4}}, {200, {1, 4}}};
    // Blanks and tabs around the digits and leading zeros are accepted, so "00123" means 123. A
    // sign or trailing letters spoil the whole text, and twenty nines, too large for 64 bits, must
    // answer false instead of wrapping to some number.
    const struct {
        const char* id;
        int berechtigung;
        bool erwartet;
    } table[] = {
        {"123", 4, true},   {" 123\t", 4, true}, {"00123", 4, true}, {"123abc", 4, false}, {"+123", 4, false},
        {"", 4, false},     {"124", 4, false},   {"200", 1, true},   {"123", 1, false},
        {"99999999999999999999", 4, false},
    };
    for (const auto& row : table) {
        Hersteller h(tabelle);
        h.setHerstellerId(row.id);
        EXPECT_EQ(h.hasBerechtigung(row.berechtigung), row.erwartet) << row.id;
    }
}

}  // namespace
}  // namespace tavo::host
