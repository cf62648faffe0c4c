/*
 * Keeps the service name moved in at construction and returns it by reference, without copying.
 */
#include "host/HostContext.h"

#include <utility>

namespace tavo::host {

HostContext::HostContext(std::string serviceName) : serviceName_(std::move(serviceName)) {}

HostContext::~HostContext() = default;

const std::string& HostContext::serviceName() const
{
    return serviceName_;
}

}  // namespace tavo::host
