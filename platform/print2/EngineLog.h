#pragma once

#include <string>

namespace tavo::print2 {

// One line to the host logger (factory id 8); nothing when the host offers
// none. Internal to the engine library.
void engineLog(int level, const std::string& text);

}  // namespace tavo::print2
