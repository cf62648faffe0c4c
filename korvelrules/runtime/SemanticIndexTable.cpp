/*
 * Builds lookup tables that turn the value of a group's index field into the group's repetition
 * number. addIndexWert and addWiederholungen fill them; resolve answers lookups by value, and
 * fehlendeIndexFelder compares both tables to find repetitions without an index value. The tables
 * share one key: the group path, or the index field's path, and then the indices above the group.
 * Filling therefore has to be finished before resolve and fehlendeIndexFelder give complete
 * answers.
 */
#include "korvelrules/runtime/SemanticIndexTable.h"

#include <algorithm>

#include <boost/any.hpp>

#include "korvelrules/engine/EngineConstants.h"
#include "korvelrules/engine/IMetaDataValidierung.h"
#include "korvelrules/engine/IndexConstants.h"
#include "korvelrules/engine/IndexPaths.h"
#include "korvelrules/formats/FormatDefinitionZahl.h"
#include "korvelrules/runtime/IMetaFeld.h"

namespace korvelrules_51_0 {

namespace {

// The indices of the levels above the group of an index-field occurrence.
std::vector<int> elternSchluessel(const std::vector<int>& indices)
{
    // The last two entries, the group's repetition and the field's own index, drop off: (3, 2, 1)
    // gives (3). Without the size test the unsigned size() - 2 would wrap for shorter vectors.
    return indices.size() < 2 ? std::vector<int>() : slice(indices, 0, static_cast<unsigned>(indices.size() - 2));
}

} // namespace

// A null metaDaten leaves hatIndexFelder_ false, so addWiederholungen returns before using the
// pointer. The table only borrows the metadata, which must outlive it.
SemanticIndexTable::SemanticIndexTable(const IMetaDataValidierung* metaDaten)
    : metaDaten_(metaDaten), hatIndexFelder_(metaDaten != nullptr && metaDaten->hatIndexFelder())
{
}

// Brings equal numbers to one spelling, so that stored and looked-up texts match. With ',' as
// separator "-007,50" becomes "-7,5", "5,00" becomes "5" and "0,50" becomes ",5"; texts of fields
// without a number format stay as they are.
std::string SemanticIndexTable::normalise(const std::string& feldName, const std::string& wert) const
{
    if (wert.empty() || dynamic_cast<const FormatDefinitionZahl*>(metaDaten_->getFormatDefinition(feldName)) == nullptr) {
        return wert;
    }
    const bool negativ = wert[0] == '-';
    std::string text = negativ ? wert.substr(1) : wert;
    text.erase(0, text.find_first_not_of('0') == std::string::npos ? text.size() : text.find_first_not_of('0'));
    const char trenner = metaDaten_->getDezimaltrenner();
    // Trailing zeros are dropped only behind a decimal separator; otherwise "100" would shrink to
    // "1".
    if (text.find(trenner) != std::string::npos) {
        const auto letzte = text.find_last_not_of('0');
        text.erase(letzte == std::string::npos ? 0 : letzte + 1);
        if (!text.empty() && text.back() == trenner) {
            text.pop_back();
        }
    }
    // A value made up of zeros has lost all its digits by now and gets one back.
    if (text.empty()) {
        text = "0";
    }
    return negativ ? "-" + text : text;
}

void SemanticIndexTable::addIndexWert(const RtInternalIdentifier& id, const std::string& wert)
{
    const auto& indices = id.getIndices();
    if (indices.size() >= 2 && metaDaten_->istIndexFeld(id.getName())) {
        const int wiederholung = indices[indices.size() - 2];
        // If two repetitions under the same parent give the same value, the later call replaces
        // the earlier one. For indices (3, 2, 1) the entry under (3) is 2.
        werteIndex_[parentPath(metaDaten_->getPfadName(id.getName()))][elternSchluessel(indices)]
                   [normalise(id.getName(), wert)] = wiederholung;
    }
    // Runs for fields of every kind, so that a repetition becomes known even if its index field
    // has no value.
    addWiederholungen(id);
}

// Collects the index fields of the container and of the containers above it, once per path. An
// empty result is cached too, and the returned reference survives later insertions because
// std::map nodes stay in place.
const std::vector<std::string>& SemanticIndexTable::indexFeldPfade(const std::string& containerPfad)
{
    const auto it = indexFeldPfade_.find(containerPfad);
    if (it != indexFeldPfade_.end()) {
        return it->second;
    }
    std::vector<std::string> pfade;
    for (std::string pfad = containerPfad; !pfad.empty(); pfad = parentPath(pfad)) {
        if (!metaDaten_->istContainerDefiniert(pfad)) {
            continue;
        }
        for (const IMetaFeld* feld : metaDaten_->getIndexFelder(pfad)) {
            pfade.push_back(boost::any_cast<const std::string&>(feld->getWert(keys::PfadName)));
        }
    }
    return indexFeldPfade_.emplace(containerPfad, std::move(pfade)).first->second;
}

void SemanticIndexTable::addWiederholungen(const RtInternalIdentifier& id)
{
    if (!hatIndexFelder_) {
        return;
    }
    const std::string& name = id.getName();
    const std::string pfad = metaDaten_->istContainerDefiniert(name) ? name : parentPath(metaDaten_->getPfadName(name));
    const auto& indices = id.getIndices();
    for (const auto& indexFeld : indexFeldPfade(pfad)) {
        // The number of slashes gives the position of the group's repetition: a path with four
        // slashes yields 2, so the first two indices form the key and indices[2] is the
        // repetition.
        const int ebene = static_cast<int>(std::count(indexFeld.begin(), indexFeld.end(), '/')) - 2;
        // The id has no index at the level of this group, so it says nothing about its
        // repetitions.
        if (ebene < 0 || ebene >= static_cast<int>(indices.size())) {
            continue;
        }
        wiederholungen_[indexFeld][slice(indices, 0, static_cast<unsigned>(ebene))].insert(indices[ebene]);
    }
}

// The key leaves out the repetition, so one mark holds for all repetitions under the same parent:
// marking (3, 2, 1) also covers (3, 5, 1).
void SemanticIndexTable::markiereFehlerhaft(const RtInternalIdentifier& id)
{
    fehlerhafteIndexFelder_[id.getName()].insert(elternSchluessel(id.getIndices()));
}

bool SemanticIndexTable::isFehlerhaft(const RtInternalIdentifier& id) const
{
    const auto it = fehlerhafteIndexFelder_.find(id.getName());
    return it != fehlerhafteIndexFelder_.end() && it->second.count(elternSchluessel(id.getIndices())) != 0;
}

int SemanticIndexTable::resolve(const std::string& groupPath, const std::vector<int>& parent,
                                const std::string& text) const
{
    const auto gruppe = werteIndex_.find(groupPath);
    if (gruppe == werteIndex_.end()) {
        return kIndexSemantischNichtGefunden;
    }
    const auto eltern = gruppe->second.find(parent);
    if (eltern == gruppe->second.end()) {
        return kIndexSemantischNichtGefunden;
    }
    std::string schluessel = text;
    const auto& indexFelder = metaDaten_->getIndexFelder(groupPath);
    // The stored values were normalised by their own field's format. Only with a single index
    // field is it clear which format applies to text; otherwise text is looked up as given.
    if (indexFelder.size() == 1) {
        schluessel = normalise(boost::any_cast<const std::string&>(indexFelder.front()->getWert(keys::UniqueName)), text);
    }
    const auto wert = eltern->second.find(schluessel);
    return wert == eltern->second.end() ? kIndexSemantischNichtGefunden : wert->second;
}

std::set<RtInternalIdentifier> SemanticIndexTable::fehlendeIndexFelder() const
{
    std::set<RtInternalIdentifier> fehlend;
    for (const auto& [indexFeldPfad, proEltern] : wiederholungen_) {
        const std::string gruppe = parentPath(indexFeldPfad);
        const auto werte = werteIndex_.find(gruppe);
        for (const auto& [eltern, gruppenWiederholungen] : proEltern) {
            // One standard value cannot tell several repetitions apart, so only a parent with
            // exactly one repetition qualifies.
            if (gruppenWiederholungen.size() != 1) {
                continue;
            }
            if (werte != werteIndex_.end()) {
                const auto belegt = werte->second.find(eltern);
                if (belegt != werte->second.end() && !belegt->second.empty()) {
                    continue;
                }
            }
            const std::string& name = metaDaten_->getEindeutigenNamen(indexFeldPfad);
            const IFormatDefinition* format = metaDaten_->getFormatDefinition(name);
            // The pointer form of any_cast yields null instead of throwing when the parameter
            // holds another type.
            const auto* sValue = format != nullptr ? boost::any_cast<std::string>(format->getParameter(keys::SValue))
                                                   : nullptr;
            if (sValue == nullptr || sValue->empty() || metaDaten_->istExplizitPflicht(name)) {
                continue;
            }
            // Reverses elternSchluessel: parent (3) with repetition 2 gives the occurrence (3, 2,
            // 1).
            std::vector<int> indices = eltern;
            indices.push_back(*gruppenWiederholungen.begin());
            indices.push_back(1);
            fehlend.insert(RtInternalIdentifier(name, indices, kKeineUsb));
        }
    }
    return fehlend;
}

} // namespace korvelrules_51_0
