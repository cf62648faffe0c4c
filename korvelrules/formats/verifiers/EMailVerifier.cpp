#include "korvelrules/formats/verifiers/EMailVerifier.h"

#include "korvelrules/engine/Pattern.h"

#include <cstddef>
#include <sstream>

namespace korvelrules_51_0 {
namespace {

#include "korvelrules/formats/verifiers/TopLevelDomainListData.inc"

std::string grossgeschrieben(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Built during load, before any check can run.
const std::set<std::string> kTopLevelDomains = buildTopLevelDomainSet();

} // namespace

std::set<std::string> buildTopLevelDomainSet() {
    std::istringstream liste(
        std::string(reinterpret_cast<const char*>(kTopLevelDomainListBytes), kTopLevelDomainListSize));
    std::set<std::string> domains;
    std::string zeile;
    std::getline(liste, zeile);
    while (std::getline(liste, zeile))
        if (!zeile.empty())
            domains.insert(grossgeschrieben(zeile));
    return domains;
}

const std::set<std::string>& topLevelDomains() { return kTopLevelDomains; }

const EMailVerifier& EMailVerifier::getInstance() {
    static const EMailVerifier instance;
    return instance;
}

int EMailVerifier::check(const std::string& value, IDefdatenSteuernummer*) const {
    static const Pattern adresse("[a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@([a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)"
                                 "(?:\\.([a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?))*",
                                 0);
    Matcher matcher(adresse, value);
    if (!matcher.matches())
        return 501;
    // Group 2 holds the last label after a dot; a domain of one label has only group 1.
    std::string tld = matcher.group(2);
    if (tld.empty())
        tld = matcher.group(1);
    return kTopLevelDomains.count(grossgeschrieben(tld)) ? 0 : 501;
}

} // namespace korvelrules_51_0
