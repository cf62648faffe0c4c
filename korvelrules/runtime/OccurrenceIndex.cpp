#include "korvelrules/runtime/OccurrenceIndex.h"

#include "korvelrules/engine/IndexConstants.h"

namespace korvelrules_51_0 {

void OccurrenceIndex::add(const RtInternalIdentifier& id)
{
    const std::vector<int> schicht = id.toLayerIndices();
    if (ebenen_.size() < schicht.size()) {
        ebenen_.resize(schicht.size());
    }
    for (std::size_t laenge = 1; laenge <= schicht.size(); ++laenge) {
        ebenen_[laenge - 1].emplace(schicht.begin(), schicht.begin() + static_cast<std::ptrdiff_t>(laenge));
    }
}

bool OccurrenceIndex::enthaelt(const std::vector<int>& prefix) const
{
    return !prefix.empty() && prefix.size() <= ebenen_.size() && ebenen_[prefix.size() - 1].count(prefix) != 0;
}

void OccurrenceIndex::erweitere(std::size_t position)
{
    if (!erweitert_.insert(position).second) {
        return;
    }
    for (std::size_t k = position; k < ebenen_.size(); ++k) {
        std::vector<std::vector<int>> platzhalter;
        platzhalter.reserve(ebenen_[k].size());
        for (const auto& prefix : ebenen_[k]) {
            platzhalter.push_back(prefix);
            platzhalter.back()[position] = kIndexSemantischOffen;
        }
        ebenen_[k].insert(platzhalter.begin(), platzhalter.end());
    }
}

bool OccurrenceIndex::contains(const std::vector<int>& prefix, int level)
{
    if (level < 0) {
        return enthaelt(prefix);
    }
    const auto position = static_cast<std::size_t>(level) + 1;
    erweitere(position);
    if (position + 1 >= prefix.size()) {
        return enthaelt(prefix);
    }
    std::vector<int> muster = prefix;
    muster[position] = kIndexSemantischOffen;
    return enthaelt(muster);
}

} // namespace korvelrules_51_0
