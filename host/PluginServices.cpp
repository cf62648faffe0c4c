/*
 * Loads a plug-in, lets it register its services with the host object, and turns a service kind
 * into the export name of its factory.
 */
#include "host/PluginServices.h"

#include "platform/tavoapi/IPluginHost.h"

namespace tavo::host {

PluginServices::PluginServices(const std::string& path) : library_(path)
{
    using InitializeFunc = bool (*)(plugin2::iface::IPluginHost*);
    // The registrations arrive in host_ during this call, so factoryExportName can find nothing
    // before it has run.
    if (!library_.require<InitializeFunc>("tavo_plugin2_initialize")(&host_)) {
        throw std::runtime_error("tavo_plugin2_initialize of " + path + " answered false");
    }
}

const std::string& PluginServices::factoryExportName(int kind, const std::string& what) const
{
    const Registration* registration = host_.findRegistration(kind);
    if (registration == nullptr) {
        throw std::runtime_error("the plug-in registers no " + what + " service (kind " + std::to_string(kind) + ")");
    }
    return registration->factoryExportName;
}

}  // namespace tavo::host
