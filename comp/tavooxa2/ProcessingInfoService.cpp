/*
 * Keeps the processing information as key and value strings and answers lookups from them. A list
 * is loaded pair by pair through the service interface, and lookups find what was loaded before.
 */
#include "comp/tavooxa2/ProcessingInfoService.h"

namespace tavo::oxa2 {

ProcessingInfoService::ProcessingInfoService(plugin2::iface::IHostContext* hostContext)
    : BasePluginService(hostContext)
{
}

ProcessingInfoService::~ProcessingInfoService() = default;

bool ProcessingInfoService::getValue(const std::string& key, std::string& value) const
{
    const auto it = values_.find(key);
    if (it == values_.end()) {
        // On a miss the caller's string keeps its old content.
        return false;
    }
    value = it->second;
    return true;
}

void ProcessingInfoService::setValue(const std::string& key, const std::string& value)
{
    // emplace does not overwrite, so for a repeated key the earlier pair in the list wins.
    values_.emplace(key, value);
}

plugin2::iface::IProcessingInfoService* fillProcessingInfoService(plugin2::iface::IProcessingInfoService* service,
                                                                  const ProcessingInfoList& list)
{
    if (service == nullptr) {
        return service;
    }
    for (const auto& [key, value] : list) {
        service->setValue(key, value);
    }
    return service;
}

}  // namespace tavo::oxa2
