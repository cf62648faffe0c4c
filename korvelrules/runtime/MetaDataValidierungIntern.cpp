/*
 * Answers the rule engine's questions about fields and containers by passing them to the
 * application's lookups, and those about USB and row limits from two maps it only borrows. The
 * queries differ in how they treat an unknown name: some throw NichtDefiniertException, others
 * return null, false, an empty set or a default number. Text and lists are mostly returned by
 * reference into the application's metadata, so they live no longer than the application does.
 */
#include "korvelrules/runtime/MetaDataValidierungIntern.h"

#include "korvelrules/engine/EngineConstants.h"
#include "korvelrules/engine/KorvelRulesException.h"
#include "korvelrules/formats/FehlerLookup.h"
#include "korvelrules/runtime/MetaContainer.h"
#include "korvelrules/runtime/MetaDatenartVZApp.h"
#include "korvelrules/runtime/MetaFeld.h"

namespace korvelrules_51_0 {

namespace {

constexpr int kFehlerPflichtfeld = 85;

[[noreturn]] void feldNichtDefiniert(const std::string& name)
{
    throw NichtDefiniertException("Feld <" + name + "> in Regelmenge nicht definiert");
}

} // namespace

MetaDataValidierungIntern::MetaDataValidierungIntern(const MetaDatenartVZApp* app, char dezimaltrenner,
                                                     const std::vector<std::string>* usbIndexFeldNamen, int jahr,
                                                     const boost::posix_time::ptime* jahresbeginn,
                                                     const std::unordered_map<std::string, int>* maxUsb,
                                                     const std::unordered_map<std::string, int>* maxZeile)
    : app_(app), dezimaltrenner_(dezimaltrenner), usbIndexFeldNamen_(usbIndexFeldNamen), jahr_(jahr),
      jahresbeginn_(jahresbeginn), maxUsb_(maxUsb), maxZeile_(maxZeile)
{
}

MetaDataValidierungIntern::~MetaDataValidierungIntern() = default;

void MetaDataValidierungIntern::setErlaubteCodepoints(const std::unordered_set<unsigned>& codepoints)
{
    erlaubteCodepoints_ = codepoints;
}

void MetaDataValidierungIntern::setErlaubteZeichen(const TrieNode& zeichen) { erlaubteZeichen_ = zeichen; }

// The cast succeeds only if a std::string is stored under the key. The application stores "VZ"
// only for a non-zero number and the application version only for a non-empty text, so callers
// must know which of the two applies.
const std::string& MetaDataValidierungIntern::textWert(const char* schluessel) const
{
    return boost::any_cast<const std::string&>(app_->getWert(schluessel));
}

const std::string& MetaDataValidierungIntern::getAnwendung() const { return textWert(keys::Anwendung); }
const std::string& MetaDataValidierungIntern::getDatenart() const { return textWert(keys::Datenart); }
const std::string& MetaDataValidierungIntern::getVZ() const { return textWert(keys::VZ); }
const std::string& MetaDataValidierungIntern::getAppVersion() const { return textWert(keys::AppVersion); }
const std::string& MetaDataValidierungIntern::getVersion() const { return textWert(keys::Version); }

bool MetaDataValidierungIntern::isVZbasiert() const
{
    return boost::any_cast<bool>(app_->getWert(keys::VZbasiert));
}

// Without a VZ the year is fixed at 2000, whatever number was passed to the constructor.
// getJahresbeginn does not follow this rule; it returns the date it was given.
int MetaDataValidierungIntern::getBezugsjahr() const { return isVZbasiert() ? jahr_ : 2000; }

// Turns a missing field into an exception, so callers can use the reference unchecked. Unlike
// getFeld, the lookup behind it does not treat a leading slash as the start of a path.
const MetaFeld& MetaDataValidierungIntern::eindeutigesFeld(const std::string& name) const
{
    const MetaFeld* feld = app_->getFeldEindeutig(name);
    if (feld == nullptr) {
        feldNichtDefiniert(name);
    }
    return *feld;
}

const MetaContainer& MetaDataValidierungIntern::container(const std::string& pfad) const
{
    const MetaContainer* c = app_->getContainerNachPfad(pfad);
    if (c == nullptr) {
        throw NichtDefiniertException("Container <" + pfad + "> in Regelmenge nicht definiert");
    }
    return *c;
}

// Fields take precedence when a name fits both kinds. An unknown name ends in container(), so the
// exception then speaks of a container.
const std::string& MetaDataValidierungIntern::getPfadName(const std::string& name) const
{
    if (const MetaFeld* feld = app_->getFeldEindeutig(name)) {
        return feld->getPfadName();
    }
    return container(name).getPfadName();
}

// A field may be given by path or by name and yields its unique name; a container yields its path.
// The last call does not return, so no value is needed after it.
const std::string& MetaDataValidierungIntern::getEindeutigenNamen(const std::string& name) const
{
    if (const MetaFeld* feld = app_->getFeld(name)) {
        return feld->getUniqueName();
    }
    if (const MetaContainer* c = app_->getContainerNachPfad(name)) {
        return c->getPfadName();
    }
    feldNichtDefiniert(name);
}

bool MetaDataValidierungIntern::istFeldDefiniert(const std::string& name) const
{
    return app_->getFeld(name) != nullptr;
}

bool MetaDataValidierungIntern::istContainerDefiniert(const std::string& pfad) const
{
    return app_->getContainerNachPfad(pfad) != nullptr;
}

const std::vector<long>& MetaDataValidierungIntern::getMaxIndices(const IMetaEntity* feld) const
{
    if (feld == nullptr) {
        feldNichtDefiniert("");
    }
    // Fields hand out their list directly, without a lookup by key. Other entities must hold
    // exactly a std::vector<long> under the key, as MetaContainer::setMaxIndices stores it.
    if (const auto* metaFeld = dynamic_cast<const MetaFeld*>(feld)) {
        return metaFeld->getMaxIndices();
    }
    return boost::any_cast<const std::vector<long>&>(feld->getWert(keys::MaxIndices));
}

const std::vector<long>& MetaDataValidierungIntern::getMaxIndicesFeld(const std::string& name) const
{
    return eindeutigesFeld(name).getMaxIndices();
}

const std::vector<long>& MetaDataValidierungIntern::getMaxIndicesContainer(const std::string& pfad) const
{
    return container(pfad).getMaxIndices();
}

int MetaDataValidierungIntern::getFeldNummer(const std::string& name) const
{
    return eindeutigesFeld(name).getNummer();
}

bool MetaDataValidierungIntern::istFeldEindeutigDefiniert(const std::string& name) const
{
    return app_->getFeldEindeutig(name) != nullptr;
}

bool MetaDataValidierungIntern::istOhneA12DV() const
{
    // Asked per value and per rule operand; the metadata are complete before the first check.
    std::call_once(ohneA12DVFlag_, [this] { ohneA12DV_ = !boost::any_cast<bool>(app_->getWert(keys::A12DV)); });
    return ohneA12DV_;
}

const std::vector<const IMetaFeld*>& MetaDataValidierungIntern::getIndexFelder(const std::string& pfad) const
{
    return container(pfad).getIndexFelder();
}

bool MetaDataValidierungIntern::istIndexFeld(const std::string& name) const
{
    const MetaFeld* feld = app_->getFeldEindeutig(name);
    // An unknown name counts as no index field instead of raising an error.
    return feld != nullptr && feld->isIndexFeld();
}

bool MetaDataValidierungIntern::hatIndexFelder() const
{
    return boost::any_cast<bool>(app_->getWert(keys::IndexFields));
}

bool MetaDataValidierungIntern::istExplizitPflicht(const std::string& name) const
{
    const MetaFeld* feld = app_->getFeld(name);
    if (feld == nullptr) {
        feldNichtDefiniert(name);
    }
    return feld->isExplizitPflicht();
}

const IMetaFeld* MetaDataValidierungIntern::getMetaFeld(const std::string& name) const
{
    const MetaFeld* feld = app_->getFeld(name);
    if (feld == nullptr) {
        throw NichtDefiniertException("The set of fields does not contain <" + name + ">.");
    }
    return feld;
}

void MetaDataValidierungIntern::getKinder(std::set<std::string>& kinder, const std::string& pfad) const
{
    // Both helpers clear the set they are given, so the containers need a set of their own;
    // passing kinder twice would lose the fields. The result mixes unique field names with
    // container paths.
    std::set<std::string> container;
    getKindFelder(kinder, pfad);
    getKindContainer(container, pfad);
    kinder.insert(container.begin(), container.end());
}

void MetaDataValidierungIntern::getKindContainer(std::set<std::string>& kinder, const std::string& pfad) const
{
    // Cleared before the lookup, so an unknown path leaves an empty set and not the caller's old
    // contents.
    kinder.clear();
    const MetaContainer* c = app_->getContainerNachPfad(pfad);
    if (c == nullptr) {
        return;
    }
    for (const IMetaContainer* kind : c->getKindContainer()) {
        // The downcast relies on the loader, which adds only MetaContainer objects as children.
        kinder.insert(static_cast<const MetaContainer*>(kind)->getPfadName());
    }
}

void MetaDataValidierungIntern::getKindFelder(std::set<std::string>& kinder, const std::string& pfad) const
{
    kinder.clear();
    const MetaContainer* c = app_->getContainerNachPfad(pfad);
    if (c == nullptr) {
        return;
    }
    for (const IMetaFeld* feld : c->getFelder()) {
        kinder.insert(static_cast<const MetaFeld*>(feld)->getUniqueName());
    }
}

int MetaDataValidierungIntern::getMaxUsb(const std::string& name) const
{
    const auto it = maxUsb_->find(name);
    // -2 also stands for a root container without "MaxUSB", so the result does not tell an unknown
    // name from a missing limit.
    return it == maxUsb_->end() ? -2 : it->second;
}

IFormatDefinition* MetaDataValidierungIntern::getFormatDefinition(const std::string& name) const
{
    // Looks up by name only; a path is not resolved here, and an unknown field gives null.
    const MetaFeld* feld = app_->getFeldNachName(name);
    return feld == nullptr ? nullptr : feld->getFormatDefinition();
}

int MetaDataValidierungIntern::getMaxZeile(const std::string& name) const
{
    const auto it = maxZeile_->find(name);
    return it == maxZeile_->end() ? 0 : it->second;
}

std::string MetaDataValidierungIntern::getPflichtfeldText(const std::string& name) const
{
    const MetaFeld* feld = app_->getFeld(name);
    if (feld == nullptr) {
        feldNichtDefiniert(name);
    }
    // An index field that is not explicitly mandatory gets the general text of the formal check.
    // Any other field gets its own message.
    if (feld->isIndexFeld() && !feld->isExplizitPflicht()) {
        return formalErrorText(kFehlerPflichtfeld);
    }
    // The pointer form of the cast gives null instead of throwing when no text is stored, which
    // makes the result an empty string.
    const auto* text = boost::any_cast<std::string>(&feld->getWert(keys::CustomErrorMessageForRequired));
    return text != nullptr ? *text : std::string();
}

} // namespace korvelrules_51_0
