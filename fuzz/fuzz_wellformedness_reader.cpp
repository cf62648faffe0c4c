// Arbitrary bytes parsed by the lean well-formedness reader and by the full SAX2 reader set up
// alike. Property: both report the same events, positions, offsets, errors and XML declaration.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "support/SaxEventRecording.h"

Q71_FUZZ_INITIALISE_XERCES()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string xml(reinterpret_cast<const char*>(data), size);
    std::string fullDeclaration;
    std::string leanDeclaration;
    const std::vector<std::string> full = q71support::parseFull(xml, fullDeclaration);
    const std::vector<std::string> lean = q71support::parseLean(xml, leanDeclaration);
    Q71_FUZZ_CHECK(full == lean && fullDeclaration == leanDeclaration);
    return 0;
}
