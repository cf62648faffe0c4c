#pragma once
// Verifier of the predefined type "Steuernummer": the nationwide 13-digit stored form,
// checked against the host's state data, and its conversion to and from the display
// form of the state ("12/345/67890@28").

#include "korvelrules/engine/Pattern.h"
#include "korvelrules/formats/verifiers/IFeldtypVordefiniert.h"

#include <string>

namespace korvelrules_51_0 {

class IFormatierung;

class SteuernummerVerifier : public IFeldtypVordefiniert {
public:
    static const SteuernummerVerifier& getInstance();

    // The conversion failure message of every tax-number id; the format fills in the field.
    static const std::string& getKonvertierungsFehlertext();

    // 0 or 1001 (shape), 1002 (unknown office or state), 1003 (district), 1004 (excluded
    // number) or 1005 (check digit). Without definition data only the shape is checked.
    int check(const std::string& value, IDefdatenSteuernummer* definitionData) const override;

    // The state-dependent part of check, shared with the Bundessteuernummer. The office
    // is the first two groups of storedPattern joined; bufaBekannt is the state data's
    // answer for it.
    int checkPruefziffer(const std::string& value, IDefdatenSteuernummer* definitionData,
                         const Pattern& storedPattern, bool bufaBekannt) const;

    KonvertierungsErgebnis convertFromDisplay(const std::string& value,
                                              IDefdatenSteuernummer* definitionData) const override;
    KonvertierungsErgebnis convertToDisplay(const std::string& value,
                                            IDefdatenSteuernummer* definitionData) const override;

    // The compiled display pattern of a layout, from the engine's pattern cache. The layout must be
    // usable (see isLayoutGueltig).
    const Pattern& getDisplayPattern(const IFormatierung& formatierung) const;

    // Host layouts are checked before they shape a pattern or a cut: the office digits
    // shown lie in 0..4 and district and distinguishing number fit into the digits
    // before the check digit.
    static bool isLayoutGueltig(const IFormatierung& formatierung);

private:
    // checkPruefziffer once the office number is known.
    int pruefeBeiBufa(const std::string& value, IDefdatenSteuernummer* definitionData, int bufaNummer,
                      bool bufaBekannt) const;
};

// The last decimal digit, the digit sum and the repeated digit sum (down to one digit)
// of a non-negative number; a negative one is a domain error.
int letzteZiffer(long long zahl);
long long quersumme(long long zahl);
long long einstelligeQuersumme(long long zahl);

} // namespace korvelrules_51_0
