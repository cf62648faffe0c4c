#pragma once

#include "comp/tavooxa2/SchemaResolverService.h"

namespace tavo::testing {

// The form's schema resolver as the plug-in's export makes it, without a host
// context: for the host-side validation in tests, benchmarks and fuzz targets.
inline const oxa2::BaseResolverService& formSchemaResolver()
{
    static oxa2::BaseResolverService resolver(nullptr, "korvel11_Q71_2023_extern.xsd", nullptr, nullptr);
    static const bool registered = [] {
        oxa2::registerEmbeddedSchemas(resolver);
        return true;
    }();
    (void)registered;
    return resolver;
}

}  // namespace tavo::testing
