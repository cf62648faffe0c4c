#pragma once

#include <map>
#include <string>

#include "comp/tavooxa2/BasePluginService.h"
#include "comp/tavooxa2/ProcessingInfo.h"
#include "platform/tavoapi/IServices.h"

namespace tavo::oxa2 {

// Answers the host's lookups in the processing information.
class ProcessingInfoService final : public BasePluginService<plugin2::iface::IProcessingInfoService> {
public:
    // Takes ownership of the host context.
    explicit ProcessingInfoService(plugin2::iface::IHostContext* hostContext);
    ~ProcessingInfoService() override;

    bool getValue(const std::string& key, std::string& value) const override;
    // The first value given for a key stays.
    void setValue(const std::string& key, const std::string& value) override;

private:
    std::map<std::string, std::string> values_;
};

// Gives every pair of the list to the service's setValue, in list order, and
// returns the service (null stays null).
plugin2::iface::IProcessingInfoService* fillProcessingInfoService(plugin2::iface::IProcessingInfoService* service,
                                                                  const ProcessingInfoList& list);

}  // namespace tavo::oxa2
