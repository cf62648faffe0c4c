#pragma once
// The part of a predefined-type format that knows its type: the verifier, the error
// key of the type, and the conversion of tax numbers and Einheitswert file references
// between stored and display form.

#include "korvelrules/formats/verifiers/IFeldtypVordefiniert.h"

#include <string>

namespace korvelrules_51_0 {

struct FeldtypBeschreibung;
class DarstellungsOptionen;
class FormatCheckContext;

// The outcome of checking one value: either a verifier id that the caller still has
// to report, or the result of a finding already reported.
struct VordefiniertPruefErgebnis {
    int fehlerId;
    // 0 valid, 1 error, 2 warning.
    int result;
    bool isVerifierErgebnis;

    static VordefiniertPruefErgebnis ausVerifier(int fehlerId) { return {fehlerId, 1, true}; }
    static VordefiniertPruefErgebnis ausBericht(int result) { return {0, result, false}; }
};

class FeldtypVordefiniertInfo {
public:
    // Throws "Ungueltiger Vordefinierter Typ" for a name without a verifier.
    explicit FeldtypVordefiniertInfo(const std::string& typName);

    const std::string& getTypName() const { return typName_; }

    // 705 is the test identification number whatever the type; otherwise the key of
    // the type.
    std::string getErrorKey(int fehlerId) const;

    VordefiniertPruefErgebnis checkPlain(const std::string& value, IDefdatenSteuernummer* definitionData) const;

    // Converts a display value first when the options ask for it; a failed conversion
    // is reported here and no verifier check follows.
    VordefiniertPruefErgebnis check(const FormatCheckContext& context) const;

    KonvertierungsErgebnis convert(const std::string& value, const DarstellungsOptionen& options, bool toDisplay,
                                   IDefdatenSteuernummer* definitionData) const;

private:
    bool isKonvertierbar(const DarstellungsOptionen* options) const;

    std::string typName_;
    const FeldtypBeschreibung* beschreibung_;
    const IFeldtypVordefiniert* verifier_;
};

} // namespace korvelrules_51_0
