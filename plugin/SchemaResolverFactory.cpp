/*
 * Defines the form's schema name and label, and builds a resolver service from whatever the caller
 * passes; the factory does not fill in the two constants itself.
 */
#include "plugin/SchemaResolverFactory.h"

#include "comp/tavooxa2/SchemaResolverService.h"

namespace tavo::plugin {

const char* const kMainSchemaName = "korvel11_Q71_2023_extern.xsd";
const char* const kSchemaLabel = "USt (10.0-41.2-1)";

std::unique_ptr<oxa2::BaseResolverService> makeResolverService(plugin2::iface::IHostContext* hostContext,
                                                                const char* mainSchemaName,
                                                                const char* secondSchemaName, const char* label)
{
    // make_unique needs the complete type, which the factory's header only forward-declares.
    return std::make_unique<oxa2::BaseResolverService>(hostContext, mainSchemaName, secondSchemaName, label);
}

}  // namespace tavo::plugin
