/*
 * Records which layer-vector prefixes occur in a run and answers whether one exists, on request
 * with one position left open. add splits an occurrence into its prefixes and skips those shared
 * with the one before; contains looks a prefix up, after erweitere has stored the wildcard copies
 * for the open position. Short prefixes sit in a hash table with linear probing, longer ones in a
 * set. The wildcard copies of a position are made once, from what is stored at that moment, so the
 * occurrences have to be added before the first query with a level.
 */
#include "korvelrules/runtime/OccurrenceIndex.h"

#include <algorithm>

#include "korvelrules/engine/IndexConstants.h"

namespace korvelrules_51_0 {

namespace {

template <typename Werte>
std::size_t streue(const Werte& werte, std::size_t laenge)
{
    std::size_t h = laenge;
    for (std::size_t i = 0; i < laenge; ++i) {
        // The cast through unsigned keeps a negative index from being sign-extended over the upper
        // bits.
        h = (h ^ static_cast<std::size_t>(static_cast<unsigned>(werte[i]))) * 0x100000001B3ull;
        // The table takes its place from the low bits alone, so the upper ones are folded into
        // them.
        h ^= h >> 29;
    }
    return h;
}

} // namespace

std::size_t PrefixHash::operator()(const std::vector<int>& prefix) const
{
    return streue(prefix, prefix.size());
}

bool OccurrenceIndex::enthaeltKurz(const Kurz& prefix) const
{
    if (tabelle_.empty()) {
        return false;
    }
    const std::size_t maske = tabelle_.size() - 1;
    // The loop needs no bound: the table is at most half full, so a probe ends at a free place at
    // the latest.
    for (std::size_t i = streue(prefix.werte, prefix.laenge) & maske;; i = (i + 1) & maske) {
        const Kurz& platz = tabelle_[i];
        if (platz.laenge == 0) {
            return false;
        }
        if (platz.laenge == prefix.laenge && std::equal(platz.werte, platz.werte + platz.laenge, prefix.werte)) {
            return true;
        }
    }
}

void OccurrenceIndex::fuegeEin(const Kurz& prefix)
{
    // With 64 places the 33rd prefix doubles the table. The look-up first keeps a prefix that is
    // already in from causing the growth.
    if (2 * (belegt_ + 1) > tabelle_.size()) {
        if (enthaeltKurz(prefix)) {
            return;
        }
        std::vector<Kurz> alt(std::max<std::size_t>(64, 2 * tabelle_.size()));
        alt.swap(tabelle_);
        belegt_ = 0;
        for (const Kurz& platz : alt) {
            if (platz.laenge != 0) {
                fuegeEin(platz);
            }
        }
    }
    // One probe: it ends on the prefix itself or on the free place it goes to.
    const std::size_t maske = tabelle_.size() - 1;
    for (std::size_t i = streue(prefix.werte, prefix.laenge) & maske;; i = (i + 1) & maske) {
        Kurz& platz = tabelle_[i];
        if (platz.laenge == 0) {
            platz = prefix;
            ++belegt_;
            return;
        }
        if (platz.laenge == prefix.laenge && std::equal(platz.werte, platz.werte + platz.laenge, prefix.werte)) {
            return;
        }
    }
}

void OccurrenceIndex::fuegeEin(const std::vector<int>& prefix)
{
    if (prefix.size() > kKurz) {
        lang_.insert(prefix);
        return;
    }
    // The prefix must not be empty, as length 0 marks a free place.
    Kurz kurz;
    kurz.laenge = static_cast<std::uint32_t>(prefix.size());
    std::copy(prefix.begin(), prefix.end(), kurz.werte);
    fuegeEin(kurz);
}

void OccurrenceIndex::add(const RtInternalIdentifier& id)
{
    const auto& indices = id.getIndices();
    const std::size_t laenge = indices.size() + 1;
    // The run state's occurrences mostly come in key order, so neighbours share most of
    // their prefixes: those the previous occurrence shares with this one are in already.
    std::size_t bekannt = 0;
    // After {3, 1, 2} the vector {3, 1, 4} has two known prefixes, so only the full vector is
    // added.
    if (!letzte_.empty() && letzte_[0] == id.getUsb()) {
        bekannt = 1;
        while (bekannt < laenge && bekannt < letzte_.size() && letzte_[bekannt] == indices[bekannt - 1]) {
            ++bekannt;
        }
    }
    if (bekannt == laenge && letzte_.size() == laenge) {
        // The previous occurrence's layer vector again (fields of one group repetition).
        return;
    }
    letzte_.clear();
    letzte_.push_back(id.getUsb());
    letzte_.insert(letzte_.end(), indices.begin(), indices.end());
    Kurz kurz;
    for (std::size_t k = 0; k < std::min(laenge, kKurz); ++k) {
        kurz.werte[k] = letzte_[k];
        if (k >= bekannt) {
            kurz.laenge = static_cast<std::uint32_t>(k + 1);
            fuegeEin(kurz);
        }
    }
    for (std::size_t k = std::max(bekannt, kKurz); k < laenge; ++k) {
        lang_.emplace(letzte_.begin(), letzte_.begin() + static_cast<std::ptrdiff_t>(k) + 1);
    }
}

bool OccurrenceIndex::enthaelt(const std::vector<int>& prefix) const
{
    if (prefix.empty()) {
        return false;
    }
    if (prefix.size() > kKurz) {
        return lang_.count(prefix) != 0;
    }
    Kurz kurz;
    kurz.laenge = static_cast<std::uint32_t>(prefix.size());
    std::copy(prefix.begin(), prefix.end(), kurz.werte);
    return enthaeltKurz(kurz);
}

void OccurrenceIndex::erweitere(std::size_t position)
{
    if (!erweitert_.insert(position).second) {
        return;
    }
    // Every prefix reaching past the position once more with a wildcard there.
    std::vector<std::vector<int>> platzhalter;
    // The copies are gathered before any is inserted, because inserting could replace the table or
    // rehash the set during the walk. Copies made for earlier positions are taken along and then
    // hold two wildcards.
    for (const Kurz& platz : tabelle_) {
        if (platz.laenge > position) {
            platzhalter.emplace_back(platz.werte, platz.werte + platz.laenge);
            platzhalter.back()[position] = kIndexSemantischOffen;
        }
    }
    for (const auto& prefix : lang_) {
        if (prefix.size() > position) {
            platzhalter.push_back(prefix);
            platzhalter.back()[position] = kIndexSemantischOffen;
        }
    }
    for (const auto& prefix : platzhalter) {
        fuegeEin(prefix);
    }
}

bool OccurrenceIndex::contains(const std::vector<int>& prefix, int level)
{
    if (level < 0) {
        return enthaelt(prefix);
    }
    // Element 0 is the USB number, so level 0 means position 1: {2, 5, 7} is looked up as {2,
    // wildcard, 7}.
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
