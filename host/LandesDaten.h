#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/tavoapi/ILandesDaten.h"

namespace tavo::host {

// The state data of the German federal states as the reference host supplies
// them. A state is addressed by its state number, the first two digits of the
// 13-digit stored tax number (the first two digits of its tax offices'
// four-digit numbers); Bavaria and North Rhine-Westphalia have several.
//
// The reference host's own table (see LandesDaten.cpp): state code, display
// layout of the tax number, and one check-digit procedure per state. The
// layouts follow the display forms printed on notices; the procedures and
// their factors are the reference host's own choice and make a tax number
// valid for it when its check digit fits them. A tax office is valid when its
// state number is in the table and its last two digits are not "00".
class LandesDaten : public plugin2::iface::ILandesDaten {
public:
    LandesDaten();
    ~LandesDaten() override;

    std::string getLandeskuerzel(int landesnummer) const override;
    bool isGueltigesLandeskuerzel(const std::string& kuerzel) const override;
    bool isGueltigeBufaNummer(int bufaNummer) const override;
    bool isEinheitswertFinanzamt(int bufaNummer) const override;
    int getFinanzamtName(const std::string& bufaNummer, std::string& nameZeile1, std::string& nameZeile2,
                         std::string& zusatz1, std::string& zusatz2, std::string& zusatz3) const override;
    plugin2::iface::ISteuernummerFormat* getFormatObjekt(int landesnummer) const override;
    plugin2::iface::IPruefverfahren* getPruefverfahrenObjekt(int landesnummer, int bufaNummer,
                                                              int bezirksnummer) const override;
    plugin2::iface::SteuernummerSperrliste getSteuernummerSperrliste(int landesnummer) const override;
    std::set<std::string> getVerboteneZeichenfolgen() const override;
    int convertToBescheidSteuernummer(const std::string& steuernummer, std::string& bescheidForm) const override;
    int convertToBescheidEWAz(const std::string& aktenzeichen, std::string& bescheidForm) const override;

    // Excluded tax numbers of a state (regular expressions), for tests.
    void setSperrliste(int landesnummer, plugin2::iface::SteuernummerSperrliste liste);

    // The check digit the reference host expects for the first twelve digits
    // of a stored tax number; -1 for an unknown state.
    static int pruefziffer(const std::string& zwoelfStellen);

private:
    std::map<int, plugin2::iface::SteuernummerSperrliste> sperrlisten_;
};

}  // namespace tavo::host
