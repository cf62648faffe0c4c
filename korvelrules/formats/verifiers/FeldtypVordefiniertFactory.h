#pragma once
// Maps the name of a predefined field type to its verifier.

#include "korvelrules/formats/verifiers/IFeldtypVordefiniert.h"

#include <string>

namespace korvelrules_51_0 {

class FeldtypVordefiniertFactory {
public:
    static const FeldtypVordefiniertFactory& getInstance();

    // The verifier of a type name (compared exactly, case included); any other name is
    // a runtime error "Ungueltiger Vordefinierter Typ".
    const IFeldtypVordefiniert& getFeldtyp(const std::string& typName) const;
};

} // namespace korvelrules_51_0
