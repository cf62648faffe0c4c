#pragma once

#include <string>

namespace tavo::print2 {

// One line to the host logger; nothing when the host offers none.
void printLog(int level, const std::string& text);

}  // namespace tavo::print2
