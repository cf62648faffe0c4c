#include "korvelrules/runtime/OccurrenceIndex.h"

#include "korvelrules/engine/IndexConstants.h"

namespace korvelrules_51_0 {

std::size_t PrefixHash::operator()(const std::vector<int>& prefix) const
{
    std::size_t h = prefix.size();
    for (const int wert : prefix) {
        h = (h ^ static_cast<std::size_t>(static_cast<unsigned>(wert))) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    return h;
}

void OccurrenceIndex::add(const RtInternalIdentifier& id)
{
    const auto& indices = id.getIndices();
    const std::size_t laenge = indices.size() + 1;
    if (ebenen_.size() < laenge) {
        ebenen_.resize(laenge);
    }
    // The run state adds its occurrences in key order, so neighbours share most of their
    // prefixes: those the previous occurrence shares with this one are in already.
    std::size_t bekannt = 0;
    if (!letzte_.empty() && letzte_[0] == id.getUsb()) {
        bekannt = 1;
        while (bekannt < laenge && bekannt < letzte_.size() && letzte_[bekannt] == indices[bekannt - 1]) {
            ++bekannt;
        }
    }
    letzte_.clear();
    letzte_.push_back(id.getUsb());
    letzte_.insert(letzte_.end(), indices.begin(), indices.end());
    if (bekannt == laenge) {
        return;
    }
    // Inserting a copy looks first: only a new prefix allocates.
    prefix_.assign(letzte_.begin(), letzte_.begin() + static_cast<std::ptrdiff_t>(bekannt));
    for (std::size_t k = bekannt; k < laenge; ++k) {
        prefix_.push_back(letzte_[k]);
        ebenen_[k].insert(prefix_);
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
