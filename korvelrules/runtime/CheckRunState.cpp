#include "korvelrules/runtime/CheckRunState.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <boost/any.hpp>

#include "korvelrules/engine/EngineConstants.h"
#include "korvelrules/engine/IIdentifier.h"
#include "korvelrules/engine/IMetaDataValidierung.h"
#include "korvelrules/engine/IndexConstants.h"
#include "korvelrules/engine/IndexPaths.h"
#include "korvelrules/engine/ValidierungsModus.h"
#include "korvelrules/formats/FormatDefinitionString.h"
#include "korvelrules/formats/IFormatDefinition.h"
#include "korvelrules/runtime/IMetaFeld.h"
#include "korvelrules/runtime/MetaContainer.h"
#include "korvelrules/runtime/MetaDataValidierungIntern.h"
#include "korvelrules/runtime/MetaDatenartVZApp.h"
#include "korvelrules/runtime/MetaFeld.h"
#include "korvelrules/runtime/RunIdentifiers.h"

namespace korvelrules_51_0 {

namespace {

const std::string& leererText()
{
    static const std::string leer;
    return leer;
}

// The filter bit of an occurrence for the marks: from the name's last eight bytes, its
// length, the USB number and the indices' count and last value, all that equal identifiers
// share.
std::uint64_t markenBit(const RtInternalIdentifier& id)
{
    const std::string& name = id.getName();
    std::uint64_t wort = 0;
    if (name.size() >= 8) {
        std::memcpy(&wort, name.data() + name.size() - 8, 8);
    } else {
        for (std::size_t k = 0; k < name.size(); ++k) {
            wort |= static_cast<std::uint64_t>(static_cast<unsigned char>(name[k])) << (8 * k);
        }
    }
    const auto& indices = id.getIndices();
    std::uint64_t h = wort ^ (static_cast<std::uint64_t>(name.size()) << 56) ^
                      (static_cast<std::uint64_t>(indices.size()) << 48) ^
                      static_cast<std::uint64_t>(static_cast<unsigned>(id.getUsb()));
    if (!indices.empty()) {
        h ^= static_cast<std::uint64_t>(static_cast<unsigned>(indices.back())) << 20;
    }
    h *= 0x9E3779B97F4A7C15ull;
    return std::uint64_t{1} << (h >> 58);
}

std::size_t positionOffen(const std::vector<int>& indices)
{
    return static_cast<std::size_t>(std::find(indices.begin(), indices.end(), kIndexSemantischOffen) - indices.begin());
}

} // namespace

std::size_t WertSchluesselHash::operator()(const RtInternalIdentifier& id) const
{
    // The name eight bytes at a time (field names have eight characters): cheaper than the
    // library's string hash, which is an out-of-line call per lookup.
    const std::string& name = id.getName();
    std::uint64_t h = 0xCBF29CE484222325ull ^ name.size();
    const auto nimm = [&h](std::uint64_t wort) {
        h = (h ^ wort) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    };
    std::size_t i = 0;
    if (name.size() == 8) {
        std::uint64_t wort;
        std::memcpy(&wort, name.data(), 8);
        nimm(wort);
        i = 8;
    }
    for (; i + 8 <= name.size(); i += 8) {
        std::uint64_t wort;
        std::memcpy(&wort, name.data() + i, 8);
        nimm(wort);
    }
    if (i < name.size()) {
        std::uint64_t wort = 0;
        for (std::size_t k = 0; i + k < name.size(); ++k) {
            wort |= static_cast<std::uint64_t>(static_cast<unsigned char>(name[i + k])) << (8 * k);
        }
        nimm(wort);
    }
    // Then the USB number with the index count, and the indices two to a word.
    const auto wort = [](int wert) { return static_cast<std::uint64_t>(static_cast<unsigned>(wert)); };
    const auto& indices = id.getIndices();
    nimm(wort(id.getUsb()) | (static_cast<std::uint64_t>(indices.size()) << 32));
    std::size_t k = 0;
    for (; k + 2 <= indices.size(); k += 2) {
        nimm(wort(indices[k]) | (wort(indices[k + 1]) << 32));
    }
    if (k < indices.size()) {
        nimm(wort(indices[k]));
    }
    return static_cast<std::size_t>(h);
}

CheckRunState::CheckRunState(IMetaDataValidierung* metaDaten, const ValidierungsModus* modus,
                             const DarstellungsOptionen* darstellung)
    : metaDaten_(metaDaten), intern_(dynamic_cast<const MetaDataValidierungIntern*>(metaDaten)), modus_(modus),
      darstellung_(darstellung), usbNumbering_(metaDaten), semanticTable_(metaDaten)
{
    // The rules look up many occurrences that have no value; with at most one value per two
    // buckets such a miss mostly ends at an empty bucket instead of walking a chain.
    werte_.max_load_factor(0.5f);
}

void CheckRunState::setApplikationsBedingungen(const ApplikationsBedingungen& bedingungen)
{
    applikationsBedingungen_ = bedingungen;
}

IApplikationsBed* CheckRunState::getApplikationsBedingung(const std::string& name) const
{
    const auto it = applikationsBedingungen_.find(name);
    return it == applikationsBedingungen_.end() ? nullptr : it->second;
}

const MetaFeld* CheckRunState::eindeutigesFeld(const std::string& name) const
{
    if (intern_ != nullptr) {
        return intern_->getApp().getFeldEindeutig(name);
    }
    if (!metaDaten_->istFeldEindeutigDefiniert(name)) {
        return nullptr;
    }
    return dynamic_cast<const MetaFeld*>(metaDaten_->getMetaFeld(metaDaten_->getPfadName(name)));
}

std::string CheckRunState::metaPfad(const std::string& name, const MetaFeld* feld) const
{
    return feld != nullptr ? feld->getPfadName() : metaDaten_->getPfadName(name);
}

void CheckRunState::addWert(const RtInternalIdentifier& id, const std::string& rohwert, const std::string& wert)
{
    addWert(id, rohwert, wert, eindeutigesFeld(id.getName()));
}

void CheckRunState::addWert(const RtInternalIdentifier& id, const std::string& rohwert, const std::string& wert,
                            const MetaFeld* feld)
{
    // The path is only needed, and only looked up, for an occurrence with indices.
    const std::string pfad = id.getIndices().empty() ? std::string() : metaPfad(id.getName(), feld);
    eintragen(RtInternalIdentifier(id), std::string(rohwert), std::string(wert), feld, pfad, nullptr);
}

void CheckRunState::addWert(RtInternalIdentifier&& id, std::string&& rohwert, std::string&& wert, const MetaFeld* feld,
                            const MetaContainer* container)
{
    if (feld != nullptr) {
        eintragen(std::move(id), std::move(rohwert), std::move(wert), feld, feld->getPfadName(), nullptr);
    } else if (container != nullptr) {
        eintragen(std::move(id), std::move(rohwert), std::move(wert), nullptr, container->getPfadName(), container);
    } else {
        const std::string pfad = id.getIndices().empty() ? std::string() : metaPfad(id.getName(), nullptr);
        eintragen(std::move(id), std::move(rohwert), std::move(wert), nullptr, pfad, nullptr);
    }
}

void CheckRunState::reserveWerte(std::size_t anzahl)
{
    werte_.reserve(werte_.size() + anzahl);
    zeilenQuellen_.reserve(zeilenQuellen_.size() + anzahl);
}

void CheckRunState::eintragen(RtInternalIdentifier&& id, std::string&& rohwert, std::string&& wert,
                              const MetaFeld* feld, const std::string& pfad, const MetaContainer* container)
{
    if (feld != nullptr && feld->isIndexFeld()) {
        semanticTable_.addIndexWert(id, wert);
    } else {
        semanticTable_.addWiederholungen(id);
    }

    const auto& indices = id.getIndices();
    std::size_t ebenen = indices.size();
    const bool mitZeile = feld != nullptr && !indices.empty();
    if (mitZeile) {
        maxZeile_ = std::max(maxZeile_, indices.back());
        ebenen = indices.size() - 1;
    }
    if (maxIndex_.size() < ebenen) {
        maxIndex_.resize(ebenen, 1);
    }
    for (std::size_t i = 0; i < ebenen; ++i) {
        maxIndex_[i] = std::max(maxIndex_[i], indices[i]);
    }

    maxUsb_ = std::max(maxUsb_, id.getUsb());
    if (!usesUsb_) {
        const int maxUsbDesFelds = feld != nullptr        ? feld->getMaxUsb()
                                   : container != nullptr ? container->getMaxUsb()
                                                          : metaDaten_->getMaxUsb(id.getName());
        usesUsb_ = maxUsbDesFelds != kKeineUsb;
    }

    if (!indices.empty()) {
        const MetaContainer* eigener = feld != nullptr ? feld->getContainer() : container;
        merkeVorkommen(pfad, eigener != nullptr ? eigener->getWurzel() : nullptr, id.getUsb(), indices.front());
    }
    occurrenceIndex_.add(id);
    const auto eintrag = werte_.try_emplace(std::move(id), std::move(rohwert), std::move(wert)).first;
    if (mitZeile) {
        zeilenQuellen_.push_back(&eintrag->first);
    }
}

void CheckRunState::merkeVorkommen(const std::string& pfad, const MetaContainer* wurzel, int usb, int wiederholung)
{
    // By the root container where the metadata give it, else by the entity's name.
    auto cache = vorkommenCache_.end();
    if (wurzel != nullptr) {
        cache = std::find_if(vorkommenCache_.begin(), vorkommenCache_.end(),
                             [&](const VorkommenCache& c) { return c.wurzel == wurzel; });
    }
    if (cache == vorkommenCache_.end()) {
        const std::string_view entity = entityNameView(pfad);
        cache = std::find_if(vorkommenCache_.begin(), vorkommenCache_.end(),
                             [&](const VorkommenCache& c) { return c.entity == entity; });
        if (cache != vorkommenCache_.end() && cache->wurzel == nullptr) {
            cache->wurzel = wurzel;
        }
    }
    if (cache == vorkommenCache_.end()) {
        std::string name(entityNameView(pfad));
        VorkommenProUsb* vorkommen = &vorkommen_[name];
        vorkommenCache_.push_back(
            VorkommenCache{wurzel, std::move(name), vorkommen, usb, &(*vorkommen)[usb], std::nullopt});
        cache = vorkommenCache_.end() - 1;
    } else if (cache->usb != usb) {
        cache->usb = usb;
        cache->wiederholungen = &(*cache->vorkommen)[usb];
        cache->wiederholung.reset();
    }
    if (cache->wiederholung != wiederholung) {
        cache->wiederholungen->insert(wiederholung);
        cache->wiederholung = wiederholung;
    }
}

const std::map<std::string, std::map<std::vector<int>, int>>& CheckRunState::getZeilenMaxima() const
{
    std::vector<int> schicht;
    for (; zeilenVerarbeitet_ < zeilenQuellen_.size(); ++zeilenVerarbeitet_) {
        const RtInternalIdentifier& id = *zeilenQuellen_[zeilenVerarbeitet_];
        schicht.clear();
        containerLayerIndices(id, schicht);
        int& zeile = zeilenMaxima_[id.getName()][schicht];
        zeile = std::max(zeile, id.getIndices().back());
    }
    return zeilenMaxima_;
}

void CheckRunState::addFormalFehler(const IIdentifier* id)
{
    if (id != nullptr) {
        formalFehler_.insert(RtExternalIdentifier(id));
    }
}

void CheckRunState::addUnbekanntesFeld(const IIdentifier* id)
{
    if (id != nullptr) {
        unbekannteFelder_.emplace(id->getName(), RtExternalIdentifier(id));
    }
}

void CheckRunState::markiereContainer(const RtInternalIdentifier& id, const std::string& pfad)
{
    auto container = containerOf(id, pfad);
    while (container && fehlerhafteContainer_.insert(*container).second) {
        const std::string containerPfad = container->getName();
        container = containerOf(*container, containerPfad);
    }
}

void CheckRunState::uebernehmeFormalFehler()
{
    for (const RtExternalIdentifier& fehler : formalFehler_) {
        const std::string& name = metaDaten_->getEindeutigenNamen(fehler.getName());
        const auto& indices = fehler.getIndices();
        RtInternalIdentifier id(name, std::vector<int>(indices.begin(), indices.end()), fehler.getUsb());
        id.setUsb(usbNumbering_.toInternal(id));
        fehlerhafteFelder_.insert(id);
        const MetaFeld* feld = eindeutigesFeld(name);
        markiereContainer(id, metaPfad(name, feld));
        if (feld != nullptr ? feld->isIndexFeld() : metaDaten_->istIndexFeld(name)) {
            semanticTable_.markiereFehlerhaft(id);
        }
    }
}

void CheckRunState::ergaenzeIndexStandardwerte()
{
    for (const RtInternalIdentifier& id : semanticTable_.fehlendeIndexFelder()) {
        IFormatDefinition* format = metaDaten_->getFormatDefinition(id.getName());
        if (format == nullptr) {
            continue;
        }
        const std::string wert = boost::any_cast<std::string>(*format->getParameter(keys::SValue));
        const std::string rohwert =
            format->convert(wert, *darstellung_, true, modus_ != nullptr ? modus_->defdatenSteuernummer : nullptr);
        addWert(id, rohwert, wert);
    }
}

RtInternalIdentifier CheckRunState::resolve(const RtInternalIdentifier& id) const
{
    const SemanticIndexSpec& semantisch = id.getSemanticIndex();
    if (semantisch.isNone()) {
        return id;
    }
    const auto position = positionOffen(id.getIndices());
    if (position == id.getIndices().size()) {
        return id;
    }
    const std::string gruppe = containerPathAtLevel(metaDaten_->getPfadName(id.getName()), static_cast<int>(position));
    const std::vector<int> eltern(id.getIndices().begin(), id.getIndices().begin() + static_cast<std::ptrdiff_t>(position));
    std::string text;
    if (semantisch.isIdentifier() && semantisch.getIdentifier() != nullptr) {
        text = getWert(*semantisch.getIdentifier());
    } else if (semantisch.isText()) {
        text = semantisch.getText();
    }
    RtInternalIdentifier aufgeloest = id;
    id.withIndex(aufgeloest, static_cast<int>(position), semanticTable_.resolve(gruppe, eltern, text));
    return aufgeloest;
}

bool CheckRunState::hasWert(const RtInternalIdentifier& id) const
{
    if (id.getSemanticIndex().isNone()) {
        return werte_.count(id) != 0;
    }
    return werte_.count(resolve(id)) != 0;
}

const std::string& CheckRunState::getRohwert(const RtInternalIdentifier& id) const
{
    const auto it = id.getSemanticIndex().isNone() ? werte_.find(id) : werte_.find(resolve(id));
    return it == werte_.end() ? leererText() : it->second.first;
}

const std::string& CheckRunState::getWert(const RtInternalIdentifier& id) const
{
    const auto it = id.getSemanticIndex().isNone() ? werte_.find(id) : werte_.find(resolve(id));
    if (it == werte_.end()) {
        return leererText();
    }
    if (id.getAttribute().empty()) {
        return it->second.second;
    }
    const auto* format = dynamic_cast<const FormatDefinitionString*>(metaDaten_->getFormatDefinition(id.getName()));
    std::string attribut = format != nullptr ? format->getEnumerationAttribut(it->second.second, id.getAttribute())
                                             : std::string();
    auto& gespeichert = attributWerte_[std::make_pair(it->first, id.getAttribute())];
    gespeichert = std::move(attribut);
    return gespeichert;
}

void CheckRunState::aktualisiereMarkenFilter() const
{
    feldMarken_ = 0;
    containerMarken_ = 0;
    for (const RtInternalIdentifier& id : fehlerhafteFelder_) {
        feldMarken_ |= markenBit(id);
    }
    for (const RtInternalIdentifier& id : fehlerhafteContainer_) {
        containerMarken_ |= markenBit(id);
    }
    markenStand_ = fehlerhafteFelder_.size() + fehlerhafteContainer_.size();
}

bool CheckRunState::isMarkiert(const RtInternalIdentifier& id, bool withContainers) const
{
    if (markenStand_ != fehlerhafteFelder_.size() + fehlerhafteContainer_.size()) {
        aktualisiereMarkenFilter();
    }
    const std::uint64_t bit = markenBit(id);
    if ((feldMarken_ & bit) != 0 && fehlerhafteFelder_.count(id) != 0) {
        return true;
    }
    return withContainers && (containerMarken_ & bit) != 0 && fehlerhafteContainer_.count(id) != 0;
}

bool CheckRunState::isVerwendbar(const RtInternalIdentifier& id, bool withContainers) const
{
    const SemanticIndexSpec& semantisch = id.getSemanticIndex();
    if (semantisch.isNone()) {
        return !isMarkiert(id, withContainers);
    }
    if (semantisch.isIdentifier() && semantisch.getIdentifier() != nullptr &&
        isMarkiert(*semantisch.getIdentifier(), withContainers)) {
        return false;
    }
    const auto& indices = id.getIndices();
    const auto position = positionOffen(indices);
    bool indexFeldFehlerhaft = false;
    if (position < indices.size()) {
        const std::string gruppe =
            containerPathAtLevel(metaDaten_->getPfadName(id.getName()), static_cast<int>(position));
        const auto& indexFelder = metaDaten_->getIndexFelder(gruppe);
        if (!indexFelder.empty()) {
            std::vector<int> feldIndices = slice(indices, 0, static_cast<unsigned>(position + 2));
            feldIndices.back() = 1;
            const RtInternalIdentifier indexFeld(
                boost::any_cast<const std::string&>(indexFelder.front()->getWert(keys::UniqueName)), feldIndices,
                kKeineUsb);
            if (isMarkiert(indexFeld, withContainers)) {
                return false;
            }
            indexFeldFehlerhaft = semanticTable_.isFehlerhaft(indexFeld);
        }
    }
    const RtInternalIdentifier aufgeloest = resolve(id);
    const auto& aufgeloesteIndices = aufgeloest.getIndices();
    const bool nichtGefunden = std::find(aufgeloesteIndices.begin(), aufgeloesteIndices.end(),
                                         kIndexSemantischNichtGefunden) != aufgeloesteIndices.end();
    if (nichtGefunden && indexFeldFehlerhaft) {
        return false;
    }
    return !isMarkiert(aufgeloest, withContainers);
}

RtExternalIdentifier CheckRunState::toExternalIdentifier(const RtInternalIdentifier& id) const
{
    RtExternalIdentifier out(std::string(), std::vector<long>(), kKeineUsb);
    toExternalIdentifier(id, out);
    return out;
}

void CheckRunState::toExternalIdentifier(const RtInternalIdentifier& id, RtExternalIdentifier& out) const
{
    // Every finding asks for this; most occurrences have no semantic index and need no
    // resolved copy.
    const auto extern_ = [this, &id, &out](const RtInternalIdentifier& aufgeloest) {
        out.setze(metaDaten_->getPfadName(id.getName()), aufgeloest.getIndices(), usbNumbering_.toExternal(aufgeloest));
    };
    if (id.getSemanticIndex().isNone()) {
        extern_(id);
    } else {
        extern_(resolve(id));
    }
}

void CheckRunState::getFormalFehlerIdentifiers(std::set<const IIdentifier*>& out) const
{
    for (const RtExternalIdentifier& fehler : formalFehler_) {
        out.insert(&fehler);
    }
}

int CheckRunState::getMaxIndex(unsigned level) const { return level < maxIndex_.size() ? maxIndex_[level] : 1; }

int CheckRunState::getMaxIndexOderUsb(int level) const
{
    return level == 0 ? maxUsb_ : getMaxIndex(static_cast<unsigned>(level - 1));
}

int CheckRunState::getMaxUsb() const
{
    if (!usesUsb_) {
        return 0;
    }
    if (!metaDaten_->getUsbIndexFeldNamen().empty()) {
        return usbNumbering_.getAnzahl();
    }
    return maxUsb_;
}

const CheckRunState::VorkommenProUsb* CheckRunState::getVorkommen(const std::string& entityName) const
{
    const auto it = vorkommen_.find(entityName);
    return it == vorkommen_.end() ? nullptr : &it->second;
}

bool CheckRunState::hasVorkommen(const std::string& entityName) const
{
    const VorkommenProUsb* vorkommen = getVorkommen(entityName);
    return vorkommen != nullptr && !vorkommen->empty();
}

int CheckRunState::countVorkommen(const std::string& entityName, int usb) const
{
    const VorkommenProUsb* vorkommen = getVorkommen(entityName);
    if (vorkommen == nullptr) {
        return 0;
    }
    const auto it = vorkommen->find(usb);
    return it == vorkommen->end() ? 0 : static_cast<int>(it->second.size());
}

int CheckRunState::getHoechsteUsb(const std::vector<std::string>& entityNamen) const
{
    int hoechste = 0;
    for (const auto& name : entityNamen) {
        const VorkommenProUsb* vorkommen = getVorkommen(name);
        if (vorkommen != nullptr && !vorkommen->empty()) {
            hoechste = std::max(hoechste, vorkommen->rbegin()->first);
        }
    }
    return hoechste;
}

int CheckRunState::resolveGroupIndex(const std::string& groupName, const std::string& indexWert) const
{
    return semanticTable_.resolve("/" + groupName, std::vector<int>(), indexWert);
}

} // namespace korvelrules_51_0
