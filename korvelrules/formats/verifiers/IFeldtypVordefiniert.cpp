/*
 * Supplies the default conversions for verifiers without a display form: the value comes back
 * unchanged with an empty message, which callers read as success. The destructor is also defined
 * here.
 */
#include "korvelrules/formats/verifiers/IFeldtypVordefiniert.h"

namespace korvelrules_51_0 {

IFeldtypVordefiniert::~IFeldtypVordefiniert() = default;

KonvertierungsErgebnis IFeldtypVordefiniert::convertFromDisplay(const std::string& value,
                                                                IDefdatenSteuernummer*) const {
    return {value, std::string()};
}

KonvertierungsErgebnis IFeldtypVordefiniert::convertToDisplay(const std::string& value,
                                                              IDefdatenSteuernummer*) const {
    return {value, std::string()};
}

} // namespace korvelrules_51_0
