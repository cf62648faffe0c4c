// Key functions of the host interfaces: their type information and virtual
// tables live in this library only.
#include "platform/tavoapi/IHostLogger.h"

namespace tavo::plugin2::iface {

IHostLogger::~IHostLogger() = default;
IHostLogFilter::~IHostLogFilter() = default;

}  // namespace tavo::plugin2::iface
