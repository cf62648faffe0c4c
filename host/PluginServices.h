#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "host/HostContext.h"
#include "host/PluginHost.h"
#include "host/PluginLibrary.h"

namespace tavo::host {

// A plug-in library loaded and registered; makes services through the
// factory export its registration of a kind names.
class PluginServices {
public:
    // Throws std::runtime_error when the library cannot be loaded or refuses
    // the registration.
    explicit PluginServices(const std::string& path);

    const PluginHost& host() const { return host_; }

    // A new service with a new host context; throws std::runtime_error when
    // the plug-in registers no such kind or its factory makes nothing.
    template <typename Service>
    std::unique_ptr<Service> create(int kind, const std::string& what)
    {
        using Factory = Service* (*)(plugin2::iface::IHostContext*);
        const auto factory = library_.require<Factory>(factoryExportName(kind, what));
        std::unique_ptr<Service> service(factory(new HostContext(what)));
        if (!service) {
            throw std::runtime_error(factoryExportName(kind, what) + " created no service");
        }
        return service;
    }

private:
    const std::string& factoryExportName(int kind, const std::string& what) const;

    PluginLibrary library_;
    PluginHost host_;
};

}  // namespace tavo::host
