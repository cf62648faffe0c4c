#include "util/LogText.h"

#include <cstddef>

namespace tavo::util {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void appendAsciiEscape(std::string& out, unsigned char c)
{
    switch (c) {
    case '\r': out += "\\r"; return;
    case '\n': out += "\\n"; return;
    case '\t': out += "\\t"; return;
    default:
        out += "\\x";
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 0x0F];
    }
}

/// Length of a C1 control character (U+0080 to U+009F: a terminal reads U+009B as CSI, U+0085 is a
/// line break) or another Unicode line break (U+2028, U+2029) encoded at pos, 0 when there is none;
/// its escape ("\\u009b") goes to name.
std::size_t unicodeControlAt(const std::string& text, std::size_t pos, std::string& name)
{
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (pos + 1 < text.size() && byteAt(pos) == 0xC2 && byteAt(pos + 1) >= 0x80 && byteAt(pos + 1) <= 0x9F) {
        name = "\\u00";
        name += kHexDigits[byteAt(pos + 1) >> 4];
        name += kHexDigits[byteAt(pos + 1) & 0x0F];
        return 2;
    }
    if (pos + 2 < text.size() && byteAt(pos) == 0xE2 && byteAt(pos + 1) == 0x80
        && (byteAt(pos + 2) == 0xA8 || byteAt(pos + 2) == 0xA9)) {
        name = byteAt(pos + 2) == 0xA8 ? "\\u2028" : "\\u2029";
        return 3;
    }
    return 0;
}

} // namespace

std::string escapeControlChars(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    std::string name;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c < 0x20 || c == 0x7F) {
            appendAsciiEscape(out, c);
            ++pos;
            continue;
        }
        if (const std::size_t len = unicodeControlAt(text, pos, name); len != 0) {
            out += name;
            pos += len;
            continue;
        }
        out += text[pos];
        ++pos;
    }
    return out;
}

} // namespace tavo::util
