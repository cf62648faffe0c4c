#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tavo::plugin2::iface {

// The processing information of a plug-in: (key, value) pairs in their order.
using ProcessingInfoList = std::vector<std::pair<std::string, std::string>>;

}  // namespace tavo::plugin2::iface
