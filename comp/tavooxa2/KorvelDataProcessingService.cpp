/*
 * Holds one form's processing information as a member built at construction and hands it out by
 * reference, while the host context goes to the base class.
 */
#include "comp/tavooxa2/KorvelDataProcessingService.h"

namespace tavo::oxa2 {

KorvelDataProcessingService::KorvelDataProcessingService(const ProcessingInfoList& processingInfo,
                                                         plugin2::iface::IHostContext* hostContext)
    : BasePluginService(hostContext), dataProcessingInfo_(processingInfo)
{
}

KorvelDataProcessingService::~KorvelDataProcessingService() = default;

// Changes made through this reference reach later callers of both getters.
DataProcessingInfo& KorvelDataProcessingService::getDataProcessingInfo()
{
    return dataProcessingInfo_;
}

const DataProcessingInfo& KorvelDataProcessingService::getDataProcessingInfo() const
{
    return dataProcessingInfo_;
}

}  // namespace tavo::oxa2
