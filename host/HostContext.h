#pragma once

#include <string>

#include "platform/tavoapi/IHostContext.h"

namespace tavo::host {

// The context the host hands to a factory export; the service created with it
// owns it from then on.
class HostContext final : public plugin2::iface::IHostContext {
public:
    explicit HostContext(std::string serviceName = std::string());
    ~HostContext() override;

    const std::string& serviceName() const;

private:
    std::string serviceName_;
};

}  // namespace tavo::host
