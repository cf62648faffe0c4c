#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host/HostLogger.h"

namespace tavo::host {

extern const char* const kProcessHelp;

// The key under which the plug-in asks the host for its test date.
extern const char* const kTestDatumEinstellung;

// tavo-host process: args start with the command name. Usage errors throw
// std::invalid_argument; the exit code follows the process result (0 for 0
// and 610001003, 1 for 610001002, 2 otherwise).
int runProcessCommand(const std::vector<std::string>& args, const std::string& defaultPlugin, HostLogger& logger,
                      std::ostream& out, std::ostream& err);

// The text as a JSON string literal.
std::string jsonString(const std::string& text);

// The text for one line of the plain output: tickets, paths and messages come from the delivery, so line
// breaks, tabs and other control characters are shown as \n, \r, \t and \xNN instead of breaking the line.
std::string textLine(const std::string& text);

}  // namespace tavo::host
