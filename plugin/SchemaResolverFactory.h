#pragma once

#include <memory>

#include "platform/tavoapi/IHostContext.h"

namespace tavo::oxa2 {
class BaseResolverService;
}

namespace tavo::plugin {

// The form's main schema (there is no second one) and the label the host
// shows for the schemas.
extern const char* const kMainSchemaName;
extern const char* const kSchemaLabel;

// A new resolver service on the host context, which it owns from then on,
// with the names and label given and no schemas yet.
std::unique_ptr<oxa2::BaseResolverService> makeResolverService(plugin2::iface::IHostContext* hostContext,
                                                                const char* mainSchemaName,
                                                                const char* secondSchemaName, const char* label);

}  // namespace tavo::plugin
