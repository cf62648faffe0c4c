#pragma once

#include "platform/tavoapi/TavoApiExport.h"

namespace tavo::plugin2::iface {

// The host's context of one service: handed to every factory export, owned by
// the service created with it, and passed back to the host's creators
// (getFactoryFuncById) so that host objects know which plug-in asks.
class TAVOAPI_EXPORT IHostContext {
public:
    virtual ~IHostContext();
};

}  // namespace tavo::plugin2::iface
