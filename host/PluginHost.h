#pragma once

#include <string>
#include <vector>

#include "platform/tavoapi/IPluginHost.h"

namespace tavo::host {

// One service registration as the plug-in made it.
struct Registration {
    int kind = 0;
    std::string factoryExportName;
    std::string pluginName;
    plugin2::iface::PluginInfo info;
};

// The host's registration object: records what the plug-in reports.
class PluginHost final : public plugin2::iface::IPluginHost {
public:
    PluginHost();
    ~PluginHost() override;

    int setVersions(const std::string& productVersion, const std::string& fileVersion,
                    const std::string& utilVersion) override;
    int registerService(int kind, const std::string& factoryExportName, const std::string& pluginName,
                        const plugin2::iface::PluginInfo& info) override;

    // Product, file and utility-library version, empty until reported.
    const std::vector<std::string>& versions() const;
    // Every registration in the order made.
    const std::vector<Registration>& registrations() const;
    // The first registration of a kind; null when there is none.
    const Registration* findRegistration(int kind) const;

private:
    std::vector<std::string> versions_;
    std::vector<Registration> registrations_;
};

}  // namespace tavo::host
