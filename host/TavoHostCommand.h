#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tavo::host {

// Exit codes of the tavo-host command.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 2;
constexpr int kExitUsage = 64;

// Runs the tavo-host command with its arguments (without the program name):
// normal output goes to out, the one-line error message to err. defaultPlugin
// is the library loaded when no --plugin is given.
int runTavoHost(const std::vector<std::string>& args, const std::string& defaultPlugin, std::ostream& out,
                std::ostream& err);

}  // namespace tavo::host
