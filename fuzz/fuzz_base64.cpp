// Base64 decoding over hostile bytes: the three decoders agree, and the buffer decoder never writes
// beyond the size it announces.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "util/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tavo::util;
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool decoded = false;
    std::string viaText;
    try {
        viaText = decodeBase64(text);
        decoded = true;
    } catch (const std::runtime_error&) {
    }
    // The preset "x" shows that decodeBase64Into appends: success must keep it in front of the
    // decoded text, and a false result must leave it alone.
    std::string viaInto = "x";
    try {
        const bool ok = decodeBase64Into(text.data(), text.size(), viaInto);
        // A broken check aborts the process instead of throwing, so the catch below cannot swallow
        // it.
        Q71_FUZZ_CHECK(ok || viaInto == "x");
        if (decoded) {
            Q71_FUZZ_CHECK(ok && viaInto == "x" + viaText);
        }
    } catch (const std::runtime_error&) {
        // Throwing is allowed only for input that decodeBase64 has refused too.
        Q71_FUZZ_CHECK(!decoded);
    }
    try {
        const std::size_t capacity = decodedSizeBase64(text.size());
        // The extra byte keeps the vector non-empty at capacity 0, so data() points to real
        // storage.
        std::vector<unsigned char> buffer(capacity + 1);
        const std::size_t written = decodeBase64Buffer(buffer.data(), text.data(), text.size());
        Q71_FUZZ_CHECK(written <= capacity);
        if (decoded) {
            Q71_FUZZ_CHECK(std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(written)) ==
                           viaText);
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
