#pragma once

// The plain exports of the plug-in, looked up by the host by name. The factory
// exports of the schema-resolver and select-list services join them as those
// services are built.

#include <list>

#include "platform/tavoapi/IHostContext.h"
#include "platform/tavoapi/IPluginHost.h"
#include "platform/tavoapi/IServices.h"
#include "plugin/PluginExport.h"

extern "C" {

// Reports the versions and registers the services. False only without a
// registration object.
Q71_PLUGIN_EXPORT bool tavo_plugin2_initialize(tavo::plugin2::iface::IPluginHost* host);

// Appends the plug-in type 2 to the host's list.
Q71_PLUGIN_EXPORT void tavo_plugin_get_types(std::list<int>& types);

// A new processing-information service owned by the host; it owns the context.
// Null when the service cannot be made (the context is then deleted).
Q71_PLUGIN_EXPORT tavo::plugin2::iface::IProcessingInfoService*
tavo_plugin_get_processinginformation_service_ust_q71(tavo::plugin2::iface::IHostContext* context);

// A new data-processing service owned by the host; it owns the context.
// Null when the service cannot be made (the context is then deleted).
Q71_PLUGIN_EXPORT tavo::plugin2::iface::IKorvelDataProcessingService*
tavo_plugin_get_dataprocessing_service_ust_q71(tavo::plugin2::iface::IHostContext* context);

// A new schema-resolver service owned by the host; it owns the context. Null
// when the service cannot be made (the context is then deleted).
Q71_PLUGIN_EXPORT tavo::plugin2::iface::ISchemaResolverService*
tavo_plugin_get_schema_resolver_service_ust_q71(tavo::plugin2::iface::IHostContext* context);

// A new select-list service over the shared validator's metadata, owned by
// the host; it owns the context. Null when the service cannot be made (the
// context is then deleted).
Q71_PLUGIN_EXPORT tavo::plugin2::iface::ISelectListService*
tavo_plugin_get_selectlistservice_ust_q71(tavo::plugin2::iface::IHostContext* context);

}  // extern "C"
