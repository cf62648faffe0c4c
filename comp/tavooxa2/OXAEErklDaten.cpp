#include "comp/tavooxa2/OXAEErklDaten.h"

#include "util/Logging.h"

namespace tavo::oxa2 {

OXAEErklDaten::OXAEErklDaten()
    : idOrdNrArt_("/Vorsatz/OrdNrArt", false),
      idUnterfallart_("/Vorsatz/Unterfallart", false),
      idVorgang_("/Vorsatz/Vorgang", false),
      idErstelldatum_("/Vorsatz/Erstelldatum", false),
      idErstellzeit_("/Vorsatz/Erstellzeit", false),
      idStNr_("/Vorsatz/StNr", false),
      idOrdnungsbegriff_("/Vorsatz/Ordnungsbegriff", false),
      idID_("/Vorsatz/ID", false),
      idIDEhefrau_("/Vorsatz/IDEhefrau", false),
      idZeitraum_("/Vorsatz/Zeitraum", false),
      idAbsName_("/Vorsatz/AbsName", false),
      idAbsStr_("/Vorsatz/AbsStr", false),
      idAbsPlz_("/Vorsatz/AbsPlz", false),
      idAbsOrt_("/Vorsatz/AbsOrt", false)
{
}

OXAEErklDaten::OXAEErklDaten(const OXAEErklDaten& other) = default;
OXAEErklDaten::~OXAEErklDaten() = default;

std::string OXAEErklDaten::getPfad(const korvelrules_51_0::IIdentifier* id) const
{
    return id == nullptr ? std::string() : textOfIdentifierIndexed(*id);
}

void OXAEErklDaten::dump() const
{
    if (plugin2::iface::IHostLogger* logger = util::getLogger()) {
        logger->log(2, "OXAEErklDaten  Nutzdaten eines kXML-Erklaerungssteuerfalls inklusive Vorsatzdaten");
    }
    dumpWerte();
}

std::string OXAEErklDaten::getUnterfallart() const
{
    return getWert(&idUnterfallart_);
}

void OXAEErklDaten::setUnterfallart(const std::string& wert)
{
    addWert(&idUnterfallart_, wert);
}

std::string OXAEErklDaten::getOrdNrArt() const
{
    return getWert(&idOrdNrArt_);
}

void OXAEErklDaten::setOrdNrArt(const std::string& wert)
{
    addWert(&idOrdNrArt_, wert);
}

std::string OXAEErklDaten::getVorgang() const
{
    return getWert(&idVorgang_);
}

void OXAEErklDaten::setVorgang(const std::string& wert)
{
    addWert(&idVorgang_, wert);
}

std::string OXAEErklDaten::getStNr() const
{
    return getWert(&idOrdNrArt_) == "S" ? getWert(&idStNr_) : getWert(&idOrdnungsbegriff_);
}

void OXAEErklDaten::setStNr(const std::string& wert)
{
    addWert(&idStNr_, wert);
}

std::string OXAEErklDaten::getID() const
{
    return getWert(&idID_);
}

void OXAEErklDaten::setID(const std::string& wert)
{
    addWert(&idID_, wert);
}

std::string OXAEErklDaten::getIDEhefrau() const
{
    return getWert(&idIDEhefrau_);
}

void OXAEErklDaten::setIDEhefrau(const std::string& wert)
{
    addWert(&idIDEhefrau_, wert);
}

std::string OXAEErklDaten::getZeitraum() const
{
    return getWert(&idZeitraum_);
}

void OXAEErklDaten::setZeitraum(const std::string& wert)
{
    addWert(&idZeitraum_, wert);
}

std::string OXAEErklDaten::getErstelldatum() const
{
    return getWert(&idErstelldatum_);
}

void OXAEErklDaten::setErstelldatum(const std::string& wert)
{
    addWert(&idErstelldatum_, wert);
}

std::string OXAEErklDaten::getErstellzeit() const
{
    return getWert(&idErstellzeit_);
}

void OXAEErklDaten::setErstellzeit(const std::string& wert)
{
    addWert(&idErstellzeit_, wert);
}

std::string OXAEErklDaten::getAbsName() const
{
    return getWert(&idAbsName_);
}

void OXAEErklDaten::setAbsName(const std::string& wert)
{
    addWert(&idAbsName_, wert);
}

std::string OXAEErklDaten::getAbsStr() const
{
    return getWert(&idAbsStr_);
}

void OXAEErklDaten::setAbsStr(const std::string& wert)
{
    addWert(&idAbsStr_, wert);
}

std::string OXAEErklDaten::getAbsPlz() const
{
    return getWert(&idAbsPlz_);
}

void OXAEErklDaten::setAbsPlz(const std::string& wert)
{
    addWert(&idAbsPlz_, wert);
}

std::string OXAEErklDaten::getAbsOrt() const
{
    return getWert(&idAbsOrt_);
}

void OXAEErklDaten::setAbsOrt(const std::string& wert)
{
    addWert(&idAbsOrt_, wert);
}

}  // namespace tavo::oxa2
