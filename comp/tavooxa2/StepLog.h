#pragma once

#include <string>

namespace tavo::oxa2 {

// One line through the host logger; nothing when the host has none.
void logStep(int level, const std::string& text);

// The text in double quotes, its control characters escaped, for log lines
// that quote outside input.
std::string quoted(const std::string& text);

}  // namespace tavo::oxa2
