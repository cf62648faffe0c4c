// The host's validation of a delivery against the plug-in's schemas, over hostile bytes: the
// schemas are loaded once, every input ends in findings or in none, never in a crash or a
// schema read from anywhere else, and validating the same bytes again gives the same findings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "comp/tavooxa2/EmbeddedSchemas.h"
#include "comp/tavooxa2/SchemaResolverService.h"
#include "host/SchemaValidator.h"

Q71_FUZZ_INITIALISE_XERCES()

namespace {

const tavo::oxa2::BaseResolverService& resolver()
{
    static tavo::oxa2::BaseResolverService instance(nullptr, "korvel11_Q71_2023_extern.xsd", nullptr, nullptr);
    static const bool registered = [] {
        using namespace tavo::oxa2;
        instance.registerSchemas(kSchemaDaten, kSchemaNamen, kSchemaGroessenGepackt, kSchemaGroessen);
        return true;
    }();
    (void)registered;
    return instance;
}

tavo::host::SchemaValidator& validator()
{
    static tavo::host::SchemaValidator instance(resolver());
    return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string xml(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> first = validator().validate(xml);
    const std::vector<std::string> second = validator().validate(xml);
    Q71_FUZZ_CHECK(first == second);
    return 0;
}
