#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "host/TavoHostCommand.h"

namespace tavo::testing {

// What one run of the tavo-host command printed and answered.
struct CommandResult {
    int exitCode;
    std::string out;
    std::string err;
};

// tavo-host in this process, on the given plug-in.
inline CommandResult runTavoHostInProcess(const std::vector<std::string>& args, const std::string& plugin)
{
    std::ostringstream out;
    std::ostringstream err;
    const int rc = host::runTavoHost(args, plugin, out, err);
    return {rc, out.str(), err.str()};
}

}  // namespace tavo::testing
