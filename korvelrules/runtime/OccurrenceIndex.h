#pragma once
// Every layer-vector prefix (USB number, then the first indices) of every occurrence of
// a run, so that an iteration can skip repetitions the declaration does not have.

#include <cstdint>
#include <set>
#include <unordered_set>
#include <vector>

#include "korvelrules/engine/RtInternalIdentifier.h"

namespace korvelrules_51_0 {

// A multiplicative hash of a prefix, a few instructions per index (the identifiers' hash of
// index vectors goes byte by byte). Not noexcept, so that the sets keep each node's hash.
struct PrefixHash {
    std::size_t operator()(const std::vector<int>& prefix) const;
};

class OccurrenceIndex {
public:
    // Adds the prefixes of length 1 to the number of indices + 1.
    void add(const RtInternalIdentifier& id);
    // level < 0: the prefix itself exists. Otherwise position level + 1 is a wildcard
    // (unless it is the prefix's last element): some occurrence agrees with the prefix
    // everywhere else. The wildcard entries of a position are built on its first query.
    bool contains(const std::vector<int>& prefix, int level);

private:
    // Prefixes of up to kKurz values (the form's deepest occurrences have seven) live in
    // one open-addressing table of fixed records, without an allocation per prefix; longer
    // ones in a set of vectors.
    static constexpr std::size_t kKurz = 8;
    struct Kurz {
        std::uint32_t laenge = 0; // 0: the place is free
        int werte[kKurz] = {};
    };

    bool enthaelt(const std::vector<int>& prefix) const;
    bool enthaeltKurz(const Kurz& prefix) const;
    void fuegeEin(const Kurz& prefix);
    void fuegeEin(const std::vector<int>& prefix);
    void erweitere(std::size_t position);

    std::vector<Kurz> tabelle_; // size a power of two, at most half full
    std::size_t belegt_ = 0;
    std::unordered_set<std::vector<int>, PrefixHash> lang_;
    std::set<std::size_t> erweitert_;
    // The layer vector of the occurrence added last.
    std::vector<int> letzte_;
};

} // namespace korvelrules_51_0
