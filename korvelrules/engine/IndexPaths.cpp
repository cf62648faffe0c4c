/*
 * Cuts index vectors and '/'-separated paths so that an occurrence can be related to the
 * containers around it. containerOf builds on parentPath, and containerPathAtLevel counts levels
 * as pathDepth does, so a path's own depth gives the whole path back.
 */
#include "korvelrules/engine/IndexPaths.h"

#include <algorithm>
#include <stdexcept>

namespace korvelrules_51_0 {

std::vector<int> slice(const std::vector<int>& i_source, unsigned i_from, unsigned i_to) {
    if (i_from > i_source.size() || i_to < i_from)
        throw std::invalid_argument("Value for params i_from (" + std::to_string(i_from) + "), i_to (" +
                                    std::to_string(i_to) + ") and the size of input vector i_source (" +
                                    std::to_string(i_source.size()) + ") are incompatible.");
    // Padding needs at least one real element: {3,1} from 1 to 4 gives {1,0,0}, but from 2 to 4
    // gives an empty vector, not zeros.
    if (i_from == i_source.size() || i_from == i_to)
        return {};
    std::vector<int> teil(i_source.begin() + i_from,
                          i_source.begin() + std::min<std::size_t>(i_to, i_source.size()));
    teil.resize(i_to - i_from, 0);
    return teil;
}

std::string containerPathAtLevel(const std::string& pfad, int level) {
    const long gesucht = static_cast<long>(level) + 2;
    // Without this exit no '/' count could ever match and the whole path would be returned.
    if (gesucht <= 0)
        return {};
    long gezaehlt = 0;
    for (std::size_t i = 0; i < pfad.size(); ++i) {
        if (pfad[i] == '/' && ++gezaehlt == gesucht)
            return pfad.substr(0, i);
    }
    return pfad;
}

std::string parentPath(const std::string& pfad) {
    const auto letzter = pfad.rfind('/');
    if (letzter == std::string::npos)
        return {};
    return pfad.substr(0, letzter);
}

int pathDepth(const std::string& pfad) { return static_cast<int>(std::count(pfad.begin(), pfad.end(), '/')) - 1; }

std::optional<RtInternalIdentifier> containerOf(const RtInternalIdentifier& id, const std::string& pfad) {
    std::string eltern = parentPath(pfad);
    if (eltern.empty())
        return std::nullopt;
    // Path and indices shorten together: "/A/B/C" with {1,2,3} becomes "/A/B" with {1,2}.
    std::vector<int> indices = id.getIndices();
    if (indices.size() > 1)
        indices.pop_back();
    return RtInternalIdentifier(std::move(eltern), std::move(indices), id.getUsb());
}

} // namespace korvelrules_51_0
