#pragma once

#include "platform/tavoapi/IHostContext.h"

namespace tavo::oxa2 {

// Base of every service handed to the host: keeps the host context the
// factory received and owns it, so that the host's creators can be called
// with it for the whole life of the service.
template <typename HostInterface>
class BasePluginService : public HostInterface {
public:
    explicit BasePluginService(plugin2::iface::IHostContext* hostContext) : hostContext_(hostContext) {}

    ~BasePluginService() override
    {
        delete hostContext_;
        hostContext_ = nullptr;
    }

    BasePluginService(const BasePluginService&) = delete;
    BasePluginService& operator=(const BasePluginService&) = delete;

    plugin2::iface::IHostContext* getHostContext() override { return hostContext_; }
    const plugin2::iface::IHostContext* getHostContext() const override { return hostContext_; }

private:
    plugin2::iface::IHostContext* hostContext_;
};

}  // namespace tavo::oxa2
