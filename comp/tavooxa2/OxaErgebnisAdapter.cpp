/*
 * Passes the rule engine's hints and errors on to the host's result collector. Each message
 * becomes a record that fillRecord completes from three sources: the identifier of the field, the
 * data block and the metadata of the form. For the index field values it follows the field's path
 * down the nested container lists and looks up the matching values in the data. Block and metadata
 * may be null, which leaves out the details that depend on them; the collector must be present as
 * soon as a hint or error is reported.
 */
#include "comp/tavooxa2/OxaErgebnisAdapter.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "comp/tavooxa2/MetaZugriff.h"
#include "comp/tavooxa2/OXAErklDaten.h"
#include "comp/tavooxa2/OXAIdentifier.h"
#include "korvelrules/runtime/IMetaContainer.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "korvelrules/runtime/IMetaFeld.h"
#include "util/Number.h"

namespace tavo::oxa2 {

namespace mr = korvelrules_51_0;

namespace {

using ContainerListe = std::vector<const mr::IMetaContainer*>;

// Gives null when the value is empty or of another type, which ends the search in
// sucheIndexfeldWerte. The result points into the any and is usable only as long as that exists.
const ContainerListe* containerListe(const boost::any& wert)
{
    return boost::any_cast<ContainerListe>(&wert);
}

// The metadata may hold the list itself or a pointer to it, so both types are tried. Null means
// that the container has no index fields to offer.
const std::vector<const mr::IMetaFeld*>* indexFelder(const mr::IMetaContainer& container)
{
    const boost::any& wert = container.getWert("IndexFields");
    if (const auto* liste = boost::any_cast<const std::vector<const mr::IMetaFeld*>*>(&wert)) {
        return *liste;
    }
    return boost::any_cast<std::vector<const mr::IMetaFeld*>>(&wert);
}

// Splits a path at its slashes and drops empty parts, so a leading or trailing slash adds nothing:
// "/Vorsatz/StNr" gives "Vorsatz" and "StNr".
std::vector<std::string> segmente(const std::string& name)
{
    std::vector<std::string> teile;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::size_t ende = slash == std::string::npos ? name.size() : slash;
        if (ende > start) {
            teile.push_back(name.substr(start, ende - start));
        }
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return teile;
}

}  // namespace

OxaErgebnisAdapter::OxaErgebnisAdapter(plugin2::iface::IControlData* control, const mr::IDaten* daten,
                                       const mr::IMetaDatenartVZApp* meta,
                                       plugin2::iface::IResultCollector* collector, bool containerAlsX)
    : a12dv_(meta != nullptr && metaBool(meta->getWert("A12DV"))),
      testfall_(control != nullptr && control->isTestfall()),
      containerAlsX_(containerAlsX && meta != nullptr),
      daten_(daten),
      collector_(collector),
      meta_(meta)
{
}

OxaErgebnisAdapter::~OxaErgebnisAdapter() = default;

void OxaErgebnisAdapter::addInfo(const std::string&, const std::string&, const mr::IIdentifier*, const std::string&)
{
}

void OxaErgebnisAdapter::addHinweis(const std::string& regelPfad, const std::string& regelId,
                                    const mr::IIdentifier* feld, const std::string& text)
{
    // The record belongs to this method and is deleted when it returns; the collector only gets a
    // reference to it.
    std::unique_ptr<plugin2::iface::IFehlerRecord> record(collector_->createFehlerRecord());
    fillRecord(*record, regelPfad, regelId, feld, text);
    collector_->addHinweisRecord(*record);
    // Counted last, so that a hint the collector refuses with an exception is not included.
    ++anzahlHinweise_;
}

void OxaErgebnisAdapter::addFehler(const std::string& regelPfad, const std::string& regelId,
                                   const mr::IIdentifier* feld, const std::string& text)
{
    // In a test case this rule's error is dropped entirely: it reaches neither the collector nor
    // the error count.
    if (regelId == "testIDNummer" && testfall_) {
        return;
    }
    std::unique_ptr<plugin2::iface::IFehlerRecord> record(collector_->createFehlerRecord());
    fillRecord(*record, regelPfad, regelId, feld, text);
    collector_->addFehlerRecord(*record);
    ++anzahlFehler_;
}

int OxaErgebnisAdapter::getAnzahlFehler() const
{
    return anzahlFehler_;
}

void OxaErgebnisAdapter::addHinweisErweitert(const std::string& regelPfad, const std::string& regelId,
                                             const mr::IIdentifier* feld, const std::string& /*zusatz*/,
                                             const std::string& text)
{
    // The additional text is not passed on; the count rises once, inside addHinweis.
    addHinweis(regelPfad, regelId, feld, text);
}

void OxaErgebnisAdapter::addFehlerErweitert(const std::string& regelPfad, const std::string& regelId,
                                            const mr::IIdentifier* feld, const std::string& /*zusatz*/,
                                            const std::string& text)
{
    addFehler(regelPfad, regelId, feld, text);
}

int OxaErgebnisAdapter::getAnzahlHinweise() const
{
    return anzahlHinweise_;
}

void OxaErgebnisAdapter::fillRecord(plugin2::iface::IFehlerRecord& record, const std::string& regelPfad,
                                    const std::string& regelId, const mr::IIdentifier* feld,
                                    const std::string& text) const
{
    // The ticket is taken only from data that also is a payload block. The cast gives null for
    // other data and for null.
    if (const auto* block = dynamic_cast<const plugin2::iface::INutzdatenblock*>(daten_)) {
        record.setNutzdatenTicket(block->getNutzdatenTicket());
    }
    if (feld != nullptr) {
        // For "/Vorsatz/StNr" with (1, 1) this is "/Vorsatz[1]/StNr[1]" when the metadata sets
        // A12DV, else "StNr".
        record.setFeld(a12dv_ ? textOfIdentifierIndexed(*feld) : getKurzname(*feld));
        const auto& indices = feld->getIndices();
        // front and back need at least one index. For (3, 2) the last index is "2" and the first
        // "3"; a single index fills both.
        if (!indices.empty()) {
            record.setLetzterIndex(util::toString(indices.back()));
            record.setErsterIndex(indices.front() == OXAIdentifier::kUnbekannterIndex ? std::string("0")
                                                                                       : util::toString(indices.front()));
        }
        if (feld->getUsb() != OXAIdentifier::kKeinUsb) {
            // kKeinUsb leaves the record's number unset, while the smallest int is written out as
            // "-2".
            const int usb = feld->getUsb() == std::numeric_limits<int>::min() ? OXAIdentifier::kKeinUsb : feld->getUsb();
            record.setUsb(util::toString(usb));
        }
        // Only declaration data has this number, and it is asked for only when the field has
        // indices.
        if (const auto* erkl = dynamic_cast<const OXAErklDaten*>(daten_); erkl != nullptr && !indices.empty()) {
            record.setKennnummer(erkl->getPrivateKennnummer(*feld));
        }
        if (meta_ != nullptr) {
            if (const mr::IMetaFeld* metaFeld = findMetaFeld(*meta_, feld->getName())) {
                const std::string zeile = metaText(metaFeld->getWert("VordruckZeilennummer"));
                // An empty text or "0" counts as no line number, and the record stays without one.
                if (!zeile.empty() && zeile != "0") {
                    record.setVordruckZeilennummer(zeile);
                }
            }
            // Stays inside the check for meta_, since the search dereferences it at once.
            record.setIndexfeldWerte(sucheIndexfeldWerte(*feld));
        }
    }
    record.setRegelPfad(regelPfad);
    record.setRegelId(regelId);
    record.setText(text);
}

// Collects name and value of the index fields of each container above the field, from the
// outermost inwards. For "/A/B/C" it looks up A in the top list and B in A's own list; C is the
// field itself and is not looked up.
plugin2::iface::IndexfeldWerte OxaErgebnisAdapter::sucheIndexfeldWerte(const mr::IIdentifier& feld) const
{
    plugin2::iface::IndexfeldWerte werte;
    const std::vector<std::string> teile = segmente(feld.getName());
    const ContainerListe* liste = containerListe(meta_->getWert("ContainerListe"));
    const auto& indices = feld.getIndices();
    for (std::size_t level = 0; liste != nullptr && level + 1 < teile.size(); ++level) {
        const mr::IMetaContainer* container = nullptr;
        for (const mr::IMetaContainer* kandidat : *liste) {
            if (kandidat != nullptr && kandidat->getName() == teile[level]) {
                container = kandidat;
                break;
            }
        }
        // An unknown segment ends the descent, as its nested list cannot be reached; values found
        // further out are kept.
        if (container == nullptr) {
            break;
        }
        if (const auto* felder = indexFelder(*container)) {
            for (const mr::IMetaFeld* indexFeld : *felder) {
                if (indexFeld == nullptr) {
                    continue;
                }
                const std::string pfad = metaText(indexFeld->getWert("PfadName"));
                // The number of slashes is the number of levels in the index field's path, and so
                // the number of indices it can take over from the field.
                const auto n = static_cast<std::size_t>(std::count(pfad.begin(), pfad.end(), '/'));
                OXAIdentifier::Indices kopf = indices;
                kopf.resize(std::min(n, indices.size()));
                // Happens for a path without slashes or a field without indices. It must be
                // skipped, since OXAIdentifier throws on empty indices.
                if (kopf.empty()) {
                    continue;
                }
                // The outer indices select the same container occurrence as the field, and the
                // index field is read as the first one in it. For a path "/A/B/Nr" and a field
                // with (2, 3, 4), the value is read at (2, 3, 1).
                kopf.back() = 1;
                const OXAIdentifier id(pfad, kopf);
                const std::string wert = wertVon(id);
                const std::string name = metaText(indexFeld->getWert("Name"));
                // A value in the data wins; otherwise SValue from the metadata is used. With
                // neither, the index field gets no entry.
                if (!wert.empty()) {
                    werte.emplace_back(name, wert);
                } else if (const boost::any& sValue = indexFeld->getWert("SValue"); !sValue.empty()) {
                    werte.emplace_back(name, metaText(sValue));
                }
            }
        }
        // Goes one level down; a container without such a list gives null, which ends the loop.
        liste = containerListe(container->getWert("ContainerListe"));
    }
    return werte;
}

std::string OxaErgebnisAdapter::wertVon(const mr::IIdentifier& id) const
{
    if (daten_ == nullptr) {
        return std::string();
    }
    // With this option a container path answers "x" whatever the data holds, and the data is not
    // asked.
    if (containerAlsX_ && findMetaContainer(*meta_, id.getName()) != nullptr) {
        return "x";
    }
    return daten_->getWert(&id);
}

}  // namespace tavo::oxa2
