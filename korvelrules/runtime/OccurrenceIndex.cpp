#include "korvelrules/runtime/OccurrenceIndex.h"

#include "korvelrules/engine/IndexConstants.h"

namespace korvelrules_51_0 {

void OccurrenceIndex::add(const RtInternalIdentifier& id)
{
    const std::size_t laenge = id.getIndices().size() + 1;
    if (ebenen_.size() < laenge) {
        ebenen_.resize(laenge);
    }
    // Most prefixes are known already: look before inserting, so that only new ones allocate.
    std::vector<int> prefix;
    prefix.reserve(laenge);
    prefix.push_back(id.getUsb());
    for (std::size_t k = 0;; ++k) {
        auto& ebene = ebenen_[k];
        if (ebene.find(prefix) == ebene.end()) {
            ebene.insert(prefix);
        }
        if (k == id.getIndices().size()) {
            return;
        }
        prefix.push_back(id.getIndices()[k]);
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
