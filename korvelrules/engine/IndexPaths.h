#pragma once
// Index-vector and path helpers shared by the iteration, the run state and the
// reporting of findings.

#include <optional>
#include <string>
#include <vector>

#include "korvelrules/engine/RtInternalIdentifier.h"

namespace korvelrules_51_0 {

// The elements [from, min(to, size)) padded with 0 to to - from elements; empty when from
// is the size or equals to. Throws std::invalid_argument when from > size or to < from.
std::vector<int> slice(const std::vector<int>& i_source, unsigned i_from, unsigned i_to);

// The prefix of an absolute path that ends before its (level + 2)-th '/': level 0 gives
// the first component; a level beyond the path's depth gives the whole path.
std::string containerPathAtLevel(const std::string& pfad, int level);

// The text before the last '/'; empty for "/X" and for a text without '/'.
std::string parentPath(const std::string& pfad);

// The number of '/' minus 1.
int pathDepth(const std::string& pfad);

// The container occurrence enclosing id, whose field or container has the path pfad:
// the parent path with id's USB number and id's indices without the last one (a single
// index is kept). Empty at the top, where the parent path is empty.
std::optional<RtInternalIdentifier> containerOf(const RtInternalIdentifier& id, const std::string& pfad);

} // namespace korvelrules_51_0
