#pragma once
// Verifiers of the bank identifiers: "BIC", "IBAN" and "IBANinternational".

#include "korvelrules/formats/verifiers/IFeldtypVordefiniert.h"
#include "korvelrules/formats/verifiers/IbanLaenderTabellen.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvelrules_51_0 {

// ISO 13616 check digits by ISO 7064 MOD 97-10: the characters from startPosition on,
// then the characters before it, letters counted as 10 to 35 in either case.
bool isIbanPruefsummeGueltig(const std::string& value, std::size_t startPosition = 4);

// The pattern of a country in a sorted table, or nothing.
std::optional<std::string_view> findIbanLaenderMuster(const IbanLaenderMuster* table, std::size_t count,
                                                      std::string_view land);

class BICVerifier : public IFeldtypVordefiniert {
public:
    static const BICVerifier& getInstance();
    // 0, 101 (shape) or 102 (country).
    int check(const std::string& value, IDefdatenSteuernummer* definitionData) const override;
};

class IBANVerifier : public IFeldtypVordefiniert {
public:
    static const IBANVerifier& getInstance();
    // 0, 601 (shape), 602 (country), 603 (country shape) or 604 (check digits).
    int check(const std::string& value, IDefdatenSteuernummer* definitionData) const override;
};

class IBANinternationalVerifier : public IFeldtypVordefiniert {
public:
    static const IBANinternationalVerifier& getInstance();
    // 0, 2001 (shape), 2002 (country shape) or 2003 (check digits).
    int check(const std::string& value, IDefdatenSteuernummer* definitionData) const override;
};

} // namespace korvelrules_51_0
