/*
 * Accepts an e-mail address when its whole shape matches and its last domain label is in the
 * stored list of top-level domains. The list is parsed into a set once, on the first lookup, and
 * both the entries and the label are put in upper case, so the comparison ignores case.
 */
#include "korvelrules/formats/verifiers/EMailVerifier.h"

#include "korvelrules/engine/Pattern.h"
#include "korvelrules/formats/FehlerLookup.h"

#include <cstddef>
#include <sstream>

namespace korvelrules_51_0 {
namespace {

using Fehler = IFeldtypVordefiniertFehlerIds;

#include "korvelrules/formats/verifiers/TopLevelDomainListData.inc"

// Changes ASCII letters only and does not depend on the locale.
std::string grossgeschrieben(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

std::set<std::string> buildTopLevelDomainSet() {
    // The size is passed along, so the bytes need no terminating zero.
    std::istringstream liste(
        std::string(reinterpret_cast<const char*>(kTopLevelDomainListBytes), kTopLevelDomainListSize));
    std::set<std::string> domains;
    std::string zeile;
    // Reads the first line only to drop it.
    std::getline(liste, zeile);
    while (std::getline(liste, zeile))
        if (!zeile.empty())
            domains.insert(grossgeschrieben(zeile));
    return domains;
}

const std::set<std::string>& topLevelDomains() {
    // Built on first use, so no other library's initialisation can run a check before it.
    static const std::set<std::string> domains = buildTopLevelDomainSet();
    return domains;
}

const EMailVerifier& EMailVerifier::getInstance() {
    static const EMailVerifier instance;
    return instance;
}

int EMailVerifier::check(const std::string& value, IDefdatenSteuernummer*) const {
    // Each label has 1 to 63 characters, 61 between two outer ones, and neither starts nor ends
    // with a hyphen.
    static const Pattern adresse("[a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@([a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)"
                                 "(?:\\.([a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?))*",
                                 0);
    Matcher matcher(adresse, value);
    if (!matcher.matches())
        return Fehler::EMAIL;
    // Group 2 holds the last label after a dot; a domain of one label has only group 1.
    std::string tld = matcher.group(2);
    if (tld.empty())
        tld = matcher.group(1);
    return topLevelDomains().count(grossgeschrieben(tld)) ? 0 : Fehler::EMAIL;
}

} // namespace korvelrules_51_0
