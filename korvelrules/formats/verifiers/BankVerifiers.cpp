/*
 * Checks bank identifiers in stages from coarse to fine, and the first stage that fails sets the
 * error code. A regular expression tests the shape and yields the country, a sorted table supplies
 * that country's rule, and IBANs finally go through the MOD 97 check. The verifiers keep no data
 * of their own; each is a single instance built on first use.
 */
#include "korvelrules/formats/verifiers/BankVerifiers.h"

#include "korvelrules/engine/Pattern.h"
#include "korvelrules/formats/FehlerLookup.h"

#include <algorithm>
#include <iterator>

namespace korvelrules_51_0 {
namespace {

using Fehler = IFeldtypVordefiniertFehlerIds;

// The size test must stand before the last comparison, which would throw std::out_of_range on a
// text shorter than 12 characters.
bool isDeutschesKontoNull(const std::string& value) {
    // The account part of a German IBAN: ten characters from position 12.
    return value.compare(0, 2, "DE") == 0 && value.size() >= 22 && value.compare(12, 10, "0000000000") == 0;
}

bool matchesLaenderMuster(const std::string& value, std::string_view muster) {
    // Each country's pattern is compiled once, on its first use.
    return Matcher(getPattern(std::string(muster)), value).matches();
}

} // namespace

bool isIbanPruefsummeGueltig(const std::string& value, std::size_t startPosition) {
    // substr would throw for a start beyond the end.
    if (startPosition > value.size())
        return false;
    // With start 4 the country letters and check digits move behind the rest, where the
    // calculation expects them.
    const std::string umgestellt = value.substr(startPosition) + value.substr(0, startPosition);
    std::string ziffern;
    ziffern.reserve(umgestellt.size() * 2);
    for (char c : umgestellt) {
        if (c >= '0' && c <= '9')
            ziffern += c;
        else if (c >= 'A' && c <= 'Z')
            ziffern += std::to_string(c - 'A' + 10);
        else if (c >= 'a' && c <= 'z')
            ziffern += std::to_string(c - 'a' + 10);
        else
            return false;
    }
    if (ziffern.empty())
        return false;
    // Seven digits behind a remainder below 97 stay far inside 32 bits.
    long rest = 0;
    // Long division in blocks: putting the remainder in front of the next digits keeps its place
    // value. "123456789" gives 1234567 % 97 = 48, then 4889 % 97 = 39, the same as for the whole
    // number.
    for (std::size_t pos = 0; pos < ziffern.size(); pos += 7) {
        const std::string stueck = std::to_string(rest) + ziffern.substr(pos, 7);
        rest = std::stol(stueck) % 97;
    }
    return rest == 1;
}

// The table must be sorted by country in ascending order, or the binary search misses entries. The
// comparison is case-sensitive, and a count of 0 finds nothing.
std::optional<std::string_view> findIbanLaenderMuster(const IbanLaenderMuster* table, std::size_t count,
                                                      std::string_view land) {
    const IbanLaenderMuster* end = table + count;
    const auto byLand = [](const IbanLaenderMuster& entry, std::string_view code) { return entry.land < code; };
    const IbanLaenderMuster* found = std::lower_bound(table, end, land, byLand);
    // lower_bound gives the first entry not below the code, which may belong to another country.
    if (found == end || found->land != land)
        return std::nullopt;
    return found->muster;
}

const BICVerifier& BICVerifier::getInstance() {
    static const BICVerifier instance;
    return instance;
}

int BICVerifier::check(const std::string& value, IDefdatenSteuernummer*) const {
    // Allows 8 characters, or 11 with the optional last three; group 1 is the country.
    static const Pattern form("[a-zA-Z]{4}([a-zA-Z]{2})[0-9a-zA-Z]{2}([0-9a-zA-Z]{3})?", 0);
    Matcher matcher(form, value);
    if (!matcher.matches())
        return Fehler::BIC_FORMAT;
    const std::string land = matcher.group(1);
    // binary_search relies on kBicLaender being sorted.
    if (!std::binary_search(std::begin(kBicLaender), std::end(kBicLaender), std::string_view(land)))
        return Fehler::BIC_LAENDERCODE;
    return 0;
}

const IBANVerifier& IBANVerifier::getInstance() {
    static const IBANVerifier instance;
    return instance;
}

int IBANVerifier::check(const std::string& value, IDefdatenSteuernummer*) const {
    // Allows 5 to 34 characters in all. Letters may have either case here, but the country lookup
    // below takes them as written.
    static const Pattern form("([a-zA-Z]{2})[0-9]{2}[0-9a-zA-Z]{1,30}", 0);
    Matcher matcher(form, value);
    if (!matcher.matches())
        return Fehler::IBAN_AUFBAU;
    const auto muster = findIbanLaenderMuster(kIbanLaender, std::size(kIbanLaender), matcher.group(1));
    if (!muster)
        return Fehler::IBAN_LAENDERCODE;
    if (!matchesLaenderMuster(value, *muster) || isDeutschesKontoNull(value))
        return Fehler::IBAN_LAENDERFORMAT;
    if (!isIbanPruefsummeGueltig(value, 4))
        return Fehler::IBAN_PRUEFZIFFER;
    return 0;
}

const IBANinternationalVerifier& IBANinternationalVerifier::getInstance() {
    static const IBANinternationalVerifier instance;
    return instance;
}

int IBANinternationalVerifier::check(const std::string& value, IDefdatenSteuernummer*) const {
    // Unlike the pattern of IBANVerifier, this one takes the country in upper case only.
    static const Pattern form("([A-Z]{2})[0-9]{2}[0-9a-zA-Z]{1,30}", 0);
    Matcher matcher(form, value);
    if (!matcher.matches())
        return Fehler::IBAN_INT_2001;
    const std::string land = matcher.group(1);
    // The first table takes precedence; the second is searched only when it has no entry.
    auto muster = findIbanLaenderMuster(kIbanInternationalLaender1, std::size(kIbanInternationalLaender1), land);
    if (!muster)
        muster = findIbanLaenderMuster(kIbanInternationalLaender2, std::size(kIbanInternationalLaender2), land);
    // A country in neither table is decided by its check digits alone.
    if (muster && (!matchesLaenderMuster(value, *muster) || isDeutschesKontoNull(value)))
        return Fehler::IBAN_INT_2002;
    if (!isIbanPruefsummeGueltig(value, 4))
        return Fehler::IBAN_INT_2003;
    return 0;
}

} // namespace korvelrules_51_0
