/*
 * Decides for each state prefix whether the text behind it is a valid VAT number, mostly by
 * weighted digit sums and a check digit. The registry builds its validators once, files them under
 * the prefix they report and lends them out without giving up ownership. The validators share the
 * helpers of UstIdNrValidatorBase; toZiffern signals a non-digit by an empty vector, so size or
 * emptiness must be tested before a digit is indexed. Only the Czech check depends on the clock,
 * through a callable for the current year.
 */
#include "korvelrules/formats/verifiers/UstIdNrValidators.h"

#include "korvelrules/formats/verifiers/VerifierText.h"
#include "korvelrules/engine/GermanTime.h"
#include "korvelrules/formats/DatumsMuster.h"

#include <cstdio>

namespace korvelrules_51_0 {

IUstIdNrValidator::~IUstIdNrValidator() = default;
UstIdNrValidatorBase::~UstIdNrValidatorBase() = default;

// Gives the digit sum of the doubled digit without a loop, for 0 to 9 only: 7 doubles to 14, and 4
// + 7 / 5 = 5.
int UstIdNrValidatorBase::luhnDoppelt(int ziffer) { return (2 * ziffer) % 10 + ziffer / 5; }

bool UstIdNrValidatorBase::istGrossbuchstabe(char c) { return c >= 'A' && c <= 'Z'; }

bool UstIdNrValidatorBase::istZiffer(char c) { return c >= '0' && c <= '9'; }

// One non-digit empties the whole result, and an empty text gives the same. Comparing the size
// with the expected length therefore tests length and content at once.
std::vector<int> UstIdNrValidatorBase::toZiffern(const std::string& text) {
    std::vector<int> ziffern;
    ziffern.reserve(text.size());
    for (char c : text) {
        if (!istZiffer(c))
            return {};
        ziffern.push_back(c - '0');
    }
    return ziffern;
}

// Works digit by digit, so the number may be longer than any integer type holds. "123" modulo 97
// runs through 1, 12 and 26. The text must hold digits only.
int UstIdNrValidatorBase::restModulo(const std::string& ziffern, int m) {
    int rest = 0;
    for (char c : ziffern)
        rest = (10 * rest + (c - '0')) % m;
    return rest;
}

// The number of weights decides how many digits are read, beginning at start. With too few digits,
// at() throws std::out_of_range, so callers test the length first.
long long UstIdNrValidatorBase::gewichteteSumme(const std::vector<int>& ziffern,
                                                std::initializer_list<int> gewichte, std::size_t start) {
    long long summe = 0;
    std::size_t i = start;
    for (int gewicht : gewichte)
        summe += static_cast<long long>(ziffern.at(i++)) * gewicht;
    return summe;
}

bool UstIdNrValidatorBase::leseZahl(const std::string& text, long long& out) { return parseStrictInteger(text, out); }

bool UstIdNrValidatorBase::isValidDate(const std::string& text, const std::string& pattern) {
    return isValidDateText(text, pattern);
}

namespace {

// ISO 7064 MOD 11,10 over the first n digits; the digit after them is the check digit.
bool isMod1110Gueltig(const std::vector<int>& d, std::size_t n) {
    int p = 10;
    for (std::size_t i = 0; i < n; ++i) {
        int s = (d[i] + p) % 10;
        // Without this replacement p would become 0 and stay outside the range 1 to 10 that the
        // last step expects.
        if (s == 0)
            s = 10;
        p = (2 * s) % 11;
    }
    const int pruefziffer = p == 1 ? 0 : 11 - p;
    return d[n] == pruefziffer;
}

// Keeps the month two characters wide, so that 3 becomes "03" and the date text fits "yyMMdd".
std::string zweistellig(long long zahl) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02lld", zahl);
    return buffer;
}

bool liegtIn(long long wert, long long von, long long bis) { return wert >= von && wert <= bis; }

// Declares one validator class per state; the isValid bodies follow further down. The expansion
// already ends in a semicolon, so the uses carry none.
#define Q71_USTID_VALIDATOR(Klasse, Praefix)                                                                    \
    class Klasse final : public IUstIdNrValidator, public UstIdNrValidatorBase {                                \
    public:                                                                                                     \
        bool isValid(const std::string& rest) const override;                                                   \
        std::string getLaenderkennzeichen() const override { return Praefix; }                                  \
    };

Q71_USTID_VALIDATOR(AustriaValidator, "AT")
Q71_USTID_VALIDATOR(BelgienValidator, "BE")
Q71_USTID_VALIDATOR(BulgarienValidator, "BG")
Q71_USTID_VALIDATOR(DaenemarkValidator, "DK")
Q71_USTID_VALIDATOR(EstlandValidator, "EE")
Q71_USTID_VALIDATOR(FinnlandValidator, "FI")
Q71_USTID_VALIDATOR(FrankreichValidator, "FR")
Q71_USTID_VALIDATOR(GriechenlandValidator, "EL")
Q71_USTID_VALIDATOR(IrlandValidator, "IE")
Q71_USTID_VALIDATOR(ItalienValidator, "IT")
Q71_USTID_VALIDATOR(KroatienValidator, "HR")
Q71_USTID_VALIDATOR(LettlandValidator, "LV")
Q71_USTID_VALIDATOR(LitauenValidator, "LT")
Q71_USTID_VALIDATOR(LuxemburgValidator, "LU")
Q71_USTID_VALIDATOR(MaltaValidator, "MT")
Q71_USTID_VALIDATOR(NiederlandeValidator, "NL")
Q71_USTID_VALIDATOR(PolenValidator, "PL")
Q71_USTID_VALIDATOR(PortugalValidator, "PT")
Q71_USTID_VALIDATOR(RumaenienValidator, "RO")
Q71_USTID_VALIDATOR(SchwedenValidator, "SE")
Q71_USTID_VALIDATOR(SlowakeiValidator, "SK")
Q71_USTID_VALIDATOR(SlowenienValidator, "SI")
Q71_USTID_VALIDATOR(SpanienValidator, "ES")
Q71_USTID_VALIDATOR(UngarnValidator, "HU")
Q71_USTID_VALIDATOR(ZypernValidator, "CY")

#undef Q71_USTID_VALIDATOR

// GB and XI share one rule; each instance holds its prefix.
class BritannienValidator final : public IUstIdNrValidator, public UstIdNrValidatorBase {
public:
    explicit BritannienValidator(std::string praefix) : praefix_(std::move(praefix)) {}
    bool isValid(const std::string& rest) const override;
    std::string getLaenderkennzeichen() const override { return praefix_; }

private:
    std::string praefix_;
};

// 'U' and eight digits, with a constant 4 in the sum. "U1234567" gives 35, so the last digit must
// be 5. The outer modulo turns 10 into 0.
bool AustriaValidator::isValid(const std::string& rest) const {
    if (rest.size() != 9 || rest[0] != 'U')
        return false;
    const auto d = toZiffern(rest.substr(1));
    if (d.empty())
        return false;
    const int s = d[0] + luhnDoppelt(d[1]) + d[2] + luhnDoppelt(d[3]) + d[4] + luhnDoppelt(d[5]) + d[6] + 4;
    return (10 - s % 10) % 10 == d[7];
}

bool BelgienValidator::isValid(const std::string& rest) const {
    if (rest.size() != 10 || (rest[0] != '0' && rest[0] != '1'))
        return false;
    long long a = 0, b = 0;
    if (!leseZahl(rest.substr(0, 8), a) || !leseZahl(rest.substr(8, 2), b))
        return false;
    // The check number lies between 1 and 97, so "00" is refused. For 12345678 the remainder is 3
    // and 94 is expected.
    return b == 97 - a % 97;
}

// Three forms are accepted: "GD" or "HA" with three digits, split at 500, nine digits, or nine
// digits and a branch number other than 0.
bool BritannienValidator::isValid(const std::string& rest) const {
    if (rest.size() == 5) {
        long long n = 0;
        if (!leseZahl(rest.substr(2, 3), n))
            return false;
        if (rest.compare(0, 2, "GD") == 0)
            return n < 500;
        if (rest.compare(0, 2, "HA") == 0)
            return n >= 500 && n <= 999;
        return false;
    }
    if (rest.size() != 9 && rest.size() != 12)
        return false;
    if (rest.size() == 12) {
        long long zweig = 0;
        if (!leseZahl(rest.substr(9, 3), zweig) || zweig == 0)
            return false;
    }
    long long nummer = 0;
    const auto d = toZiffern(rest.substr(0, 9));
    if (!leseZahl(rest.substr(0, 9), nummer) || nummer == 0 || d.empty())
        return false;
    // The last two digits enter as one number, 10 * d[7] + d[8]. The first seven digits 1234567
    // weigh 112, so 82 satisfies the first rule (194 = 2 * 97) and 27 the second (112 + 27 + 55 =
    // 194).
    const long long s = 8 * d[0] + 7 * d[1] + 6 * d[2] + 5 * d[3] + 4 * d[4] + 3 * d[5] + 2 * d[6] + 10 * d[7] + d[8];
    long long c = 0;
    leseZahl(rest.substr(0, 7), c);
    // Each rule bars its own ranges of the first seven digits, so a matching sum alone is not
    // enough.
    if (s % 97 == 0)
        return !(liegtIn(c, 100000, 999999) || liegtIn(c, 9490001, 9700000) || liegtIn(c, 9990001, 9999999));
    if ((s + 55) % 97 == 0)
        return !liegtIn(c, 1, 1000000);
    return false;
}

// Nine digits have one rule with a fallback weighting. Ten digits are tried as a personal number,
// a foreigner number and finally under a third weighting; failing one of the first two only leads
// on to the next.
bool BulgarienValidator::isValid(const std::string& rest) const {
    const auto d = toZiffern(rest);
    if (d.size() == 9) {
        const long long s1 = gewichteteSumme(d, {1, 2, 3, 4, 5, 6, 7, 8});
        // The second weighting counts only when the first leaves 10, which no digit can show.
        if (s1 % 11 != 10)
            return s1 % 11 == d[8];
        const long long r2 = gewichteteSumme(d, {3, 4, 5, 6, 7, 8, 9, 10}) % 11;
        return (r2 == 10 ? 0 : r2) == d[8];
    }
    if (d.size() != 10)
        return false;
    // Personal number: the month carries the century (+20, +40).
    const int m = 10 * d[2] + d[3];
    if (liegtIn(m, 1, 12) || liegtIn(m, 21, 32) || liegtIn(m, 41, 52)) {
        // Brings the month back to 1 to 12: 45 gives (45 - 21) % 20 + 1 = 5, and 32 gives 12.
        const int monat = m <= 12 ? m : ((m - 21) % 20) + 1;
        if (isValidDate(rest.substr(0, 2) + zweistellig(monat) + rest.substr(4, 2), "yyMMdd")) {
            long long r = gewichteteSumme(d, {2, 4, 8, 5, 10, 9, 7, 3, 6}) % 11;
            if (r == 10)
                r = 0;
            if (r == d[9])
                return true;
        }
    }
    // Foreigner number.
    if (gewichteteSumme(d, {21, 19, 17, 13, 11, 9, 7, 3, 1}) % 10 == d[9])
        return true;
    const long long r = gewichteteSumme(d, {4, 3, 2, 7, 6, 5, 4, 3, 2}) % 11;
    // Would need the check digit 10.
    if (r == 1)
        return false;
    return (r == 0 ? 0 : 11 - r) == d[9];
}

// The check digit takes part with weight 1, so the whole sum must be divisible by 11: 1234567
// weighs 106, and the digit 4 makes 110.
bool DaenemarkValidator::isValid(const std::string& rest) const {
    const auto d = toZiffern(rest);
    if (d.size() != 8 || d[0] == 0)
        return false;
    return gewichteteSumme(d, {2, 7, 6, 5, 4, 3, 2, 1}) % 11 == 0;
}

// Must begin with "10". The digits 10234567 weigh 114, so the check digit is 6.
bool EstlandValidator::isValid(const std::string& rest) const {
    const auto d = toZiffern(rest);
    if (d.size() != 9 || d[0] != 1 || d[1] != 0)
        return false;
    return (10 - gewichteteSumme(d, {3, 7, 1, 3, 7, 1, 3, 7}) % 10) % 10 == d[8];
}

// 1234567 weighs 153, which leaves 10, so the check digit is 1. A remainder of 1 would need 10 and
// is refused.
bool FinnlandValidator::isValid(const std::string& rest) const {
    const auto d = toZiffern(rest);
    if (d.size() != 8)
        return false;
    const long long r = gewichteteSumme(d, {7, 9, 10, 5, 8, 4, 2}) % 11;
    if (r == 1)
        return false;
    return (r == 0 ? 0 : 11 - r) == d[7];
}

namespace {

// Codes of the French key characters; -1 for 'I', 'O' and anything else.
int franzoesischerSchluesselCode(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'H')
        return c - 'A' + 10;
    // 'I' and 'O' are skipped without a gap in the codes: 'H' is 17 and 'J' 18, 'N' 22 and 'P' 23,
    // up to 33 for 'Z'.
    if (c >= 'J' && c <= 'N')
        return c - 'J' + 18;
    if (c >= 'P' && c <= 'Z')
        return c - 'P' + 23;
    return -1;
}

} // namespace

// Two key characters stand before nine digits. A numeric key is tried first: for 123456789 it must
// be 32. Otherwise at least one of the two must be a letter, and the formula depends on whether
// the first is a digit.
bool FrankreichValidator::isValid(const std::string& rest) const {
    if (rest.size() != 11)
        return false;
    const std::string siren = rest.substr(2);
    long long sirenZahl = 0;
    if (toZiffern(siren).empty() || !leseZahl(siren, sirenZahl))
        return false;
    long long k = 0;
    if (leseZahl(rest.substr(0, 2), k) && k == (100 * sirenZahl + 12) % 97)
        return true;
    const char erster = rest[0];
    const char zweiter = rest[1];
    const bool ersterIstZiffer = istZiffer(erster);
    if (ersterIstZiffer ? !istGrossbuchstabe(zweiter) : !istGrossbuchstabe(erster))
        return false;
    const int c1 = franzoesischerSchluesselCode(erster);
    const int c2 = franzoesischerSchluesselCode(zweiter);
    if (c1 < 0 || c2 < 0)
        return false;
    // The key is packed into one number, whose remainder and quotient by 11 are both used. "A0"
    // gives 34 * 10 + 0 - 100 = 240, with remainder 9 and quotient 21, so the nine digits must
    // leave 9 modulo 11.
    const long long t = ersterIstZiffer ? 24 * c1 + c2 - 10 : 34 * c1 + c2 - 100;
    return t % 11 == (sirenZahl + t / 11 + 1) % 11;
}

bool GriechenlandValidator::isValid(const std::string& rest) const {
    const auto d = toZiffern(rest);
    if (d.size() != 9)
        return false;
    // The weights are powers of two, and the last modulo turns a remainder of 10 into 0. 12345678
    // weighs 1004, which leaves 3.
    return (gewichteteSumme(d, {256, 128, 64, 32, 16, 8, 4, 2}) % 11) % 10 == d[8];
}

namespace {

// 'A'..'V' are 1..22, 'W' is 0; -1 for anything else.
int irischerPruefbuchstabe(char c) {
    if (c >= 'A' && c <= 'V')
        return c - 'A' + 1;
    if (c == 'W')
        return 0;
    return -1;
}

} // namespace

// Eight characters end in the check letter; with nine, the check letter is the eighth and a letter
// from 'A' to 'I' follows it.
bool IrlandValidator::isValid(const std::string& rest) const {
    if (rest.size() == 8) {
        std::string ziffernText;
        // With a letter in second place the digits are rearranged and the letter itself is not
        // weighed: "1A23456" becomes "0234561", which sums to 92, leaves 0 and needs 'W'.
        if (istGrossbuchstabe(rest[1]))
            ziffernText = "0" + rest.substr(2, 5) + rest.substr(0, 1);
        else if (istZiffer(rest[1]))
            ziffernText = rest.substr(0, 7);
        else
            return false;
        const auto d = toZiffern(ziffernText);
        if (d.empty())
            return false;
        return gewichteteSumme(d, {8, 7, 6, 5, 4, 3, 2}) % 23 == irischerPruefbuchstabe(rest[7]);
    }
    if (rest.size() != 9)
        return false;
    const auto d = toZiffern(rest.substr(0, 7));
    if (d.empty() || rest[8] < 'A' || rest[8] > 'I')
        return false;
    // The ninth character adds 9 times its place in the alphabet: 1234567 weighs 112, 'A' makes it
    // 121, and the remainder 6 needs 'F'.
    const long long s = gewichteteSumme(d, {8, 7, 6, 5, 4, 3, 2}) + 9 * (rest[8] - 'A' + 1);
    return s % 23 == irischerPruefbuchstabe(rest[7]);
}

bool ItalienValidator::isValid(const std::string& rest) const {
    const auto d = toZiffern(rest);
    if (d.size() != 11)
        return false;
    // Digits eight to ten must be 1 to 100 or one of four listed values, so 100 passes and 101
    // fails.
    const int amt = 100 * d[7] + 10 * d[8] + d[9];
    if (amt == 0)
        return false;
    if (amt > 100 && amt != 120 && amt != 121 && amt != 888 && amt != 999)
        return false;
    // Every second digit is doubled and reduced to its digit sum; the last digit completes the
    // total to a multiple of 10.
    const int s = d[0] + d[2] + d[4] + d[6] + d[8] + luhnDoppelt(d[1]) + luhnDoppelt(d[3]) + luhnDoppelt(d[5]) +
                  luhnDoppelt(d[7]) + luhnDoppelt(d[9]);
    return (10 - s % 10) % 10 == d[10];
}

bool KroatienValidator::isValid(const std::string& rest) const {
    const auto d = toZiffern(rest);
    return d.size() == 11 && isMod1110Gueltig(d, 10);
}

bool LettlandValidator::isValid(const std::string& rest) const {
    if (rest.size() != 11)
        return false;
    const auto d = toZiffern(rest);
    if (d.empty())
        return false;
    const long long r = gewichteteSumme(d, {9, 1, 4, 8, 3, 10, 2, 5, 7, 6}) % 11;
    // Remainders 0 to 3 expect 3 - r and remainders 5 to 10 expect 14 - r, so 1 needs 2 and 7
    // needs 7. A remainder of 4 would need 10 and cannot match.
    if (r != 4 && (d[10] == 3 - r || d[10] == 14 - r))
        return true;
    // Natural persons: a birth date "ddMMyy" and a five-digit number.
    long long nummer = 0;
    // This second route has no check digit: a real date and five readable digits are enough.
    return isValidDate(rest.substr(0, 6), "ddMMyy") && leseZahl(rest.substr(6, 5), nummer);
}

// Accepts nine or twelve digits, with a fixed 1 just before the check digit. A match under either
// of the two weightings is enough; after 9 the weights start again at 1.
bool LitauenValidator::isValid(const std::string& rest) const {
    const auto d = toZiffern(rest);
    if (d.size() == 9) {
        if (d[7] != 1)
            return false;
        return gewichteteSumme(d, {1, 2, 3, 4, 5, 6, 7, 8}) % 11 == d[8] ||
               (gewichteteSumme(d, {3, 4, 5, 6, 7, 8, 9, 1}) % 11) % 10 == d[8];
    }
    if (d.size() == 12) {
        if (d[10] != 1)
            return false;
        return gewichteteSumme(d, {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2}) % 11 == d[11] ||
               (gewichteteSumme(d, {3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4}) % 11) % 10 == d[11];
    }
    return false;
}

bool LuxemburgValidator::isValid(const std::string& rest) const {
    if (rest.size() != 8)
        return false;
    long long a = 0, b = 0;
    if (!leseZahl(rest.substr(0, 6), a) || !leseZahl(rest.substr(6, 2), b))
        return false;
    // 123456 leaves 13 modulo 89, so "12345613" is valid; check numbers above 88 cannot match.
    return b == a % 89;
}

bool MaltaValidator::isValid(const std::string& rest) const {
    if (rest.size() != 8)
        return false;
    long long a = 0, b = 0;
    const auto d = toZiffern(rest.substr(0, 6));
    if (!leseZahl(rest.substr(0, 6), a) || a < 100001 || d.empty() || !leseZahl(rest.substr(6, 2), b))
        return false;
    // The check number lies between 1 and 37: 123456 weighs 151, which leaves 3, so 34 is
    // expected.
    return 37 - gewichteteSumme(d, {3, 4, 6, 7, 8, 9}) % 37 == b;
}

// Tries the digit rule with 'B' in tenth place first and falls through to the MOD 97 rule if it
// fails. Both need a number other than 0 in the last two places.
bool NiederlandeValidator::isValid(const std::string& rest) const {
    if (rest.size() != 12)
        return false;
    long long n = 0;
    if (!leseZahl(rest.substr(10, 2), n) || n == 0)
        return false;
    const auto d = toZiffern(rest.substr(0, 9));
    if (!d.empty()) {
        // 12345678 weighs 156, which leaves 2, so "123456782B01" passes.
        const long long r = gewichteteSumme(d, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
        if (r == d[8] && r != 10 && rest[9] == 'B')
            return true;
    }
    // Numbers of sole proprietors: MOD 97 over the whole number with its prefix.
    if (!liegtIn(n, 2, 98))
        return false;
    std::string ziffern;
    // Letters become 10 to 35, so the prefix "NL" turns into "2321". It must be added because the
    // remainder covers it too.
    for (char c : "NL" + rest) {
        if (istZiffer(c))
            ziffern += c;
        else if (istGrossbuchstabe(c))
            ziffern += std::to_string(c - 'A' + 10);
        else if (c == '+')
            ziffern += "36";
        else if (c == '*')
            ziffern += "37";
        else
            return false;
    }
    // Up to 26 digits come together here, too many for long long, hence the digit-wise remainder.
    return restModulo(ziffern, 97) == 1;
}

bool PolenValidator::isValid(const std::string& rest) const {
    const auto d = toZiffern(rest);
    if (d.size() != 10)
        return false;
    const long long r = gewichteteSumme(d, {6, 5, 7, 2, 3, 4, 5, 6, 7}) % 11;
    // 123456789 weighs 230, which leaves 10, so no tenth digit makes it valid.
    return r != 10 && r == d[9];
}

bool PortugalValidator::isValid(const std::string& rest) const {
    const auto d = toZiffern(rest);
    if (d.size() != 9)
        return false;
    const long long r = gewichteteSumme(d, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
    // Remainders 0 and 1 both expect 0. 12345678 weighs 156, which leaves 2, so 9 is expected.
    return (r <= 1 ? 0 : 11 - r) == d[8];
}

bool RumaenienValidator::isValid(const std::string& rest) const {
    // Also keeps 10 - rest.size() below from wrapping around, as it is unsigned.
    if (rest.size() < 5 || rest.size() > 10)
        return false;
    // Leading zeros line short numbers up with the weights from the right. "12340" becomes
    // "0000012340", weighs 34, and 340 % 11 = 10 counts as 0, its last digit.
    const auto d = toZiffern(std::string(10 - rest.size(), '0') + rest);
    if (d.empty())
        return false;
    long long r = (10 * gewichteteSumme(d, {7, 5, 3, 2, 1, 7, 5, 3, 2})) % 11;
    if (r == 10)
        r = 0;
    return r == d[9];
}

bool SchwedenValidator::isValid(const std::string& rest) const {
    if (rest.size() != 12)
        return false;
    const auto d = toZiffern(rest.substr(0, 10));
    if (d.empty())
        return false;
    // Digits in odd places are doubled: 123456789 gives 43, so the tenth digit is 7. The number
    // must then end in "01".
    const int s = luhnDoppelt(d[0]) + luhnDoppelt(d[2]) + luhnDoppelt(d[4]) + luhnDoppelt(d[6]) +
                  luhnDoppelt(d[8]) + d[1] + d[3] + d[5] + d[7];
    long long suffix = 0;
    return (10 - s % 10) % 10 == d[9] && leseZahl(rest.substr(10, 2), suffix) && suffix == 1;
}

bool SlowakeiValidator::isValid(const std::string& rest) const {
    const auto d = toZiffern(rest);
    if (d.size() != 10)
        return false;
    const int dritte = d[2];
    if (dritte != 2 && dritte != 3 && dritte != 4 && dritte != 7 && dritte != 8 && dritte != 9)
        return false;
    long long zahl = 0;
    // No separate check digit: the whole number must be divisible by 11, as 1020000003 is. The
    // lower bound rules out a leading zero.
    return leseZahl(rest, zahl) && zahl >= 1000000000LL && zahl % 11 == 0;
}

bool SlowenienValidator::isValid(const std::string& rest) const {
    const auto d = toZiffern(rest);
    if (d.size() != 8 || d[0] == 0)
        return false;
    // 1234567 weighs 112, which leaves 2, so 9 is expected. Remainder 0 is refused outright, while
    // 1 stands for the digit 0.
    const long long r = gewichteteSumme(d, {8, 7, 6, 5, 4, 3, 2}) % 11;
    if (r == 0)
        return false;
    if (r == 1)
        return d[7] == 0;
    return d[7] == 11 - r;
}

// The first and the last character together select the rule. Numbers beginning with 'A' to 'H' may
// end in a check letter or a check digit; the other groups allow only one of the two.
bool SpanienValidator::isValid(const std::string& rest) const {
    if (rest.size() != 9)
        return false;
    const auto e = toZiffern(rest.substr(1, 7));
    if (e.empty())
        return false;
    const char c0 = rest[0];
    const char c8 = rest[8];
    const auto inMenge = [](char c, const char* menge) {
        for (; *menge; ++menge)
            if (*menge == c)
                return true;
        return false;
    };
    const int s = luhnDoppelt(e[0]) + e[1] + luhnDoppelt(e[2]) + e[3] + luhnDoppelt(e[4]) + e[5] + luhnDoppelt(e[6]);
    const bool juristisch = (c0 >= 'A' && c0 <= 'H');
    if (istGrossbuchstabe(c8) && (juristisch || inMenge(c0, "NPQRSW")))
        return c8 == 'A' + (10 - s % 10) - 1;
    if (istGrossbuchstabe(c8) && (inMenge(c0, "KLMXYZ") || istZiffer(c0))) {
        std::string nummerText = rest.substr(1, 7);
        // 'Y' and 'Z' put a 1 or 2 before the seven digits, a leading digit is part of the number
        // itself, and 'K', 'L', 'M' and 'X' add nothing.
        if (c0 == 'Y')
            nummerText = "1" + nummerText;
        else if (c0 == 'Z')
            nummerText = "2" + nummerText;
        else if (istZiffer(c0))
            nummerText = rest.substr(0, 8);
        long long nummer = 0;
        if (!leseZahl(nummerText, nummer))
            return false;
        static const char folge[] = "TRWAGMYFPDXBNJZSQVHLCKE";
        // The 23 letters are indexed by the remainder: 12345678 leaves 14, which selects 'Z'.
        return c8 == folge[nummer % 23];
    }
    if (istZiffer(c8) && (juristisch || inMenge(c0, "JUV")))
        return (10 - s % 10) % 10 == c8 - '0';
    return false;
}

bool UngarnValidator::isValid(const std::string& rest) const {
    const auto d = toZiffern(rest);
    if (d.size() != 8)
        return false;
    const long long r = gewichteteSumme(d, {9, 7, 3, 1, 9, 7, 3}) % 10;
    // 1234567 weighs 144, so the check digit is 10 - 4 = 6.
    return (r == 0 ? 0 : 10 - r) == d[7];
}

bool ZypernValidator::isValid(const std::string& rest) const {
    if (rest.size() != 9)
        return false;
    const auto d = toZiffern(rest.substr(0, 8));
    if (d.empty() || d[0] == 7 || d[0] == 8 || rest.compare(0, 2, "12") == 0)
        return false;
    static const int t[] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21};
    // The first, third, fifth and seventh digits go through the table, the others count as they
    // are. "01234567" gives 1 + 1 + 5 + 3 + 9 + 5 + 15 + 7 = 46, and 46 % 26 = 20 selects 'U'.
    const int s = t[d[0]] + d[1] + t[d[2]] + d[3] + t[d[4]] + d[5] + t[d[6]] + d[7];
    return rest[8] == 'A' + s % 26;
}

} // namespace

// The flag is the only difference between the instance filed under "DE" and the one behind
// getWIdNrValidator, which allows a leading 0.
DeutschlandValidator::DeutschlandValidator(bool fuehrendeNullErlaubt) : fuehrendeNullErlaubt_(fuehrendeNullErlaubt) {}

bool DeutschlandValidator::isValid(const std::string& rest) const {
    const auto d = toZiffern(rest);
    if (d.size() != 9 || (d[0] == 0 && !fuehrendeNullErlaubt_))
        return false;
    return isMod1110Gueltig(d, 8);
}

std::string DeutschlandValidator::getLaenderkennzeichen() const { return "DE"; }

// Takes a callable instead of a number, so the year is asked anew at each check and does not go
// stale in the long-lived registry.
TschechienValidator::TschechienValidator(JahrQuelle aktuellesJahr) : aktuellesJahr_(std::move(aktuellesJahr)) {}

std::string TschechienValidator::getLaenderkennzeichen() const { return "CZ"; }

bool TschechienValidator::isValid(const std::string& rest) const {
    switch (rest.size()) {
    case 8: {
        const auto d = toZiffern(rest);
        if (d.empty() || d[0] == 9)
            return false;
        // 1234567 weighs 112, which leaves 2, so 9 is expected. Remainder 1 gives 0 and remainder
        // 0 gives 1.
        return (11 - gewichteteSumme(d, {8, 7, 6, 5, 4, 3, 2}) % 11) % 10 == d[7];
    }
    case 9:
        return isValidPersonalNeun(rest) || isValidSonderNeun(rest);
    case 10:
        return isValidZehn(rest);
    default:
        return false;
    }
}

// This form has no check digit: it needs a year up to 53, a real date and a readable three-digit
// number.
bool TschechienValidator::isValidPersonalNeun(const std::string& rest) const {
    long long yy = 0, mm = 0, laufend = 0;
    if (!leseZahl(rest.substr(0, 2), yy) || yy > 53 || !leseZahl(rest.substr(2, 2), mm) ||
        !leseZahl(rest.substr(6, 3), laufend))
        return false;
    // A month may be stored with 50 added, so 57 is read as 7.
    const long long monat = mm >= 13 ? mm - 50 : mm;
    return isValidDate(rest.substr(0, 2) + zweistellig(monat) + rest.substr(4, 2), "yyMMdd");
}

bool TschechienValidator::isValidSonderNeun(const std::string& rest) const {
    if (rest[0] != '6')
        return false;
    const auto e = toZiffern(rest.substr(1));
    if (e.empty())
        return false;
    // The leading '6' is not weighed. Remainders from 2 on expect r - 2, so "61234567" with a sum
    // of 112 needs 0.
    const long long r = gewichteteSumme(e, {8, 7, 6, 5, 4, 3, 2}) % 11;
    if (r == 0)
        return e[7] == 8;
    if (r == 1)
        return e[7] == 9;
    return r == e[7] + 2;
}

bool TschechienValidator::isValidZehn(const std::string& rest) const {
    const auto d = toZiffern(rest);
    long long zahl = 0;
    if (d.empty() || !leseZahl(rest, zahl) || zahl % 11 != 0)
        return false;
    const int yy = 10 * d[0] + d[1];
    // Years up to 53 must not lie ahead of the current two-digit year; in a year ending in 30, 31
    // to 53 fail and 54 to 99 pass. The answer for the same number can therefore change with time.
    if (yy <= 53 && yy > aktuellesJahr_() % 100)
        return false;
    const int mm = 10 * d[2] + d[3];
    if (!(liegtIn(mm, 1, 12) || liegtIn(mm, 21, 32) || liegtIn(mm, 51, 62) || liegtIn(mm, 71, 82)))
        return false;
    // Removes the offsets 20, 50 and 70 from the month: 32, 62 and 82 all give 12.
    if (!isValidDate(rest.substr(0, 2) + zweistellig((mm % 50) % 20) + rest.substr(4, 2), "yyMMdd"))
        return false;
    int summe = 0;
    // Adds the five two-digit groups. As 100 % 11 is 1, this sum leaves the same remainder as the
    // whole number.
    for (std::size_t i = 0; i < 10; i += 2)
        summe += 10 * d[i] + d[i + 1];
    return summe % 11 == 0;
}

UstIdNrValidatorRegistry::UstIdNrValidatorRegistry() {
    const auto add = [this](std::unique_ptr<IUstIdNrValidator> validator) {
        // The key comes from the validator itself, and ownership then passes to the map.
        const std::string praefix = validator->getLaenderkennzeichen();
        validators_.emplace(praefix, std::move(validator));
    };
    add(std::make_unique<AustriaValidator>());
    add(std::make_unique<BelgienValidator>());
    add(std::make_unique<BritannienValidator>("GB"));
    add(std::make_unique<BulgarienValidator>());
    add(std::make_unique<DaenemarkValidator>());
    add(std::make_unique<DeutschlandValidator>(false));
    add(std::make_unique<EstlandValidator>());
    add(std::make_unique<FinnlandValidator>());
    add(std::make_unique<FrankreichValidator>());
    add(std::make_unique<GriechenlandValidator>());
    add(std::make_unique<IrlandValidator>());
    add(std::make_unique<ItalienValidator>());
    add(std::make_unique<KroatienValidator>());
    add(std::make_unique<LettlandValidator>());
    add(std::make_unique<LitauenValidator>());
    add(std::make_unique<LuxemburgValidator>());
    add(std::make_unique<MaltaValidator>());
    add(std::make_unique<NiederlandeValidator>());
    add(std::make_unique<BritannienValidator>("XI"));
    add(std::make_unique<PolenValidator>());
    add(std::make_unique<PortugalValidator>());
    add(std::make_unique<RumaenienValidator>());
    add(std::make_unique<SchwedenValidator>());
    add(std::make_unique<SlowakeiValidator>());
    add(std::make_unique<SlowenienValidator>());
    add(std::make_unique<SpanienValidator>());
    add(std::make_unique<TschechienValidator>([] { return static_cast<int>(getDatumHeute().year()); }));
    add(std::make_unique<UngarnValidator>());
    add(std::make_unique<ZypernValidator>());
    // Kept outside the map because it reports "DE" as well; findValidator therefore returns the
    // strict German validator.
    widnrValidator_ = std::make_unique<DeutschlandValidator>(true);
}

const UstIdNrValidatorRegistry& UstIdNrValidatorRegistry::getInstance() {
    static const UstIdNrValidatorRegistry instance;
    return instance;
}

// Returns null for a prefix that is not registered. The registry keeps ownership, so callers must
// not delete the result.
const IUstIdNrValidator* UstIdNrValidatorRegistry::findValidator(const std::string& prefix) const {
    const auto it = validators_.find(prefix);
    return it == validators_.end() ? nullptr : it->second.get();
}

const IUstIdNrValidator& UstIdNrValidatorRegistry::getWIdNrValidator() const { return *widnrValidator_; }

} // namespace korvelrules_51_0
