#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/tavoapi/TavoApiExport.h"

namespace tavo::plugin2::iface {

// Display layout of the tax number of one federal state, made by
// ILandesDaten::getFormatObjekt and deleted by the caller.
class TAVOAPI_EXPORT ISteuernummerFormat {
public:
    virtual ~ISteuernummerFormat();
    virtual int getStellenBezirk() const = 0;
    virtual int getStellenFinanzamt() const = 0;
    virtual int getStellenGesamt() const = 0;
    virtual int getStellenUnterscheidung() const = 0;
    virtual std::string getPraefix() const = 0;
    virtual std::string getTrenner1() const = 0;
    virtual std::string getTrenner2() const = 0;
    virtual std::string getSuffix() const = 0;
};

// A check-digit procedure of the tax number, made by
// ILandesDaten::getPruefverfahrenObjekt and deleted by the caller.
class TAVOAPI_EXPORT IPruefverfahren {
public:
    virtual ~IPruefverfahren();
    virtual std::string getName() const = 0;
    virtual std::vector<int> getFaktoren() const = 0;
    virtual std::vector<int> getSummanden() const = 0;
};

// Excluded tax numbers of a state: the first text of each entry is a regular
// expression.
using SteuernummerSperrliste = std::vector<std::pair<std::string, std::string>>;

// The host's state data of the German federal states.
class TAVOAPI_EXPORT ILandesDaten {
public:
    virtual ~ILandesDaten();
    // Two-letter code of a state number; empty for an unknown number.
    virtual std::string getLandeskuerzel(int landesnummer) const = 0;
    virtual bool isGueltigesLandeskuerzel(const std::string& kuerzel) const = 0;
    // The four-digit federal tax-office number exists.
    virtual bool isGueltigeBufaNummer(int bufaNummer) const = 0;
    // The four-digit tax office may issue Einheitswert file references.
    virtual bool isEinheitswertFinanzamt(int bufaNummer) const = 0;
    // The two name lines of the tax office with the four-digit federal number
    // (as the receiver of a data header holds it) and three further texts
    // of the host's office record; 0 when the office is known.
    virtual int getFinanzamtName(const std::string& bufaNummer, std::string& nameZeile1, std::string& nameZeile2,
                                 std::string& zusatz1, std::string& zusatz2, std::string& zusatz3) const = 0;
    // New object owned by the caller.
    virtual ISteuernummerFormat* getFormatObjekt(int landesnummer) const = 0;
    // New object owned by the caller.
    virtual IPruefverfahren* getPruefverfahrenObjekt(int landesnummer, int bufaNummer, int bezirksnummer) const = 0;
    virtual SteuernummerSperrliste getSteuernummerSperrliste(int landesnummer) const = 0;
    // Texts a generated reference must not contain.
    virtual std::set<std::string> getVerboteneZeichenfolgen() const = 0;
    // Tax number into the form printed on notices; 0 on success.
    virtual int convertToBescheidSteuernummer(const std::string& steuernummer, std::string& bescheidForm) const = 0;
    // Einheitswert file reference into the form printed on notices; 0 on success.
    virtual int convertToBescheidEWAz(const std::string& aktenzeichen, std::string& bescheidForm) const = 0;
};

}  // namespace tavo::plugin2::iface
