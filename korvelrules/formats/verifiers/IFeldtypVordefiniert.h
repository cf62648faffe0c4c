#pragma once
// A verifier of one predefined field type (IBAN, tax number, e-mail address ...).

#include <string>
#include <utility>

namespace korvelrules_51_0 {

class IDefdatenSteuernummer;

// Converted value and message; the conversion succeeded when the message is empty.
using KonvertierungsErgebnis = std::pair<std::string, std::string>;

class IFeldtypVordefiniert {
public:
    virtual ~IFeldtypVordefiniert();

    // 0 when the value is valid, else an error id of the verifier's family.
    // definitionData may be null: the state-dependent checks are then skipped.
    virtual int check(const std::string& value, IDefdatenSteuernummer* definitionData) const = 0;

    // Only tax numbers and Einheitswert file references have a display form of their
    // own; every other type keeps the value as it is.
    virtual KonvertierungsErgebnis convertFromDisplay(const std::string& value,
                                                      IDefdatenSteuernummer* definitionData) const;
    virtual KonvertierungsErgebnis convertToDisplay(const std::string& value,
                                                    IDefdatenSteuernummer* definitionData) const;
};

} // namespace korvelrules_51_0
