#pragma once

#include <string>

#include "comp/tavooxa2/OXAErklDaten.h"

namespace tavo::oxa2 {

// A tax return in the KXML convention: its header fields live under
// "/Vorsatz/". Every block read from transfer XML is of this kind.
class OXAEErklDaten : public OXAErklDaten {
public:
    OXAEErklDaten();
    OXAEErklDaten(const OXAEErklDaten& other);
    ~OXAEErklDaten() override;

    // The indexed query path, without block path.
    std::string getPfad(const korvelrules_51_0::IIdentifier* id) const override;
    void dump() const override;

    // The tax number when OrdNrArt is "S", else the Ordnungsbegriff.
    std::string getUnterfallart() const override;
    std::string getOrdNrArt() const override;
    std::string getVorgang() const override;
    std::string getStNr() const override;
    std::string getID() const override;
    std::string getIDEhefrau() const override;
    std::string getZeitraum() const override;
    std::string getErstelldatum() const override;
    std::string getErstellzeit() const override;
    std::string getAbsName() const override;
    std::string getAbsStr() const override;
    std::string getAbsPlz() const override;
    std::string getAbsOrt() const override;

    void setUnterfallart(const std::string& wert) override;
    void setOrdNrArt(const std::string& wert) override;
    void setVorgang(const std::string& wert) override;
    void setStNr(const std::string& wert) override;
    void setID(const std::string& wert) override;
    void setIDEhefrau(const std::string& wert) override;
    void setZeitraum(const std::string& wert) override;
    void setErstelldatum(const std::string& wert) override;
    void setErstellzeit(const std::string& wert) override;
    void setAbsName(const std::string& wert) override;
    void setAbsStr(const std::string& wert) override;
    void setAbsPlz(const std::string& wert) override;
    void setAbsOrt(const std::string& wert) override;

private:
    // The header fields, the same for every tax return: shared, not made per block.
    const OXAIdentifier& idOrdNrArt_;
    const OXAIdentifier& idUnterfallart_;
    const OXAIdentifier& idVorgang_;
    const OXAIdentifier& idErstelldatum_;
    const OXAIdentifier& idErstellzeit_;
    const OXAIdentifier& idStNr_;
    const OXAIdentifier& idOrdnungsbegriff_;
    const OXAIdentifier& idID_;
    const OXAIdentifier& idIDEhefrau_;
    const OXAIdentifier& idZeitraum_;
    const OXAIdentifier& idAbsName_;
    const OXAIdentifier& idAbsStr_;
    const OXAIdentifier& idAbsPlz_;
    const OXAIdentifier& idAbsOrt_;
};

}  // namespace tavo::oxa2
