/*
 * Remembers for each repetition those it was directly paired with; after (a, b) and (b, c) the set
 * of a does not hold c.
 */
#include "korvelrules/runtime/RepetitionNotUniqueErrorCache.h"

namespace korvelrules_51_0 {

RepetitionNotUniqueErrorCache::RepetitionNotUniqueErrorCache() = default;

RepetitionNotUniqueErrorCache::~RepetitionNotUniqueErrorCache() = default;

void RepetitionNotUniqueErrorCache::registriere(const std::vector<int>& a, const std::vector<int>& b)
{
    for (const auto* schluessel : {&a, &b}) {
        auto& menge = paare_[*schluessel];
        menge.insert(a);
        menge.insert(b);
    }
}

} // namespace korvelrules_51_0
