#pragma once
// Maps the name of a predefined field type to its verifier and what else the library
// knows of the type.

#include "korvelrules/formats/verifiers/IFeldtypVordefiniert.h"

#include <string>
#include <string_view>

namespace korvelrules_51_0 {

// One predefined type.
struct FeldtypBeschreibung {
    std::string_view typName;
    // The error key of the type's findings.
    std::string_view errorKey;
    // Tax numbers and Einheitswert file references have a display form of their own.
    bool hatAnzeigeform;
    const IFeldtypVordefiniert& (*verifier)();
};

class FeldtypVordefiniertFactory {
public:
    static const FeldtypVordefiniertFactory& getInstance();

    // The description of a type name (compared exactly, case included); any other name
    // is a runtime error "Ungueltiger Vordefinierter Typ".
    const FeldtypBeschreibung& getBeschreibung(const std::string& typName) const;
    // The verifier of a type name, with the same failure.
    const IFeldtypVordefiniert& getFeldtyp(const std::string& typName) const;
};

} // namespace korvelrules_51_0
