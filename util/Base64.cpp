#include "util/Base64.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace tavo::util {

namespace {

constexpr std::uint8_t kPad = 64;
constexpr std::uint8_t kNone = 255;
constexpr char kSizeError[] = "Invalid source, size is not a multiple of 4";
constexpr char kCharacterError[] = "Invalid source, character outside the Base64 alphabet or misplaced padding";

constexpr std::array<std::uint8_t, 256> makeDecodeTable()
{
    std::array<std::uint8_t, 256> table{};
    for (auto& v : table) {
        v = kNone;
    }
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::uint8_t i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = i;
    }
    table['='] = kPad;
    return table;
}

// Indexed by the unsigned byte, so bytes from 0x80 on are simply not in the alphabet.
constexpr std::array<std::uint8_t, 256> kDecode = makeDecodeTable();

std::uint8_t valueOf(char c)
{
    return kDecode[static_cast<unsigned char>(c)];
}

/// The text without CR and LF.
std::string withoutLineBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\r' && c != '\n') {
            out += c;
        }
    }
    return out;
}

/// Decodes a group of four into bytes; returns how many it carries, 0 when the group is not valid
/// (a character outside the alphabet, '=' in the first two places, data after '=', or '=' in a group
/// that is not the last).
std::size_t decodeGroup(const char* g, bool last, unsigned char bytes[3])
{
    std::uint8_t v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = valueOf(g[i]);
        if (v[i] == kNone) {
            return 0;
        }
    }
    if (v[0] == kPad || v[1] == kPad || (v[2] == kPad && v[3] != kPad)) {
        return 0;
    }
    const std::size_t count = v[3] != kPad ? 3 : (v[2] != kPad ? 2 : 1);
    if (count != 3 && !last) {
        return 0;
    }
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        bits = (bits << 6) | (v[i] == kPad ? 0u : v[i]);
    }
    bytes[0] = static_cast<unsigned char>(bits >> 16);
    bytes[1] = static_cast<unsigned char>(bits >> 8);
    bytes[2] = static_cast<unsigned char>(bits);
    return count;
}

/// Decodes clean text (no line breaks) group by group through sink; false at the first bad group.
template <typename Sink>
bool decodeGroups(const std::string& clean, Sink sink)
{
    if (clean.size() % 4 != 0) {
        throw std::runtime_error(kSizeError);
    }
    for (std::size_t i = 0; i < clean.size(); i += 4) {
        unsigned char bytes[3];
        const std::size_t count = decodeGroup(clean.data() + i, i + 4 == clean.size(), bytes);
        if (count == 0) {
            return false;
        }
        sink(bytes, count);
    }
    return true;
}

} // namespace

bool decodeBase64Into(const char* data, std::size_t length, std::string& out)
{
    if (data == nullptr) {
        return true;
    }
    std::string decoded;
    const bool ok = decodeGroups(withoutLineBreaks(std::string_view(data, length)),
                                 [&decoded](const unsigned char* bytes, std::size_t count) {
                                     decoded.append(reinterpret_cast<const char*>(bytes), count);
                                 });
    if (ok) {
        out += decoded;
    }
    return ok;
}

std::string decodeBase64(const std::string& text)
{
    std::string out;
    if (!decodeBase64Into(text.data(), text.size(), out)) {
        throw std::runtime_error(kCharacterError);
    }
    return out;
}

std::size_t decodeBase64Buffer(unsigned char* out, const char* source, std::size_t length)
{
    if (out == nullptr || source == nullptr) {
        throw std::runtime_error("Invalid parameter");
    }
    std::size_t written = 0;
    const bool ok = decodeGroups(withoutLineBreaks(std::string_view(source, length)),
                                 [&](const unsigned char* bytes, std::size_t count) {
                                     for (std::size_t i = 0; i < count; ++i) {
                                         out[written++] = bytes[i];
                                     }
                                 });
    if (!ok) {
        throw std::runtime_error(kCharacterError);
    }
    return written;
}

std::size_t decodedSizeBase64(std::size_t length)
{
    if (length % 4 != 0) {
        throw std::runtime_error(kSizeError);
    }
    return (length + 3) / 4 * 3;
}

} // namespace tavo::util
