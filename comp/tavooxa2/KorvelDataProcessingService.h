#pragma once

#include "comp/tavooxa2/BasePluginService.h"
#include "comp/tavooxa2/DataProcessingInfo.h"
#include "platform/tavoapi/IServices.h"

namespace tavo::oxa2 {

// The form-independent base of a data-processing service: the host context
// and the processing information of the form.
class KorvelDataProcessingService : public BasePluginService<plugin2::iface::IKorvelDataProcessingService> {
public:
    // Takes ownership of the host context.
    KorvelDataProcessingService(const ProcessingInfoList& processingInfo, plugin2::iface::IHostContext* hostContext);
    ~KorvelDataProcessingService() override;

    virtual DataProcessingInfo& getDataProcessingInfo();
    virtual const DataProcessingInfo& getDataProcessingInfo() const;

private:
    DataProcessingInfo dataProcessingInfo_;
};

}  // namespace tavo::oxa2
