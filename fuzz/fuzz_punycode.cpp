// Punycode and the e-mail address conversion over hostile bytes. A label that encodes decodes back
// to itself; the e-mail functions never throw.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "util/Punycode.h"
#include "util/PunycodeException.h"
#include "util/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tavo::util;
    using namespace tavo::util::utf8str;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        decodePunycode(text);
    } catch (const PunycodeException&) {
    }
    try {
        const std::string encoded = encodePunycode(text);
        Q71_FUZZ_CHECK(decodePunycode(encoded) == text);
    } catch (const PunycodeException&) {
        // Not valid UTF-8 of 16-bit code points, or an overflow.
    }
    try {
        decodeLabel(text);
        encodeLabel(text);
    } catch (const PunycodeException&) {
    }
    std::string output;
    if (encodeEmailAddress(text, output)) {
        for (const char c : output.substr(output.rfind('@') == std::string::npos ? 0 : output.rfind('@'))) {
            Q71_FUZZ_CHECK(static_cast<unsigned char>(c) < 0x80);
        }
        // Labels that were ASCII stay as they are, so only an address without ACE labels of its
        // own must decode again.
        std::string back;
        if (text.find(kAcePrefix) == std::string::npos) {
            Q71_FUZZ_CHECK(decodeEmailAddress(output, back));
        }
    }
    decodeEmailAddress(text, output);
    return 0;
}
