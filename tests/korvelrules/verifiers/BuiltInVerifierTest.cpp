// Verifiers with built-in rules, driven through the registry by type name: every row
// pins the exact id a value gets.

#include "korvelrules/formats/verifiers/BankVerifiers.h"
#include "korvelrules/formats/verifiers/EMailVerifier.h"
#include "korvelrules/formats/verifiers/EWAzVerifier.h"
#include "korvelrules/formats/verifiers/FeldtypVordefiniertFactory.h"
#include "korvelrules/formats/verifiers/IdentifikationsVerifiers.h"
#include "korvelrules/formats/verifiers/UstIdNrValidators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

namespace korvelrules_51_0 {
namespace {

// The member typ is the exact name in the registry, and erwartet is the id that check returns,
// with 0 for an accepted value. Rows pin the exact id, so a value refused for another reason than
// before also fails.
struct Fall {
    const char* typ;
    const char* wert;
    int erwartet;
};

// GoogleTest finds this operator through the namespace of Fall and uses it to print the parameter.
// Without it a failure would show the raw bytes of the struct, which are just pointers and an id.
std::ostream& operator<<(std::ostream& os, const Fall& f) { return os << f.typ << " '" << f.wert << "'"; }

// Needs no state of its own, as each row carries its input. The four tables below share this one
// suite and are told apart by their instantiation prefix.
class BuiltInVerifier : public ::testing::TestWithParam<Fall> {};

TEST_P(BuiltInVerifier, ReturnsExpectedId) {
    const Fall& fall = GetParam();
    // An unknown name makes getFeldtyp throw, so a misspelt type fails its own row and leaves the
    // others running.
    const IFeldtypVordefiniert& verifier = FeldtypVordefiniertFactory::getInstance().getFeldtyp(fall.typ);
    EXPECT_EQ(verifier.check(fall.wert, nullptr), fall.erwartet) << fall;
}

// The ids show how far a value gets. For IBAN, blanks give 601, an unlisted country 602, a wrong
// layout 603 and wrong check digits 604, as with DE88 in place of DE89. IBANinternational has 2001
// to 2003, where blanks and lower-case country letters share 2001. For BIC, 101 is the shape, such
// as nine characters, and 102 the country, which "deutdeff" misses just as "DEUTXXFF" does.
const Fall kBank[] = {
    {"IBAN", "DE89370400440532013000", 0},
    {"IBANinternational", "DE89370400440532013000", 0},
    {"IBAN", "DE89 3704 0044 0532 0130 00", 601},
    {"IBANinternational", "DE89 3704 0044 0532 0130 00", 2001},
    {"IBAN", "de89370400440532013000", 602},
    {"IBANinternational", "de89370400440532013000", 2001},
    {"IBAN", "DE68370400440000000000", 603},
    {"IBANinternational", "DE68370400440000000000", 2002},
    {"IBAN", "DE8937040044053201300", 603},
    {"IBAN", "DE88370400440532013000", 604},
    {"IBANinternational", "DE88370400440532013000", 2003},
    {"IBAN", "GB82WEST12345698765432", 0},
    {"IBAN", "AD1200012030200359100100", 0},
    {"IBANinternational", "AD1200012030200359100100", 0},
    {"IBAN", "NL91ABNA0417164300", 0},
    {"IBAN", "AT611904300234573201", 0},
    // Letters count the same in either case for the check digits.
    {"IBAN", "MT84MALT011000012345mtlcast001s", 0},
    {"IBAN", "MT84MALT011000012345MTLCAST001T", 604},
    // Only in the international tables.
    {"IBAN", "BR9700360305000010009795493P1", 602},
    {"IBANinternational", "BR9700360305000010009795493P1", 0},
    {"IBANinternational", "BR9700360305000010009795493p1", 2002},
    // In no international table: decided by the check digits alone.
    {"IBAN", "XX89123456789012", 602},
    {"IBANinternational", "XX89123456789012", 0},
    {"IBANinternational", "XX88123456789012", 2003},
    {"IBAN", "VA59001123000012345678", 0},
    {"IBANinternational", "VA59001123000012345678", 0},
    {"IBANinternational", "VA59001123000012345670", 2003},
    // The international FI layout has 3 + 11 digits, the national one 6 + 7 + 1.
    {"IBAN", "FI2112345600000785", 0},
    {"IBANinternational", "FI2112345600000785", 0},
    {"BIC", "DEUTDEFF", 0},
    {"BIC", "DEUTDEFF500", 0},
    {"BIC", "deutdeff", 102},
    {"BIC", "DEUTDE12", 0},
    {"BIC", "DEUTDEFF5", 101},
    {"BIC", "DEUTDEFF50", 101},
    {"BIC", "DEUTXXFF", 102},
    {"BIC", "DEUTYTFF", 0},
    {"BIC", "DEU1DEFF", 101},
};
// ValuesIn turns each row into a separate test numbered by its position. A row inserted in the
// middle renumbers those after it, so add to the end if test names are referred to elsewhere.
INSTANTIATE_TEST_SUITE_P(Bank, BuiltInVerifier, ::testing::ValuesIn(kBank));

// For every prefix one valid number, one with a wrong check character and one of a
// shape the country rule refuses.
const Fall kUStIdNr[] = {
    {"UStIdNr", "ATU13585627", 0},       {"UStIdNr", "ATU13585628", 905},     {"UStIdNr", "AT13585627X", 905},
    {"UStIdNr", "BE0411905847", 0},      {"UStIdNr", "BE0411905848", 905},    {"UStIdNr", "BE2411905847", 905},
    {"UStIdNr", "BG175074752", 0},       {"UStIdNr", "BG175074753", 905},     {"UStIdNr", "BG17507475", 905},
    {"UStIdNr", "BG7523169263", 0},      {"UStIdNr", "BG7523169264", 905},
    {"UStIdNr", "CY10259033P", 0},       {"UStIdNr", "CY10259033Q", 905},     {"UStIdNr", "CY12259033P", 905},
    {"UStIdNr", "CZ25123891", 0},        {"UStIdNr", "CZ25123892", 905},      {"UStIdNr", "CZ95123891", 905},
    {"UStIdNr", "CZ7103192745", 0},      {"UStIdNr", "CZ7103192746", 905},    {"UStIdNr", "CZ12345678901", 905},
    // Nine characters: a birth date (month plus 50 for women, years up to 53) and three digits, or
    // a 6 and a weighted check digit.
    {"UStIdNr", "CZ520229123", 0},       {"UStIdNr", "CZ535115123", 0},       {"UStIdNr", "CZ520230123", 905},
    {"UStIdNr", "CZ540101123", 905},     {"UStIdNr", "CZ521301123", 905},     {"UStIdNr", "CZ612345670", 0},
    {"UStIdNr", "CZ612345671", 905},     {"UStIdNr", "CZ6123456X0", 905},
    {"UStIdNr", "DE136695976", 0},       {"UStIdNr", "DE136695975", 905},     {"UStIdNr", "DE13669597", 902},
    {"UStIdNr", "DE036695976", 905},
    {"UStIdNr", "DK13585628", 0},        {"UStIdNr", "DK13585627", 905},      {"UStIdNr", "DK03585628", 905},
    {"UStIdNr", "EE100931558", 0},       {"UStIdNr", "EE100931559", 905},     {"UStIdNr", "EE200931558", 905},
    {"UStIdNr", "EL094259216", 0},       {"UStIdNr", "EL094259217", 905},     {"UStIdNr", "GR094259216", 905},
    {"UStIdNr", "ESA28015865", 0},       {"UStIdNr", "ESA28015866", 905},     {"UStIdNr", "ESX2482300W", 0},
    {"UStIdNr", "ESX2482300A", 905},     {"UStIdNr", "ES12345678Z", 0},       {"UStIdNr", "ESJ2801586A", 905},
    {"UStIdNr", "FI20774740", 0},        {"UStIdNr", "FI20774741", 905},      {"UStIdNr", "FI2077474", 905},
    {"UStIdNr", "FR40303265045", 0},     {"UStIdNr", "FR41303265045", 905},   {"UStIdNr", "FRK7399859412", 0},
    {"UStIdNr", "FRI7399859412", 905},   {"UStIdNr", "FR4030326504", 905},
    {"UStIdNr", "GB980780684", 0},       {"UStIdNr", "GB980780685", 905},     {"UStIdNr", "GB100000132", 0},
    {"UStIdNr", "GB012345620", 905},     {"UStIdNr", "GB000000140", 905},     {"UStIdNr", "GB980780684001", 0},
    {"UStIdNr", "GB980780684000", 905},  {"UStIdNr", "GBGD499", 0},           {"UStIdNr", "GBGD500", 905},
    {"UStIdNr", "GBHA500", 0},           {"UStIdNr", "GBHA499", 905},
    {"UStIdNr", "XI980780684", 0},       {"UStIdNr", "XI980780685", 905},     {"UStIdNr", "XIHA499", 905},
    {"UStIdNr", "HR33392005961", 0},     {"UStIdNr", "HR33392005962", 905},   {"UStIdNr", "HR3339200596", 905},
    {"UStIdNr", "HU12892312", 0},        {"UStIdNr", "HU12892313", 905},      {"UStIdNr", "HU1289231", 905},
    {"UStIdNr", "IE6433435F", 0},        {"UStIdNr", "IE6433435E", 905},      {"UStIdNr", "IE6433435OA", 0},
    {"UStIdNr", "IE6433435OB", 905},     {"UStIdNr", "IE8D79739I", 0},        {"UStIdNr", "IE8D79739J", 905},
    {"UStIdNr", "IT00743110157", 0},     {"UStIdNr", "IT00743110158", 905},   {"UStIdNr", "IT00743112007", 905},
    {"UStIdNr", "LT119511515", 0},       {"UStIdNr", "LT119511516", 905},     {"UStIdNr", "LT119511025", 905},
    {"UStIdNr", "LU26375245", 0},        {"UStIdNr", "LU26375246", 905},      {"UStIdNr", "LU2637524", 905},
    {"UStIdNr", "LV40003521600", 0},     {"UStIdNr", "LV40003521601", 905},   {"UStIdNr", "LV4000352160", 905},
    {"UStIdNr", "MT11679112", 0},        {"UStIdNr", "MT11679113", 905},      {"UStIdNr", "MT01679112", 905},
    {"UStIdNr", "NL004495445B01", 0},    {"UStIdNr", "NL004495446B01", 905},  {"UStIdNr", "NL004495445B00", 905},
    {"UStIdNr", "NL000099998B57", 0},    {"UStIdNr", "NL0000999+8B61", 0},    {"UStIdNr", "NL0000999+8B62", 905},
    {"UStIdNr", "BE0411905+47", 905},
    // Numbers inside the rules are read strictly: a lax read would take "1A" as 1 and
    // "26375A" as 26375, which both would make these numbers valid.
    {"UStIdNr", "SE13669597551A", 905},  {"UStIdNr", "LU26375A31", 905},
    {"UStIdNr", "PL8567346215", 0},      {"UStIdNr", "PL8567346216", 905},    {"UStIdNr", "PL856734621", 905},
    {"UStIdNr", "PT501964843", 0},       {"UStIdNr", "PT501964844", 905},     {"UStIdNr", "PT50196484", 905},
    {"UStIdNr", "RO18547290", 0},        {"UStIdNr", "RO18547291", 905},      {"UStIdNr", "RO12345678901", 905},
    {"UStIdNr", "SE136695975501", 0},    {"UStIdNr", "SE136695975502", 905},  {"UStIdNr", "SE136695976501", 905},
    {"UStIdNr", "SI50223054", 0},        {"UStIdNr", "SI50223055", 905},      {"UStIdNr", "SI05223054", 905},
    {"UStIdNr", "SK2022749619", 0},      {"UStIdNr", "SK2022749618", 905},    {"UStIdNr", "SK2052749619", 905},
    // Shape before the country rules.
    {"UStIdNr", "de136695976", 901},     {"UStIdNr", "D136695976", 901},      {"UStIdNr", "DE-36695976", 901},
    {"UStIdNr", "FR1234", 903},          {"UStIdNr", "AT12345678901234", 904}, {"UStIdNr", "US123456789", 905},
    {"deutscheUStIdNr", "136695976", 0}, {"deutscheUStIdNr", "036695976", 1102}, {"deutscheUStIdNr", "13669597", 1101},
    {"deutscheUStIdNr", "136695975", 1103},
};
// Shape comes first: 901 for a malformed start or character, 903 for too short, 904 for too long.
// The country rule then gives 905, also for a prefix without a rule such as US; a German number
// one digit short gets 902. Check digits can be followed by hand: for LU26375245, 263752 modulo 89
// is 45, and for BE0411905847, 4119058 modulo 97 is 50, which leaves 97 - 50 = 47. A lax read of
// "26375A" as 26375 would give 31 and let LU26375A31 pass.
INSTANTIATE_TEST_SUITE_P(UStIdNr, BuiltInVerifier, ::testing::ValuesIn(kUStIdNr));

// The IDNr rows separate the reasons: 701 a letter, 702 a forbidden spread of digits, 703 the
// length, 704 the check digit, 705 two leading zeros. The business ids accept a leading zero that
// deutscheUStIdNr refuses, and their long form takes the suffixes 00001 to 99999 but not 00000.
// The date types have a single id, 401, for a wrong shape and for an impossible day. Year 00
// counts as a leap year, so 29.02.00 passes and 29.02.01 does not.
const Fall kIdentifikation[] = {
    {"IDNr", "11234567890", 0},
    {"IDNr", "12134567895", 0},
    {"IDNr", "12131456787", 0},  // a digit three times, never adjacent
    {"IDNr", "00234567895", 705},
    {"IDNr", "112345678901", 703},
    {"IDNr", "1123456789", 703},
    {"IDNr", "1123456789A", 701},
    {"IDNr", "01234567891", 702}, // ten distinct digits
    {"IDNr", "11223456781", 702}, // two repeated digit values
    {"IDNr", "12131415671", 702}, // one digit four times
    {"IDNr", "11123456786", 702}, // three in a row
    {"IDNr", "11234567891", 704},
    {"WirtschaftsIdentifikationsnummer", "DE136695976", 0},
    {"WirtschaftsIdentifikationsnummer", "DE012345679", 0},
    {"WirtschaftsIdentifikationsnummer", "DE136695975", 1702},
    {"WirtschaftsIdentifikationsnummer", "DE13669597", 1701},
    {"WirtschaftsIdentifikationsnummerU", "DE136695976-00001", 0},
    {"WirtschaftsIdentifikationsnummerU", "DE136695976-99999", 0},
    {"WirtschaftsIdentifikationsnummerU", "DE136695976-00000", 1901},
    {"WirtschaftsIdentifikationsnummerU", "DE136695976-0001", 1901},
    {"WirtschaftsIdentifikationsnummerU", "DE136695975-00001", 1902},
    {"StrafAktenzeichen", "1234D202312345673", 0},
    {"StrafAktenzeichen", "1234D202312345674", 1802},
    {"StrafAktenzeichen", "9999D999999999995", 0}, // the product wraps around 64 bits
    {"StrafAktenzeichen", "1234X202312345673", 1801},
    {"StrafAktenzeichen", "1234D20231234567", 1801},
    {"DATUM_MMJJ", "12.99", 0},
    {"DATUM_MMJJ", "01.00", 0},
    {"DATUM_MMJJ", "00.21", 401},
    {"DATUM_MMJJ", "13.21", 401},
    {"DATUM_MMJJ", "1.21", 401},
    {"DATUM_TTMMJJ", "29.02.00", 0},
    {"DATUM_TTMMJJ", "29.02.04", 0},
    {"DATUM_TTMMJJ", "29.02.01", 401},
    {"DATUM_TTMMJJ", "29.01.21", 0},
    {"DATUM_TTMMJJ", "29.03.21", 0},
    {"DATUM_TTMMJJ", "30.02.24", 401},
    {"DATUM_TTMMJJ", "31.04.21", 401},
    {"DATUM_TTMMJJ", "30.04.21", 0},
    {"DATUM_TTMMJJ", "31.12.21", 0},
    {"DATUM_TTMMJJ", "32.12.21", 401},
    {"DATUM_TTMMJJ", "00.12.21", 401},
    {"DATUM_TTMMJJ", "10.00.21", 401},
    {"DATUM_TTMMJJ", "10.13.21", 401},
    {"DATUM_TTMMJJ", "1.12.21", 401},
};
INSTANTIATE_TEST_SUITE_P(Identifikation, BuiltInVerifier, ::testing::ValuesIn(kIdentifikation));

// One id, 501, covers all refusals, so a row shows that a value fails but not why. The last label
// has to be a known top-level domain in either case: "com" passes even alone, "localhost" and
// "invalidtld" do not. International names pass in their xn-- form, while the same kind of name in
// raw non-ASCII letters is refused.
const Fall kEMail[] = {
    {"EMail", "max.mustermann@example.de", 0},
    {"EMail", "max@EXAMPLE.DE", 0},
    {"EMail", "max@example.De", 0},
    {"EMail", "max@example.d", 501},
    {"EMail", "max@example.invalidtld", 501},
    {"EMail", "max@com", 0},
    {"EMail", "max@localhost", 501},
    {"EMail", "max@example.xn--p1ai", 0},
    {"EMail", "max@example.XN--P1AI", 0},
    {"EMail", "max@beispiel.рф", 501},
    {"EMail", "max@bücher.de", 501},
    {"EMail", "max mustermann@example.de", 501},
    {"EMail", "max@muster@example.de", 501},
    {"EMail", "max@-example.de", 501},
    {"EMail", "max@example-.de", 501},
    {"EMail", "@example.de", 501},
};
INSTANTIATE_TEST_SUITE_P(EMail, BuiltInVerifier, ::testing::ValuesIn(kEMail));

// The lookups halve the tables: an entry out of order would silently go missing.
TEST(BankLaenderTabellen, EveryCountryIsFoundByTheSortedLookup) {
    // Looks up each entry by its own key, so an entry the halving search cannot reach shows up
    // here. The table is passed as pointer and length because the three arrays may differ in size.
    const auto pruefe = [](const IbanLaenderMuster* tabelle, std::size_t anzahl) {
        for (std::size_t i = 0; i < anzahl; ++i) {
            const auto muster = findIbanLaenderMuster(tabelle, anzahl, tabelle[i].land);
            // ASSERT leaves just the lambda, not the test: the next line is kept from reading an
            // empty optional, and the remaining tables are still checked.
            ASSERT_TRUE(muster.has_value()) << tabelle[i].land;
            // Comparing the pattern as well catches a search that ends on a neighbour, and two
            // entries for one country with different patterns.
            EXPECT_EQ(*muster, tabelle[i].muster);
            // The pattern has to begin with the country letters it is filed under, which catches a
            // pattern pasted into the wrong row.
            EXPECT_EQ(muster->substr(0, 2), tabelle[i].land);
        }
    };
    pruefe(kIbanLaender, std::size(kIbanLaender));
    pruefe(kIbanInternationalLaender1, std::size(kIbanInternationalLaender1));
    pruefe(kIbanInternationalLaender2, std::size(kIbanInternationalLaender2));
    // "DF" sorts right behind the listed "DE". A search that returned the nearest entry instead of
    // an exact match would be caught here.
    EXPECT_FALSE(findIbanLaenderMuster(kIbanLaender, std::size(kIbanLaender), "DF").has_value());
    // The BIC countries are tested for their order alone, which is the condition a halving search
    // relies on.
    EXPECT_TRUE(std::is_sorted(std::begin(kBicLaender), std::end(kBicLaender)));
}

TEST(EMailVerifier, LabelsMayHaveAtMostSixtyThreeCharacters) {
    const auto& verifier = EMailVerifier::getInstance();
    // Tests both sides of the limit: 63 characters pass and 64 fail, with the rest of the address
    // unchanged. The limit applies to one label between dots, not to the whole domain.
    EXPECT_EQ(verifier.check("max@" + std::string(63, 'a') + ".de", nullptr), 0);
    EXPECT_EQ(verifier.check("max@" + std::string(64, 'a') + ".de", nullptr), 501);
}

TEST(FeldtypVordefiniertFactory, FindsEveryTypeByItsExactName) {
    // A new type has to be added here as well, since the checks below cover just the names in this
    // list.
    const char* namen[] = {"IDNr", "Steuernummer", "Bundesfinanzamtsnummer", "Laenderkuerzel", "UStIdNr",
                           "Bundessteuernummer", "EMail", "IBAN", "BIC", "DATUM_MMJJ", "DATUM_TTMMJJ",
                           "deutscheUStIdNr", "EinheitswertAktenzeichen", "WirtschaftsIdentifikationsnummer",
                           "StrafAktenzeichen", "WirtschaftsIdentifikationsnummerU", "IBANinternational"};
    const auto& factory = FeldtypVordefiniertFactory::getInstance();
    // Collects addresses, so two names that share one verifier shrink the set below the 17 names
    // and the size check fails.
    std::set<const IFeldtypVordefiniert*> verschieden;
    for (const char* name : namen)
        verschieden.insert(&factory.getFeldtyp(name));
    EXPECT_EQ(verschieden.size(), std::size(namen));
    // Each name reaches its own verifier, error key and display form.
    EXPECT_EQ(&factory.getFeldtyp("IBAN"), &IBANVerifier::getInstance());
    // The factory has to hand out the shared instance itself, not an equal object, hence the
    // comparison of addresses. The pairs with similar names are the ones most easily swapped in a
    // table.
    EXPECT_EQ(&factory.getFeldtyp("IBANinternational"), &IBANinternationalVerifier::getInstance());
    EXPECT_EQ(&factory.getFeldtyp("EinheitswertAktenzeichen"), &EWAzVerifier::getInstance());
    EXPECT_EQ(&factory.getFeldtyp("WirtschaftsIdentifikationsnummerU"), &WIdNrUVerifier::getInstance());
    // The error key is spelled "UStIDNr" while the type name has "UStIdNr". Keys therefore cannot
    // be built from type names and have to be kept as they are.
    EXPECT_EQ(factory.getBeschreibung("deutscheUStIdNr").errorKey, "ungueltigeDeutscheUStIDNr");
    EXPECT_EQ(factory.getBeschreibung("StrafAktenzeichen").errorKey, "ungueltigesStrafAktenzeichen");
    // Collects the names whose description has the flag and compares the whole set. A type that
    // gains a display form by mistake fails just like one that loses it.
    std::set<std::string> mitAnzeigeform;
    for (const char* name : namen)
        if (factory.getBeschreibung(name).hatAnzeigeform)
            mitAnzeigeform.insert(name);
    EXPECT_EQ(mitAnzeigeform, (std::set<std::string>{"Steuernummer", "Bundessteuernummer", "EinheitswertAktenzeichen"}));
}

TEST(FeldtypVordefiniertFactory, RejectsNamesInOtherCase) {
    // Covers different case, a trailing blank and the empty name: names are neither folded nor
    // trimmed before the lookup.
    for (const char* name : {"iban", "Iban", "email", "IBAN ", ""}) {
        try {
            FeldtypVordefiniertFactory::getInstance().getFeldtyp(name);
            // Reached when no exception came. It records the failure without leaving the loop, so
            // the remaining names are still tried.
            ADD_FAILURE() << "accepted '" << name << "'";
        } catch (const std::runtime_error& e) {
            // The message is part of what is pinned, so rewording it breaks this test. An
            // exception of another type is not caught here and fails the test too.
            EXPECT_STREQ(e.what(), "Ungueltiger Vordefinierter Typ");
        }
    }
}

TEST(UstIdNrValidatorRegistry, OnlyTheBusinessIdValidatorAcceptsALeadingZero) {
    const auto& registry = UstIdNrValidatorRegistry::getInstance();
    // The validators receive the number without its country prefix. The same digits are refused as
    // a VAT number and accepted as a business id, so the two validators must not be exchanged.
    EXPECT_FALSE(registry.findValidator("DE")->isValid("012345679"));
    EXPECT_TRUE(registry.getWIdNrValidator().isValid("012345679"));
    // Greek numbers are registered under "EL". The missing "GR" gives a null pointer, which
    // callers have to check before use.
    EXPECT_EQ(registry.findValidator("GR"), nullptr);
    // XI accepts the same digits as GB in the table above, but its validator must report its own
    // prefix.
    EXPECT_EQ(registry.findValidator("XI")->getLaenderkennzeichen(), "XI");
}

TEST(TschechienValidator, TenDigitPersonalNumberMayNotBeBornAfterToday) {
    // 20.03.15, a number divisible by 11 whose five two-digit parts sum to a multiple of 11.
    const TschechienValidator im2023([] { return 2023; });
    // The current year is passed in as a function, so the outcome does not depend on the day the
    // test runs. The number has the parts 20 + 03 + 15 + 00 + 06 = 44, a multiple of 11, and
    // stands for a birth in 2020. That is in the past for 2023 and in the future for 2019, so the
    // year alone decides.
    const TschechienValidator im2019([] { return 2019; });
    EXPECT_TRUE(im2023.isValid("2003150006"));
    EXPECT_FALSE(im2019.isValid("2003150006"));
    // Years above 53 belong to the last century and are never in the future.
    EXPECT_TRUE(im2019.isValid("7103192745"));
}

TEST(StrafAzVerifier, CheckDigitWrapsAroundSixtyFourBits) {
    // The largest value for each part, the same as in the row "9999D999999999995", whose last
    // digit is this 5. The product must wrap in unsigned 64-bit arithmetic; a wider or saturating
    // type would give other digits for large numbers.
    EXPECT_EQ(StrafAzVerifier::berechnePruefziffer(9999, 9999, 9999999), 5);
    // With all parts zero the digit is 1 and not 0, which pins the behaviour at the lower end.
    EXPECT_EQ(StrafAzVerifier::berechnePruefziffer(0, 0, 0), 1);
}

} // namespace
} // namespace korvelrules_51_0
