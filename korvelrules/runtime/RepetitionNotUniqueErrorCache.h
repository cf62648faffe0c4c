#pragma once
// The pairs of repetitions found to carry the same values, so that a uniqueness rule
// reports each repetition once.

#include <map>
#include <unordered_set>
#include <vector>

#include "korvelrules/engine/RtInternalIdentifier.h"

namespace korvelrules_51_0 {

class RepetitionNotUniqueErrorCache {
public:
    RepetitionNotUniqueErrorCache();
    virtual ~RepetitionNotUniqueErrorCache();

    // a and b both go into the sets of a and of b.
    void registriere(const std::vector<int>& a, const std::vector<int>& b);
    // Whether a was registered, as either member of a pair.
    bool enthaelt(const std::vector<int>& a) const { return paare_.count(a) != 0; }

private:
    std::map<std::vector<int>, std::unordered_set<std::vector<int>, IndexVectorHash>> paare_;
};

} // namespace korvelrules_51_0
