#pragma once
// Verifier of the predefined type "EMail": the shape of the address and a top-level
// domain of the root-zone list stored in the library.

#include "korvelrules/formats/verifiers/IFeldtypVordefiniert.h"

#include <set>
#include <string>

namespace korvelrules_51_0 {

// Fills a set from the stored list: the comment line is skipped, every further
// non-empty line goes in upper case.
std::set<std::string> buildTopLevelDomainSet();

// The set, built on first use; only read afterwards.
const std::set<std::string>& topLevelDomains();

class EMailVerifier : public IFeldtypVordefiniert {
public:
    static const EMailVerifier& getInstance();
    // 0 or 501.
    int check(const std::string& value, IDefdatenSteuernummer* definitionData) const override;
};

} // namespace korvelrules_51_0
