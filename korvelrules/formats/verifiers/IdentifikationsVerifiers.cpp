/*
 * Checks personal and business identification numbers, criminal file references and short dates.
 * Each verifier first matches the whole shape, and only then reads digits at fixed positions or
 * computes check digits, so the helpers rely on that order. The definition data is ignored
 * throughout, and the verifiers keep no state of their own.
 */
#include "korvelrules/formats/verifiers/IdentifikationsVerifiers.h"

#include "korvelrules/engine/Pattern.h"
#include "korvelrules/formats/FehlerLookup.h"
#include "korvelrules/formats/verifiers/UstIdNrValidators.h"

#include <array>
#include <cstdint>

namespace korvelrules_51_0 {
namespace {
using Fehler = IFeldtypVordefiniertFehlerIds;
} // namespace

const IdNrVerifier& IdNrVerifier::getInstance() {
    static const IdNrVerifier instance;
    return instance;
}

// Looks at the first ten digits, which must already be known to be digits. Exactly one digit may
// repeat, two or three times: 1123456789 passes, while 0123456789 fails for lack of a repeat.
bool IdNrVerifier::pruefeZiffernverteilung(const std::string& value) {
    std::array<int, 10> anzahl{};
    for (std::size_t i = 0; i < 10; ++i)
        ++anzahl[value[i] - '0'];
    int wiederholt = -1;
    for (int ziffer = 0; ziffer < 10; ++ziffer) {
        if (anzahl[ziffer] <= 1)
            continue;
        // Fails on a second repeated digit or on more than three occurrences of one.
        if (wiederholt >= 0 || anzahl[ziffer] > 3)
            return false;
        wiederholt = ziffer;
    }
    if (wiederholt < 0)
        return false;
    const char c = static_cast<char>('0' + wiederholt);
    // Three occurrences must not be adjacent: 1121345678 passes, 1112345678 does not.
    for (std::size_t i = 0; i + 2 < 10; ++i)
        if (value[i] == c && value[i + 1] == c && value[i + 2] == c)
            return false;
    return true;
}

// Carries p through the first ten digits and compares the result with the eleventh. A leading 0
// gives s = (0 + 10) % 10 = 0, which is replaced by 10, so p = 20 % 11 = 9.
bool IdNrVerifier::pruefePruefziffer(const std::string& value) {
    int p = 10;
    for (std::size_t i = 0; i < 10; ++i) {
        int s = (value[i] - '0' + p) % 10;
        if (s == 0)
            s = 10;
        p = (2 * s) % 11;
    }
    // p stays between 1 and 10. For p = 1 the difference would be 10, which is no single digit, so
    // 0 is expected instead.
    const int erwartet = p == 1 ? 0 : 11 - p;
    return value[10] - '0' == erwartet;
}

int IdNrVerifier::check(const std::string& value, IDefdatenSteuernummer*) const {
    static const Pattern form("[0-9]{11}", 0);
    if (value.size() != 11)
        return Fehler::IDNR_703;
    if (!Matcher(form, value).matches())
        return Fehler::IDNR_701;
    if (!pruefeZiffernverteilung(value))
        return Fehler::IDNR_702;
    if (!pruefePruefziffer(value))
        return Fehler::IDNR_704;
    // Tested last, so the test-number id is returned only for a number that passes all other
    // checks.
    if (value[0] == '0')
        return Fehler::IDNR_TESTNUMMER;
    return 0;
}

const WIdNrVerifier& WIdNrVerifier::getInstance() {
    static const WIdNrVerifier instance;
    return instance;
}

int WIdNrVerifier::check(const std::string& value, IDefdatenSteuernummer*) const {
    static const Pattern form("DE[0-9]{9}", 0);
    if (!Matcher(form, value).matches())
        return Fehler::WIDNR_1701;
    // The validator gets the nine digits without "DE".
    if (!UstIdNrValidatorRegistry::getInstance().getWIdNrValidator().isValid(value.substr(2)))
        return Fehler::WIDNR_1702;
    return 0;
}

const WIdNrUVerifier& WIdNrUVerifier::getInstance() {
    static const WIdNrUVerifier instance;
    return instance;
}

int WIdNrUVerifier::check(const std::string& value, IDefdatenSteuernummer*) const {
    // The distinguishing number runs from 00001 to 99999.
    static const Pattern form(
        "(DE[0-9]{9})-(0000[1-9]|000[1-9][0-9]|00[1-9][0-9]{2}|0[1-9][0-9]{3}|[1-9][0-9]{4})", 0);
    Matcher matcher(form, value);
    if (!matcher.matches())
        return Fehler::WIDNRU_1901;
    // Only the part before the hyphen has a check digit; the pattern alone limits the
    // distinguishing number.
    if (!UstIdNrValidatorRegistry::getInstance().getWIdNrValidator().isValid(matcher.group(1).substr(2)))
        return Fehler::WIDNRU_1902;
    return 0;
}

const StrafAzVerifier& StrafAzVerifier::getInstance() {
    static const StrafAzVerifier instance;
    return instance;
}

// Joins the parts into one decimal number, with four places for the year and seven for the running
// number, before multiplying. The product can exceed 64 bits, and the wrapped value is part of the
// result, so a wider type would change check digits.
int StrafAzVerifier::berechnePruefziffer(int dienststelle, int jahr, int laufendeNummer) {
    // Multiply unsigned so that the wrap-around is defined; the conversion back to a
    // signed value is two's complement from C++20 on and on every supported compiler.
    const std::uint64_t x = (static_cast<std::uint64_t>(dienststelle) * 10000u + static_cast<std::uint64_t>(jahr)) *
                                10000000u +
                            static_cast<std::uint64_t>(laufendeNummer);
    const std::int64_t n = static_cast<std::int64_t>(x * 298765432u);
    // n can be negative, and the remainder then is too. With e from -10 to 10, 11 - e lies between
    // 1 and 21, so the final % 10 gives one digit: e = -10 yields 1, e = 1 yields 0.
    const std::int64_t e = n % 11;
    return static_cast<int>((11 - e) % 10);
}

int StrafAzVerifier::check(const std::string& value, IDefdatenSteuernummer*) const {
    static const Pattern form("[0-9]{4}D[0-9]{4}[0-9]{7}[0-9]{1}", 0);
    if (!Matcher(form, value).matches())
        return Fehler::STRAFAZ_1801;
    // The offsets follow the form: office at 0 to 3, 'D' at 4, year at 5 to 8, running number at 9
    // to 15, check digit at 16.
    const int dienststelle = std::stoi(value.substr(0, 4));
    const int jahr = std::stoi(value.substr(5, 4));
    const int laufendeNummer = std::stoi(value.substr(9, 7));
    const int pruefziffer = value[16] - '0';
    return berechnePruefziffer(dienststelle, jahr, laufendeNummer) == pruefziffer ? 0 : Fehler::STRAFAZ_1802;
}

const DatumMMJJVerifier& DatumMMJJVerifier::getInstance() {
    static const DatumMMJJVerifier instance;
    return instance;
}

namespace {

int zweiZiffern(const std::string& value, std::size_t pos) { return 10 * (value[pos] - '0') + (value[pos + 1] - '0'); }

bool isMonatGueltig(int monat) { return monat >= 1 && monat <= 12; }

} // namespace

int DatumMMJJVerifier::check(const std::string& value, IDefdatenSteuernummer*) const {
    static const Pattern form("^[0-1][0-9]\\.[0-9]{2}$", 0);
    // The pattern still admits months 00 and 13 to 19, so "13.24" is caught by the range test. The
    // digits are read only after a match.
    if (!Matcher(form, value).matches() || !isMonatGueltig(zweiZiffern(value, 0)))
        return Fehler::KURZDATUM;
    return 0;
}

const DatumTTMMJJVerifier& DatumTTMMJJVerifier::getInstance() {
    static const DatumTTMMJJVerifier instance;
    return instance;
}

int DatumTTMMJJVerifier::check(const std::string& value, IDefdatenSteuernummer*) const {
    static const Pattern form("^[0-3][0-9]\\.[0-1][0-9]\\.[0-9]{2}$", 0);
    if (!Matcher(form, value).matches())
        return Fehler::KURZDATUM;
    const int tag = zweiZiffern(value, 0);
    const int monat = zweiZiffern(value, 3);
    const int jahr = zweiZiffern(value, 6);
    // The pattern admits day 00 and days up to 39; zero is rejected here, the upper limit depends
    // on the month below.
    if (tag == 0 || !isMonatGueltig(monat))
        return Fehler::KURZDATUM;
    if (monat == 2) {
        // Two-digit years: "00" counts as a leap year.
        if (tag >= 30 || (tag == 29 && jahr % 4 != 0))
            return Fehler::KURZDATUM;
        return 0;
    }
    const bool dreissigTage = monat == 4 || monat == 6 || monat == 9 || monat == 11;
    if (tag > (dreissigTage ? 30 : 31))
        return Fehler::KURZDATUM;
    return 0;
}

} // namespace korvelrules_51_0
