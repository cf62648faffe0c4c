#pragma once
// Verifiers that only ask the host's state data: "Bundessteuernummer",
// "Bundesfinanzamtsnummer" and "Laenderkuerzel". Without state data they accept every
// value.

#include "korvelrules/formats/verifiers/IFeldtypVordefiniert.h"

namespace korvelrules_51_0 {

class BundessteuernummerVerifier : public IFeldtypVordefiniert {
public:
    static const BundessteuernummerVerifier& getInstance();
    // 0 or 301.
    int check(const std::string& value, IDefdatenSteuernummer* definitionData) const override;
};

class BundesfinanzamtsnummerVerifier : public IFeldtypVordefiniert {
public:
    static const BundesfinanzamtsnummerVerifier& getInstance();
    // 0, 201 (not four digits) or 202 (unknown office).
    int check(const std::string& value, IDefdatenSteuernummer* definitionData) const override;
};

class LaenderkuerzelVerifier : public IFeldtypVordefiniert {
public:
    static const LaenderkuerzelVerifier& getInstance();
    // 0 or 801.
    int check(const std::string& value, IDefdatenSteuernummer* definitionData) const override;
};

} // namespace korvelrules_51_0
