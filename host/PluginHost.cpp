/*
 * Keeps what a plug-in reports while it initializes: its version strings and one entry for each
 * service it registers. Lookups by kind read the same list, so registration has to come first.
 */
#include "host/PluginHost.h"

namespace tavo::host {

PluginHost::PluginHost() = default;

PluginHost::~PluginHost() = default;

int PluginHost::setVersions(const std::string& productVersion, const std::string& fileVersion,
                            const std::string& utilVersion)
{
    versions_ = {productVersion, fileVersion, utilVersion};
    return 0;
}

int PluginHost::registerService(int kind, const std::string& factoryExportName, const std::string& pluginName,
                                const plugin2::iface::PluginInfo& info)
{
    registrations_.push_back(Registration{kind, factoryExportName, pluginName, info});
    return 0;
}

const std::vector<std::string>& PluginHost::versions() const
{
    return versions_;
}

const std::vector<Registration>& PluginHost::registrations() const
{
    return registrations_;
}

// Several entries of one kind can coexist, and the earliest wins. The pointer refers into the
// vector, so a later registerService call can invalidate it.
const Registration* PluginHost::findRegistration(int kind) const
{
    for (const Registration& r : registrations_) {
        if (r.kind == kind) {
            return &r;
        }
    }
    return nullptr;
}

}  // namespace tavo::host
