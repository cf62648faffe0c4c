#pragma once
// Verifier of the predefined type "EinheitswertAktenzeichen": file references of
// property assessments, checked by the built-in layout of their state and converted
// between the stored form and the display form ("123...@BY").

#include "korvelrules/engine/Pattern.h"
#include "korvelrules/formats/verifiers/IFeldtypVordefiniert.h"

#include <string>

namespace korvelrules_51_0 {

// Turns a display mask into a pattern: 'Z' a digit, '-' an optional blank, '/', '.'
// or '-', 'B' an upper-case letter; digits, '@' and '|' stand for themselves. Any
// other character is a domain error.
Pattern expandPseudoRegex(const std::string& maske);

class EWAzVerifier : public IFeldtypVordefiniert {
public:
    static const EWAzVerifier& getInstance();

    static const std::string& getKonvertierungsFehlertext();

    // 0, 1601 (shape), 1602 (office), 1603 (check digit) or 1606 (kind digit). Needs
    // definition data.
    int check(const std::string& value, IDefdatenSteuernummer* definitionData) const override;
    int checkAktenzeichen(const std::string& value, int landesnummer, IDefdatenSteuernummer* definitionData) const;

    KonvertierungsErgebnis convertFromDisplay(const std::string& value,
                                              IDefdatenSteuernummer* definitionData) const override;
    KonvertierungsErgebnis convertToDisplay(const std::string& value,
                                            IDefdatenSteuernummer* definitionData) const override;
};

} // namespace korvelrules_51_0
