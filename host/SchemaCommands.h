#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tavo::host {

// The tavo-host subcommands over the schema-resolver and select-list
// services. Each takes the plug-in library and the positional arguments of
// its command line and answers an exit code of the tavo-host command; a
// wrong number of arguments throws std::invalid_argument.
extern const char* const kSchemaHelp;
extern const char* const kSelectlistHelp;

int runSchemaCommand(const std::string& plugin, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err);
int runSelectlistCommand(const std::string& plugin, const std::vector<std::string>& args, std::ostream& out,
                         std::ostream& err);

}  // namespace tavo::host
