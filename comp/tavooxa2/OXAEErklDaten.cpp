/*
 * Reads and writes the header of a tax return as ordinary block values whose keys are paths under
 * "/Vorsatz/". Each getter and setter picks one shared identifier and hands it to getWert or
 * addWert of the base class, so no header field has storage of its own here. The identifiers are
 * made together when the first block is constructed, and blocks hold only references to them.
 * getStNr is the one getter that consults a second field before it chooses what to read.
 */
#include "comp/tavooxa2/OXAEErklDaten.h"

#include "util/Logging.h"

namespace tavo::oxa2 {

namespace {

// The header fields of a tax return; the identifiers own their texts, so one set made once
// spares every block two dozen allocations.
struct VorsatzFelder {
    // The flag false sets the indices to (1, 1) without counting levels. These fields therefore
    // address one occurrence alone: a value stored under the same path with indices (1, 2) has
    // another key.
    OXAIdentifier ordNrArt{"/Vorsatz/OrdNrArt", false};
    OXAIdentifier unterfallart{"/Vorsatz/Unterfallart", false};
    OXAIdentifier vorgang{"/Vorsatz/Vorgang", false};
    OXAIdentifier erstelldatum{"/Vorsatz/Erstelldatum", false};
    OXAIdentifier erstellzeit{"/Vorsatz/Erstellzeit", false};
    OXAIdentifier stNr{"/Vorsatz/StNr", false};
    OXAIdentifier ordnungsbegriff{"/Vorsatz/Ordnungsbegriff", false};
    OXAIdentifier id{"/Vorsatz/ID", false};
    OXAIdentifier idEhefrau{"/Vorsatz/IDEhefrau", false};
    OXAIdentifier zeitraum{"/Vorsatz/Zeitraum", false};
    OXAIdentifier absName{"/Vorsatz/AbsName", false};
    OXAIdentifier absStr{"/Vorsatz/AbsStr", false};
    OXAIdentifier absPlz{"/Vorsatz/AbsPlz", false};
    OXAIdentifier absOrt{"/Vorsatz/AbsOrt", false};
};

const VorsatzFelder& vorsatzFelder()
{
    // The first caller builds the set while other threads wait for it to be complete; after that
    // it is const and shared.
    static const VorsatzFelder felder;
    return felder;
}

}  // namespace

// Binds each reference to its shared field. The set is complete before the first block is, so a
// block with static storage is destroyed before the identifiers it refers to.
OXAEErklDaten::OXAEErklDaten()
    : idOrdNrArt_(vorsatzFelder().ordNrArt),
      idUnterfallart_(vorsatzFelder().unterfallart),
      idVorgang_(vorsatzFelder().vorgang),
      idErstelldatum_(vorsatzFelder().erstelldatum),
      idErstellzeit_(vorsatzFelder().erstellzeit),
      idStNr_(vorsatzFelder().stNr),
      idOrdnungsbegriff_(vorsatzFelder().ordnungsbegriff),
      idID_(vorsatzFelder().id),
      idIDEhefrau_(vorsatzFelder().idEhefrau),
      idZeitraum_(vorsatzFelder().zeitraum),
      idAbsName_(vorsatzFelder().absName),
      idAbsStr_(vorsatzFelder().absStr),
      idAbsPlz_(vorsatzFelder().absPlz),
      idAbsOrt_(vorsatzFelder().absOrt)
{
}

// The references of the copy bind to the same shared identifiers, not to anything inside other, so
// they do not depend on how long the source lives.
OXAEErklDaten::OXAEErklDaten(const OXAEErklDaten& other) = default;
OXAEErklDaten::~OXAEErklDaten() = default;

// The name "/Vorsatz/StNr" with indices (1, 1) gives "/Vorsatz[1]/StNr[1]": the last level takes
// the last index, the levels before it take theirs in order.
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

// Only the exact text "S" selects StNr. A missing OrdNrArt reads as the empty text and so selects
// Ordnungsbegriff.
std::string OXAEErklDaten::getStNr() const
{
    return getWert(&idOrdNrArt_) == "S" ? getWert(&idStNr_) : getWert(&idOrdnungsbegriff_);
}

// Writes StNr whatever OrdNrArt holds, so getStNr returns this value only while OrdNrArt is "S".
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
