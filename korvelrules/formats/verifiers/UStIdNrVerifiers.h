#pragma once
// Verifiers of the VAT identification numbers: "UStIdNr" (any supported state, with
// its prefix) and "deutscheUStIdNr" (nine German digits without prefix).

#include "korvelrules/formats/verifiers/IFeldtypVordefiniert.h"

namespace korvelrules_51_0 {

class UStIdNrVerifier : public IFeldtypVordefiniert {
public:
    static const UStIdNrVerifier& getInstance();
    // 0, 901 (shape), 902 (German length), 903 (too short), 904 (too long) or 905 (rejected).
    int check(const std::string& value, IDefdatenSteuernummer* definitionData) const override;
};

class DeutscheUStIdNrVerifier : public IFeldtypVordefiniert {
public:
    static const DeutscheUStIdNrVerifier& getInstance();
    // 0, 1101 (length), 1102 (shape) or 1103 (check digit).
    int check(const std::string& value, IDefdatenSteuernummer* definitionData) const override;
};

} // namespace korvelrules_51_0
