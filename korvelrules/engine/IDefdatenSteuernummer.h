#pragma once
// Tax-office definition data of the German federal states, as the verifiers of the
// predefined field types see them. The processing layer implements these over the
// host's state data; a null IDefdatenSteuernummer means no state data are given and
// the state-dependent checks are skipped.

#include <string>
#include <utility>
#include <vector>

namespace korvelrules_51_0 {

// Display layout of the tax number of one federal state.
class IFormatierung {
public:
    virtual ~IFormatierung();
    // Digits of the district part.
    virtual int getStellenBezirk() const = 0;
    // Digits of the tax-office part shown in the display form.
    virtual int getStellenFinanzamt() const = 0;
    virtual int getStellenGesamt() const = 0;
    // Digits of the distinguishing part.
    virtual int getStellenUnterscheidung() const = 0;
    // Prefix, separators and suffix are pattern text, inserted as they are.
    virtual const std::string& getPraefix() const = 0;
    virtual const std::string& getTrenner1() const = 0;
    virtual const std::string& getTrenner2() const = 0;
    virtual const std::string& getSuffix() const = 0;
};

// One check-digit procedure of the tax number.
class IPruefziffernverfahrenDefinition {
public:
    virtual ~IPruefziffernverfahrenDefinition();
    // "11er-Verfahren", "2er-Verfahren", "modifiziertes 11er-Verfahren" or "11er-Verfahren-NRW".
    virtual const std::string& getName() const = 0;
    // Weights; the tax-number check requires exactly 12.
    virtual const std::vector<int>& getFaktoren() const = 0;
    // Addends, read by the "2er-Verfahren" only.
    virtual const std::vector<int>& getSummanden() const = 0;
};

// Excluded tax numbers of one state: the first text of each entry is a regular
// expression; the second is not read by the checks.
using SteuernummerSperrliste = std::vector<std::pair<std::string, std::string>>;

class IDefdatenSteuernummer {
public:
    virtual ~IDefdatenSteuernummer();

    // The returned layout stays owned by the definition data and is valid until the
    // next call of getFormatierung.
    virtual const IFormatierung& getFormatierung(int landesnummer) = 0;

    // True when the four-digit tax office exists.
    virtual bool isGueltigeBufaNummer(int bufaNummer) = 0;

    // The procedure that applies; owned by the definition data and valid until the
    // next call of getPruefziffernverfahrenDefinition.
    virtual const IPruefziffernverfahrenDefinition& getPruefziffernverfahrenDefinition(int landesnummer,
                                                                                        int bufaNummer,
                                                                                        int bezirksnummer) = 0;

    // Two-letter code of a state number, as the host gives it. Not used by the checks.
    virtual std::string getLandeskuerzel(int landesnummer) = 0;

    // Excluded tax numbers of a state; valid until the next call.
    virtual const SteuernummerSperrliste& getSteuernummerSperrliste(int landesnummer) = 0;

    // True when the text is a valid state code.
    virtual bool isGueltigesLandeskuerzel(const std::string& kuerzel) = 0;

    // True when the four-digit tax office may issue Einheitswert file references.
    virtual bool isEinheitswertFinanzamt(int bufaNummer) = 0;
};

} // namespace korvelrules_51_0
