/*
 * Answers the print's questions about one data block. Values, paths and Murn data come from the
 * block, while field types, formats, Kennzahl and Sachbereich come from the validator's meta
 * information, which metaFeld looks up by field name. A missing block or validator is tolerated:
 * the text queries then answer with an empty text, or the key itself for enumerations.
 * getWertByName is the exception and aborts the print when the name cannot be resolved. The status
 * set by setStatus is shared state that blanks Kennzahl and Sachbereich for later calls.
 */
#include "comp/tavooxa2/print/PrintDaten.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <boost/any.hpp>

#include "comp/tavooxa2/MetaZugriff.h"
#include "comp/tavooxa2/OXADaten.h"
#include "comp/tavooxa2/OXAIdentifier.h"
#include "korvelrules/engine/IQYValidator.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "korvelrules/runtime/IMetaFeld.h"
#include "platform/print2/PrintException.h"
#include "util/Logging.h"

namespace tavo::oxa2 {

namespace mr = korvelrules_51_0;
namespace iface = plugin2::iface;

namespace {

const char* const kQuelle = "comp/tavooxa2/print/PrintDaten";

void log(int level, const std::string& text)
{
    // Without a host logger the message is dropped.
    if (iface::IHostLogger* logger = util::getLogger()) {
        logger->log(level, text);
    }
}

const mr::IIdentifier* alsEngineIdentifier(const iface::IPrintIdentifier* identifier)
{
    // Gives null for a null pointer and for an identifier that is not of the engine's kind; the
    // callers turn both into an empty text.
    return dynamic_cast<const mr::IIdentifier*>(identifier);
}

// Iterates a block's values in identifier order from a given occurrence on.
class WerteIterator final : public iface::IPrintDatenIterator {
public:
    // Holds two positions inside the block's own container and copies no values, so the block must
    // outlive the iterator.
    WerteIterator(BlockWerte::const_iterator start, BlockWerte::const_iterator ende) : position_(start), ende_(ende) {}
    bool isValid() const override { return position_ != ende_; }
    void next() override
    {
        // Calling next at the end has no effect; there the identifier is null and the value empty.
        if (position_ != ende_) {
            ++position_;
        }
    }
    const iface::IPrintIdentifier* getIdentifier() const override
    {
        return position_ == ende_ ? nullptr : &position_->first;
    }
    std::string getWert() const override { return position_ == ende_ ? std::string() : position_->second; }

private:
    BlockWerte::const_iterator position_;
    BlockWerte::const_iterator ende_;
};

}  // namespace

PrintDaten::PrintDaten(OXADaten* block, int index, int anzahl, const mr::IQYValidator* validator,
                       iface::IControlData* controlData, std::string pdfFileName, iface::ILandesDaten* landesDaten)
    : block_(block),
      index_(index),
      anzahl_(anzahl),
      validator_(validator),
      controlData_(controlData),
      landesDaten_(landesDaten),
      pdfFileName_(std::move(pdfFileName)),
      status_(false)
{
    // This setting goes to the engine's convert call in getEnumerationText.
    darstellung_.add("KonvertiereEnumerationen", "j");
}

PrintDaten::~PrintDaten() = default;

// Folds a missing validator, missing meta information and a throwing lookup into one null result,
// so callers need a single check.
const mr::IMetaFeld* PrintDaten::metaFeld(const std::string& feldname) const
{
    const mr::IMetaDatenartVZApp* meta = validator_ == nullptr ? nullptr : validator_->getMeta();
    const mr::IMetaFeld* feld = nullptr;
    try {
        feld = meta == nullptr ? nullptr : findMetaFeld(*meta, feldname);
    } catch (const std::exception&) {
        feld = nullptr;
    }
    // Names with '_' as second character are the print's own helper fields.
    if (feld == nullptr && !(feldname.size() > 1 && feldname[1] == '_')) {
        log(3, "Meta-Informationen zum Feld " + feldname + " nicht gefunden");
    }
    return feld;
}

// An unknown field, an entry that cannot be read and an empty entry look the same to the caller:
// an empty text.
std::string PrintDaten::metaText(const iface::IPrintIdentifier* identifier, const char* schluessel) const
{
    if (identifier == nullptr) {
        return std::string();
    }
    const mr::IMetaFeld* feld = metaFeld(identifier->getName());
    if (feld == nullptr) {
        return std::string();
    }
    try {
        // The qualification is needed: inside the class the plain name would find this method and
        // not the free function that turns the entry into text.
        return oxa2::metaText(feld->getWert(schluessel));
    } catch (const std::exception&) {
        return std::string();
    }
}

std::string PrintDaten::getWert(const iface::IPrintIdentifier* identifier) const
{
    const mr::IIdentifier* id = alsEngineIdentifier(identifier);
    return id == nullptr || block_ == nullptr ? std::string() : block_->getWert(id);
}

// Returns null without a block, not an empty iterator, so the caller has to check.
iface::IPrintDatenIterator* PrintDaten::createIterator() const
{
    return block_ == nullptr ? nullptr : block_->createPrintDatenIterator();
}

std::string PrintDaten::getPfad(const iface::IPrintIdentifier* identifier) const
{
    const mr::IIdentifier* id = alsEngineIdentifier(identifier);
    return id == nullptr || block_ == nullptr ? std::string() : block_->getPfad(id);
}

std::string PrintDaten::getKennzahl(const iface::IPrintIdentifier* identifier) const
{
    // Once the status is set, Kennzahl queries answer empty without touching the meta information.
    if (status_ || identifier == nullptr) {
        return std::string();
    }
    const mr::IMetaFeld* feld = metaFeld(identifier->getName());
    // The indices of the identifier take part in the lookup, so repetitions of one field may have
    // different Kennzahl texts.
    return feld == nullptr ? std::string() : feld->getWertIndex(identifier->getIndices(), std::string());
}

std::string PrintDaten::getFeldtyp(const iface::IPrintIdentifier* identifier) const
{
    return metaText(identifier, "Feldtyp");
}

std::string PrintDaten::getSachbereich(const iface::IPrintIdentifier* identifier) const
{
    if (status_ || identifier == nullptr) {
        return std::string();
    }
    const mr::IMetaFeld* feld = metaFeld(identifier->getName());
    return feld == nullptr ? std::string() : feld->getEintragIndex(identifier->getIndices(), std::string());
}

// Falls back to the key whenever no display text can be found, so the print shows the stored value
// and does not stop.
std::string PrintDaten::getEnumerationText(const std::string& feldname, const std::string& schluessel) const
{
    const mr::IMetaFeld* feld = metaFeld(feldname);
    if (feld == nullptr) {
        return schluessel;
    }
    std::string feldtyp;
    try {
        feldtyp = oxa2::metaText(feld->getWert("Feldtyp"));
    } catch (const std::exception&) {
        // An unreadable type is handled as "not an enumeration" by the check below.
        feldtyp.clear();
    }
    if (feldtyp != "Enumeration") {
        log(2, "Oberflaechenwert konnte nicht bestimmt werden, Feldname: " + feldname);
        return schluessel;
    }
    try {
        // A key the field does not define is expected to surface as an exception, which is logged
        // and answered with the key.
        return feld->convert(schluessel, &darstellung_, true, nullptr);
    } catch (const std::exception&) {
        log(3, "Schluesselwert '" + schluessel + "' ist fuer " + feldname + " nicht definiert");
        return schluessel;
    }
}

std::string PrintDaten::getSonderdruck(const iface::IPrintIdentifier* identifier) const
{
    return metaText(identifier, "Sonderdruck");
}

std::string PrintDaten::getFormat(const iface::IPrintIdentifier* identifier) const
{
    return metaText(identifier, "Format");
}

// Two different fallbacks: 0 when the identifier or the field is unknown, -1 when the field is
// known but its entry is unreadable or no int. Neither equals the 2 that makes ZahlFormatter
// insert cents.
int PrintDaten::getNachkommastellen(const iface::IPrintIdentifier* identifier) const
{
    if (identifier == nullptr) {
        return 0;
    }
    const mr::IMetaFeld* feld = metaFeld(identifier->getName());
    if (feld == nullptr) {
        return 0;
    }
    try {
        const boost::any& wert = feld->getWert("Nachkommastellen");
        // The pointer form of any_cast returns null on a type mismatch, where the value form would
        // throw.
        const int* stellen = boost::any_cast<int>(&wert);
        return stellen == nullptr ? -1 : *stellen;
    } catch (const std::exception&) {
        return -1;
    }
}

std::string PrintDaten::getMurnWert(const iface::IPrintIdentifier* identifier) const
{
    const mr::IIdentifier* id = alsEngineIdentifier(identifier);
    return id == nullptr || block_ == nullptr ? std::string() : block_->getMurnDaten().getWert(id);
}

bool PrintDaten::queryFlagA(const iface::IPrintIdentifier*) const
{
    return false;
}

bool PrintDaten::queryFlagB(const iface::IPrintIdentifier*) const
{
    return false;
}

// Missing or unreadable meta information counts as false. The answer also decides how findFeld
// builds its identifier from a path.
bool PrintDaten::getA12DV() const
{
    const mr::IMetaDatenartVZApp* meta = validator_ == nullptr ? nullptr : validator_->getMeta();
    try {
        return meta != nullptr && metaBool(meta->getWert("A12DV"));
    } catch (const std::exception&) {
        return false;
    }
}

bool PrintDaten::hatMurnDaten() const
{
    return block_ != nullptr && block_->getMurnDaten().getAnzahl() > 0;
}

iface::IControlData* PrintDaten::getPrintParameters() const
{
    return controlData_;
}

iface::ILandesDaten* PrintDaten::getLandesDaten() const
{
    return landesDaten_;
}

// May be null, as the block is handed out unchecked.
iface::INutzdatenblock* PrintDaten::getNutzdatenblock() const
{
    return block_;
}

// Looks up exactly the occurrence that the path names. On success the iterator starts there but
// runs to the end of the whole block, so a caller interested in one field must compare identifiers
// to know when to stop. On failure the iterator argument is left as it was.
bool PrintDaten::findFeld(const std::string& pfad, std::shared_ptr<iface::IPrintDatenIterator>& iterator) const
{
    if (block_ == nullptr || pfad.empty()) {
        return false;
    }
    const OXAIdentifier erstes(pfad, getA12DV());
    // A path that yields no indices names no occurrence and is refused before the search.
    if (erstes.getIndices().empty()) {
        return false;
    }
    const BlockWerte& werte = block_->getWerte();
    const auto it = werte.find(erstes);
    if (it == werte.end()) {
        return false;
    }
    iterator = std::make_shared<WerteIterator>(it, werte.end());
    return true;
}

// An occurrence stored with an empty value counts as present, since only the identifier is
// searched for.
bool PrintDaten::hatFeld(const std::string& pfad) const
{
    std::shared_ptr<iface::IPrintDatenIterator> iterator;
    return findFeld(pfad, iterator);
}

// On false, pfad keeps its old content: a throw from getPfadName comes before the assignment.
bool PrintDaten::resolveFeldpfad(const std::string& feldname, std::string& pfad) const
{
    const mr::IMetaDatenartVZApp* meta = validator_ == nullptr ? nullptr : validator_->getMeta();
    if (meta == nullptr) {
        return false;
    }
    try {
        pfad = getPfadName(*meta, feldname);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int PrintDaten::getNutzdatenblockIndex() const
{
    return index_;
}

int PrintDaten::getNutzdatenblockAnzahl() const
{
    return anzahl_;
}

std::string PrintDaten::getPdfFileName() const
{
    return pdfFileName_;
}

// Affects only later calls of getKennzahl and getSachbereich; the other queries ignore it.
void PrintDaten::setStatus(bool status)
{
    status_ = status;
}

// Looks the occurrence up directly in the block's values; a path without indices and an occurrence
// without a value both give an empty text.
std::string PrintDaten::ersterWert(const std::string& pfad) const
{
    const OXAIdentifier erstes(pfad, true);
    if (block_ == nullptr || erstes.getIndices().empty()) {
        return std::string();
    }
    const auto it = block_->getWerte().find(erstes);
    return it == block_->getWerte().end() ? std::string() : it->second;
}

std::string PrintDaten::getWertByName(const std::string& feldname) const
{
    std::string pfad;
    // Only an unresolvable name aborts, which includes a missing validator. A name that resolves
    // but has no value in the block gives an empty text.
    if (!resolveFeldpfad(feldname, pfad)) {
        throw print2::AbortPrintException(
            "Feld \"" + feldname + "\" ist nicht in Daten vorhanden oder ist nicht eindeutig.", kQuelle, __LINE__);
    }
    return ersterWert(pfad);
}

std::string PrintDaten::getFeldname(const iface::IPrintIdentifier* identifier) const
{
    return identifier == nullptr ? std::string() : identifier->getName();
}

}  // namespace tavo::oxa2
