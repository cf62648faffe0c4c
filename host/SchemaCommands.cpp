/*
 * Runs the two subcommands that print a plug-in's schemas and select lists. Each one checks its
 * arguments, loads and registers the plug-in through ServiceSource, has the service made by the
 * export named in its registration, and writes the answer to the output stream. Wrong arguments
 * and a missing service leave as exceptions for the caller to turn into exit codes, while a name
 * that is not resolved or a non-zero result code becomes a failure code here. The service has to
 * be destroyed before the ServiceSource that holds its library.
 */
#include "host/SchemaCommands.h"

#include <memory>
#include <stdexcept>

#include "host/HostContext.h"
#include "host/PluginHost.h"
#include "host/PluginLibrary.h"
#include "host/SchemaValidator.h"
#include "host/TavoHostCommand.h"
#include "platform/tavoapi/IPluginHost.h"
#include "platform/tavoapi/IServices.h"

namespace tavo::host {

namespace iface = plugin2::iface;

const char* const kSchemaHelp =
    "usage: tavo-host schema [--plugin PATH] [NAME]\n"
    "\n"
    "Registers the plug-in and creates its schema-resolver service through the\n"
    "export of the kind-7 registration. With NAME, prints that schema inflated;\n"
    "without, prints the main and second schema names and the label, then loads\n"
    "the main schema with everything it includes or imports and lists each\n"
    "location with its inflated size. A name the plug-in does not resolve is a\n"
    "failure.\n"
    "\n"
    "options:\n"
    "  --plugin PATH   the plug-in library (default: the one built with this host)\n"
    "  -h, --help      this text\n";

const char* const kSelectlistHelp =
    "usage: tavo-host selectlist [--plugin PATH] [FIELD]\n"
    "\n"
    "Registers the plug-in, creates its select-list service through the export of\n"
    "the kind-1 registration and prints the select-list XML of FIELD, or of every\n"
    "field when FIELD is left out. A non-zero result code is printed as\n"
    "'result CODE' and is a failure.\n"
    "\n"
    "options:\n"
    "  --plugin PATH   the plug-in library (default: the one built with this host)\n"
    "  -h, --help      this text\n";

namespace {

// The plug-in loaded and registered, for one service made through the
// export its registration names.
class ServiceSource {
public:
    explicit ServiceSource(const std::string& path) : library_(path)
    {
        using InitializeFunc = bool (*)(iface::IPluginHost*);
        // Registration fills host_, which create() searches later, so it has to succeed before any
        // service can be made.
        if (!library_.require<InitializeFunc>("tavo_plugin2_initialize")(&host_)) {
            throw std::runtime_error("tavo_plugin2_initialize of " + path + " answered false");
        }
    }

    // The export is looked up by name and cast to Factory, so nothing checks that Service fits
    // kind; the caller must pass a matching pair.
    template <typename Service>
    std::unique_ptr<Service> create(int kind, const char* what)
    {
        using Factory = Service* (*)(iface::IHostContext*);
        const Registration* registration = host_.findRegistration(kind);
        if (registration == nullptr) {
            throw std::runtime_error(std::string("the plug-in registers no ") + what + " service (kind " +
                                     std::to_string(kind) + ")");
        }
        const auto factory = library_.require<Factory>(registration->factoryExportName);
        std::unique_ptr<Service> service(factory(new HostContext(what)));
        if (!service) {
            throw std::runtime_error(registration->factoryExportName + " created no service");
        }
        return service;
    }

private:
    // Members are destroyed in reverse order, so host_ goes while the library is still held.
    PluginLibrary library_;
    PluginHost host_;
};

void printSchemaOverview(iface::ISchemaResolverService& resolver, std::ostream& out)
{
    std::string name;
    out << "main schema: " << (resolver.getMainSchemaName(name) ? name : "(none)") << '\n';
    // The string is reused, so it is emptied lest the main name show up as the second one.
    name.clear();
    out << "second schema: " << (resolver.getSecondSchemaName(name) ? name : "(none)") << '\n';
    out << "label: " << resolver.getLabel() << '\n';
    SchemaValidator schemas(resolver);
    // Throws when there is no main schema, so in that case the command prints the lines above and
    // then ends in an error.
    schemas.load();
    // The map is sorted by location, so the list does not show the order of loading. The second
    // schema appears only if the main one pulls it in.
    for (const auto& [location, text] : schemas.resolvedSchemas()) {
        out << "  " << location << " (" << text.size() << " bytes)\n";
    }
}

}  // namespace

int runSchemaCommand(const std::string& plugin, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err)
{
    // Checked before the plug-in is loaded, so a wrong command line runs none of its code.
    if (args.size() > 1) {
        throw std::invalid_argument("'schema' takes at most one NAME, got '" + args[1] + "' too");
    }
    ServiceSource source(plugin);
    // Declared after source and therefore destroyed before it, while the library with the
    // service's code is still held.
    const auto resolver = source.create<iface::ISchemaResolverService>(iface::kServiceSchemaResolver, "schema");
    if (args.empty()) {
        printSchemaOverview(*resolver, out);
        return kExitOk;
    }
    const unsigned char* daten = nullptr;
    unsigned int groesse = 0;
    unsigned int groesseGepackt = 0;
    if (!resolver->resolveSchema(args.front(), daten, groesse, groesseGepackt)) {
        err << "tavo-host: the plug-in resolves no schema '" << args.front() << "'\n";
        return kExitFailure;
    }
    // resolveSchema hands back the plain size before the packed one, but inflateZlib takes the
    // packed size first. Both are unsigned int, so the compiler would not notice a swap.
    out << inflateZlib(daten, groesseGepackt, groesse);
    return kExitOk;
}

int runSelectlistCommand(const std::string& plugin, const std::vector<std::string>& args, std::ostream& out,
                         std::ostream&)
{
    if (args.size() > 1) {
        throw std::invalid_argument("'selectlist' takes at most one FIELD, got '" + args[1] + "' too");
    }
    ServiceSource source(plugin);
    const auto service = source.create<iface::ISelectListService>(iface::kServiceSelectList, "select-list");
    std::string xml;
    const int rc = service->getSelectList(args.empty() ? std::string() : args.front(), xml);
    // The XML goes out before the code is looked at, so whatever the service delivered is shown
    // even on failure; a code of 7 then adds 'result 7'.
    out << xml;
    if (rc != 0) {
        out << "result " << rc << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace tavo::host
