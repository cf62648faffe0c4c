#pragma once

#include <set>
#include <stdexcept>
#include <string>

#include "comp/tavooxa2/OXADaten.h"

namespace tavo::oxa2 {

// A second private identification number for one field.
class PrivateKennnummerFehler : public std::runtime_error {
public:
    explicit PrivateKennnummerFehler(const std::string& message);
    PrivateKennnummerFehler(const PrivateKennnummerFehler&) = default;
    PrivateKennnummerFehler& operator=(const PrivateKennnummerFehler&) = default;
    ~PrivateKennnummerFehler() override;
};

// The data block of a tax return: the header fields of the declaration, the
// notice fields, the generated telephone reference and private
// identification numbers of single fields. Header fields live under
// "/Vorsatzdat/Vorsatzdaten/".
class OXAErklDaten : public OXADaten {
public:
    OXAErklDaten();
    OXAErklDaten(const OXAErklDaten& other);
    ~OXAErklDaten() override;

    // "StNr/1.1": short name, first and last index, "@" USB when set.
    std::string getPfad(const korvelrules_51_0::IIdentifier* id) const override;
    void dump() const override;

    virtual std::string getUnterfallart() const;
    virtual std::string getOrdNrArt() const;
    virtual std::string getVorgang() const;
    virtual std::string getStNr() const;
    virtual std::string getID() const;
    virtual std::string getIDEhefrau() const;
    virtual std::string getZeitraum() const;
    virtual std::string getErstelldatum() const;
    virtual std::string getErstellzeit() const;
    virtual std::string getAbsName() const;
    virtual std::string getAbsStr() const;
    virtual std::string getAbsPlz() const;
    virtual std::string getAbsOrt() const;

    virtual void setUnterfallart(const std::string& wert);
    virtual void setOrdNrArt(const std::string& wert);
    virtual void setVorgang(const std::string& wert);
    virtual void setStNr(const std::string& wert);
    virtual void setID(const std::string& wert);
    virtual void setIDEhefrau(const std::string& wert);
    virtual void setZeitraum(const std::string& wert);
    virtual void setErstelldatum(const std::string& wert);
    virtual void setErstellzeit(const std::string& wert);
    virtual void setAbsName(const std::string& wert);
    virtual void setAbsStr(const std::string& wert);
    virtual void setAbsPlz(const std::string& wert);
    virtual void setAbsOrt(const std::string& wert);

    // The empty text when the field has none.
    virtual std::string getPrivateKennnummer(const korvelrules_51_0::IIdentifier& id) const;
    // A second number for one field throws PrivateKennnummerFehler and keeps the first.
    void setPrivateKennnummer(const korvelrules_51_0::IIdentifier& id, const std::string& nummer);

    const std::string& getCopyright() const { return copyright_; }
    void setCopyright(const std::string& v) { copyright_ = v; }
    const std::string& getBescheid() const { return bescheid_; }
    void setBescheid(const std::string& v) { bescheid_ = v; }
    const std::string& getArtRueckuebermittlung() const { return artRueckuebermittlung_; }
    void setArtRueckuebermittlung(const std::string& v) { artRueckuebermittlung_ = v; }
    const std::string& getSchluesselRueckuebermittlung() const { return schluesselRueckuebermittlung_; }
    void setSchluesselRueckuebermittlung(const std::string& v) { schluesselRueckuebermittlung_ = v; }
    const std::string& getAdresseRueckuebermittlung() const { return adresseRueckuebermittlung_; }
    void setAdresseRueckuebermittlung(const std::string& v) { adresseRueckuebermittlung_ = v; }
    const std::string& getTeleNummer() const { return teleNummer_; }
    void setTeleNummer(const std::string& v) { teleNummer_ = v; }

private:
    std::string copyright_;
    std::string bescheid_;
    std::string artRueckuebermittlung_;
    std::string schluesselRueckuebermittlung_;
    std::string adresseRueckuebermittlung_;
    std::string teleNummer_;
    WerteMap privateKennnummern_;
};

// Three characters of the reference alphabet containing none of the excluded texts.
std::string fillTeleNummerField(const std::set<std::string>& excluded);

// The short path text of OXAErklDaten::getPfad.
std::string textOfIdentifier(const korvelrules_51_0::IIdentifier& id);

}  // namespace tavo::oxa2
