// URL decoding over hostile bytes; every text survives encoding and decoding unchanged.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "util/TextRewrite.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tavo::util;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Only std::invalid_argument counts as a refusal of the text; another exception type would
    // escape and end the run.
    try {
        const std::string decoded = urlDecode(text);
        Q71_FUZZ_CHECK(decoded.size() <= text.size());
    } catch (const std::invalid_argument&) {
    }
    // These round trips stand outside the try block, so refusing the encoder's own output is a
    // failure, not a tolerated outcome.
    Q71_FUZZ_CHECK(urlDecode(urlEncode(text)) == text);
    Q71_FUZZ_CHECK(unmaskText(maskText(text)) == text);
    return 0;
}
