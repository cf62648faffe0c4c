/*
 * Turns a command line into a call of one subcommand and its outcome into an exit code.
 * runTavoHost sets up logging, picks the command and has the options parsed, except for 'process',
 * which gets the raw arguments. The info and procinfo commands live here and work on a plug-in
 * that registerPlugin has loaded and initialised, while the schema and select-list commands are
 * passed on with their arguments. Errors travel as exceptions to the handlers at the end, where
 * UsageError is told apart from other failures.
 */
#include "host/TavoHostCommand.h"

#include <list>
#include <memory>
#include <optional>
#include <stdexcept>

#include "host/HostContext.h"
#include "host/HostLogger.h"
#include "host/PluginHost.h"
#include "host/PluginLibrary.h"
#include "host/ProcessCommand.h"
#include "host/SchemaCommands.h"
#include "platform/tavoapi/IPluginHost.h"
#include "platform/tavoapi/IServices.h"

namespace tavo::host {

namespace iface = plugin2::iface;

namespace {

using InitializeFunc = bool (*)(iface::IPluginHost*);
using GetTypesFunc = void (*)(std::list<int>&);
using ProcessingInfoFactory = iface::IProcessingInfoService* (*)(iface::IHostContext*);

constexpr const char* kInitializeExport = "tavo_plugin2_initialize";
constexpr const char* kGetTypesExport = "tavo_plugin_get_types";

// The processing-information keys this host asks plug-ins for, in the order
// it shows them.
constexpr const char* kProcessingInfoKeys[] = {
    "isBetaVersion",
    "verfahren",
    "datenArt",
    "allowNonAuthenticatedTransmission",
    "allowAuthenticatedTransmission",
    "allowPrinting",
    "allowFirstPagePrinting",
    "transformNutzdaten",
    "allowTransportSchluessel",
    "validateXmlFull",
    "allowMultipleData",
    "validReceiver",
};

constexpr const char* kMainHelp =
    "usage: tavo-host COMMAND [OPTIONS]\n"
    "\n"
    "Loads a tax-declaration plug-in with dlopen and drives it as a host would.\n"
    "\n"
    "commands:\n"
    "  info       versions, plug-in types and service registrations\n"
    "  procinfo   values of the processing-information service\n"
    "  process    reads, processes and writes back a delivery\n"
    "  schema     the schemas of the schema-resolver service\n"
    "  selectlist the select-list XML of the select-list service\n"
    "\n"
    "Run 'tavo-host COMMAND --help' for the options of a command.\n"
    "Exit codes: 0 success, 2 failure, 64 usage error ('process' adds 1).\n";

constexpr const char* kInfoHelp =
    "usage: tavo-host info [--plugin PATH]\n"
    "\n"
    "Registers the plug-in and prints its three version texts, its plug-in types\n"
    "and every service registration in order (kind, export name, plug-in name,\n"
    "information map).\n"
    "\n"
    "options:\n"
    "  --plugin PATH   the plug-in library (default: the one built with this host)\n"
    "  -h, --help      this text\n";

constexpr const char* kProcinfoHelp =
    "usage: tavo-host procinfo [--plugin PATH] [KEY]\n"
    "\n"
    "Registers the plug-in, creates its processing-information service through the\n"
    "export of the kind-4 registration and prints the value of KEY, or every\n"
    "key=value pair the service knows when KEY is left out. A key the service does\n"
    "not know is a failure.\n"
    "\n"
    "options:\n"
    "  --plugin PATH   the plug-in library (default: the one built with this host)\n"
    "  -h, --help      this text\n";

// Marks a mistake in the command line, which ends in kExitUsage. It is also a std::exception, so
// it must be caught before that type.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    bool help = false;
    std::string plugin;
    std::vector<std::string> positional;
};

// The last --plugin wins over earlier ones and over the default. Parsing goes on after --help, so
// 'info --help --bad' is still a usage error.
CommandLine parseOptions(const std::vector<std::string>& args, const std::string& command,
                         const std::string& defaultPlugin)
{
    CommandLine line;
    line.plugin = defaultPlugin;
    // Index 0 is the command name itself.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-h" || arg == "--help") {
            line.help = true;
        } else if (arg == "--plugin") {
            if (i + 1 >= args.size()) {
                throw UsageError("option --plugin of '" + command + "' needs a path");
            }
            // Takes the next argument whatever it looks like: in '--plugin --help' the path is
            // '--help'.
            line.plugin = args[++i];
        } else if (arg.rfind("--plugin=", 0) == 0) {
            line.plugin = arg.substr(std::string("--plugin=").size());
        } else if (!arg.empty() && arg[0] == '-') {
            // An argument starting with a dash can never be positional, not even a single '-'. An
            // empty argument fails this test and is kept as positional.
            throw UsageError("unknown option '" + arg + "' of '" + command + "'");
        } else {
            line.positional.push_back(arg);
        }
    }
    // Help needs no plug-in, so a missing path is accepted with it. An explicit '--plugin=' also
    // leaves the path empty and ends here.
    if (line.plugin.empty() && !line.help) {
        throw UsageError("no plug-in given; use --plugin PATH");
    }
    return line;
}

// A loaded plug-in after its registration.
struct RegisteredPlugin {
    // Declared first and so destroyed last: the host with its registrations goes while the library
    // is still held.
    std::unique_ptr<PluginLibrary> library;
    PluginHost host;
    std::list<int> types;
};

std::unique_ptr<RegisteredPlugin> registerPlugin(const std::string& path)
{
    // Kept on the heap because the plug-in is given the address of host, which must not change
    // when the result is returned.
    auto plugin = std::make_unique<RegisteredPlugin>();
    plugin->library = std::make_unique<PluginLibrary>(path);
    // Both exports are looked up before either is called, so the plug-in's initialisation runs
    // only once the two lookups are done.
    const auto initialize = plugin->library->require<InitializeFunc>(kInitializeExport);
    const auto getTypes = plugin->library->require<GetTypesFunc>(kGetTypesExport);
    if (!initialize(&plugin->host)) {
        throw std::runtime_error(std::string(kInitializeExport) + " of " + path + " answered false");
    }
    getTypes(plugin->types);
    return plugin;
}

void printInfo(const RegisteredPlugin& plugin, std::ostream& out)
{
    static const char* const kVersionLabels[] = {"product version", "file version", "utility version"};
    const auto& versions = plugin.host.versions();
    // Prints three lines however many versions were registered: with one entry, the file and
    // utility labels are followed by nothing.
    for (std::size_t i = 0; i < 3; ++i) {
        out << kVersionLabels[i] << ": " << (i < versions.size() ? versions[i] : std::string()) << '\n';
    }
    out << "plug-in types:";
    for (int type : plugin.types) {
        out << ' ' << type;
    }
    out << '\n';
    int number = 0;
    for (const Registration& r : plugin.host.registrations()) {
        out << "registration " << ++number << ": kind " << r.kind << ", export " << r.factoryExportName
            << ", plug-in " << r.pluginName << '\n';
        for (const auto& [key, value] : r.info) {
            out << "  " << key << " = " << value << '\n';
        }
    }
}

int runInfo(const CommandLine& line, std::ostream& out)
{
    // Checked before the plug-in is loaded, as in runProcinfo.
    if (!line.positional.empty()) {
        throw UsageError("'info' takes no argument, got '" + line.positional.front() + "'");
    }
    const auto plugin = registerPlugin(line.plugin);
    printInfo(*plugin, out);
    return kExitOk;
}

int runProcinfo(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    if (line.positional.size() > 1) {
        throw UsageError("'procinfo' takes at most one KEY, got '" + line.positional[1] + "' too");
    }
    const auto plugin = registerPlugin(line.plugin);
    const Registration* registration = plugin->host.findRegistration(iface::kServiceProcessingInfo);
    if (registration == nullptr) {
        throw std::runtime_error("the plug-in registers no processing-information service (kind 4)");
    }
    const auto factory = plugin->library->require<ProcessingInfoFactory>(registration->factoryExportName);
    // Declared after plugin and therefore destroyed first, while the library that made the service
    // is still held.
    std::unique_ptr<iface::IProcessingInfoService> service(factory(new HostContext("procinfo")));
    if (!service) {
        throw std::runtime_error(registration->factoryExportName + " created no service");
    }
    if (line.positional.empty()) {
        // Asks for the keys of the table one by one, so a key outside it shows up only when named
        // on the command line. Keys the service does not know are skipped without failing the
        // command.
        for (const char* key : kProcessingInfoKeys) {
            // A fresh string for each key, so no text carries over from the one before.
            std::string value;
            if (service->getValue(key, value)) {
                out << key << '=' << value << '\n';
            }
        }
        return kExitOk;
    }
    const std::string& key = line.positional.front();
    std::string value;
    if (!service->getValue(key, value)) {
        err << "tavo-host: the processing information of the plug-in has no key '" << key << "'\n";
        return kExitFailure;
    }
    // A single key prints its bare value, without the 'key=' used in the full list.
    out << value << '\n';
    return kExitOk;
}

// Treats any command other than 'schema' as 'selectlist', so the caller must let only these two
// through, as runTavoHost does.
int runServiceCommand(const std::string& command, const CommandLine& line, std::ostream& out, std::ostream& err)
{
    const bool schema = command == "schema";
    if (line.help) {
        out << (schema ? kSchemaHelp : kSelectlistHelp);
        return kExitOk;
    }
    try {
        return schema ? runSchemaCommand(line.plugin, line.positional, out, err)
                      : runSelectlistCommand(line.plugin, line.positional, out, err);
    } catch (const std::invalid_argument& e) {
        // The subcommands report wrong arguments as std::invalid_argument; unconverted, it would
        // reach the general handler and answer kExitFailure instead of kExitUsage.
        throw UsageError(e.what());
    }
}

}  // namespace

int runTavoHost(const std::vector<std::string>& args, const std::string& defaultPlugin, std::ostream& out,
                std::ostream& err)
{
    // The plug-in's warnings and errors belong on the error stream.
    HostLogger logger(err, 3);
    // Declared after the logger it points to, so it ends first. It covers the whole command,
    // including loading the plug-in.
    ScopedLogging logging(&logger, nullptr);
    try {
        if (args.empty()) {
            throw UsageError("no command given");
        }
        const std::string& command = args.front();
        if (command == "-h" || command == "--help" || command == "help") {
            out << kMainHelp;
            return kExitOk;
        }
        if (command == "process") {
            try {
                // Gets the arguments from the command name on, without parseOptions, so the option
                // rules of the other commands do not apply to it.
                return runProcessCommand(args, defaultPlugin, logger, out, err);
            } catch (const std::invalid_argument& e) {
                throw UsageError(e.what());
            }
        }
        // Tested before the options are parsed, so a mistyped command is reported as such and not
        // as a missing plug-in or an unknown option.
        if (command != "info" && command != "procinfo" && command != "schema" && command != "selectlist") {
            throw UsageError("unknown command '" + command + "'");
        }
        const CommandLine line = parseOptions(args, command, defaultPlugin);
        if (command == "schema" || command == "selectlist") {
            return runServiceCommand(command, line, out, err);
        }
        // Answered before registerPlugin, so the help text appears without loading a library.
        if (line.help) {
            out << (command == "info" ? kInfoHelp : kProcinfoHelp);
            return kExitOk;
        }
        return command == "info" ? runInfo(line, out) : runProcinfo(line, out, err);
    } catch (const UsageError& e) {
        err << "tavo-host: " << e.what() << " (see 'tavo-host --help')\n";
        return kExitUsage;
    } catch (const std::exception& e) {
        // The remaining standard exceptions, such as a failed initialisation or a schema that
        // cannot be loaded, end here with the message alone and no pointer to the help.
        err << "tavo-host: " << e.what() << '\n';
        return kExitFailure;
    }
}

}  // namespace tavo::host
