// The host's validation of a delivery against the plug-in's schemas, over hostile bytes: the
// schemas are loaded once, every input ends in findings or in none, never in a crash or a
// schema read from anywhere else, and validating the same bytes again gives the same findings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "host/SchemaValidator.h"
#include "support/FormSchemas.h"

Q71_FUZZ_INITIALISE_XERCES()

namespace {

tavo::host::SchemaValidator& validator()
{
    static tavo::host::SchemaValidator instance(tavo::testing::formSchemaResolver());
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
