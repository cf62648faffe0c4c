/*
 * Builds changed copies of texts: padding, filtering, replacing, URL escaping and masking. Filters
 * decode one code point at a time through keepCodePoints, while replacing and removing compare
 * bytes. Escaping and masking also work on bytes and share the hexadecimal helpers. Inputs stay
 * untouched except in removeAnyOfInPlace.
 */
#include "util/TextRewrite.h"

#include "util/Utf8.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace tavo::util {

namespace {

constexpr char kUpperHex[] = "0123456789ABCDEF";

// The fill character is encoded once and then repeated, so it may take several bytes.
std::string fillText(std::size_t count, CodePoint fill)
{
    std::string one;
    writeCodePoint(one, fill);
    std::string out;
    out.reserve(one.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        out += one;
    }
    return out;
}

template <typename Keep>
std::string keepCodePoints(const std::string& text, Keep keep)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const CodePoint c = readCodePoint(pos, text);
        if (keep(c)) {
            // Copies the original bytes instead of encoding c again, so whatever is kept stays
            // exactly as it was. readCodePoint moves pos forward, which also drives the loop.
            out.append(text, start, pos - start);
        }
    }
    return out;
}

constexpr std::array<bool, 256> makeUrlReserved()
{
    std::array<bool, 256> table{};
    for (int b = 0; b < 256; ++b) {
        // Control bytes and all bytes of multi-byte UTF-8 characters are escaped, besides the
        // characters listed below.
        table[b] = b < 0x20 || b >= 0x80;
    }
    for (const char* p = "$&+,/:;=?@ #%"; *p != '\0'; ++p) {
        table[static_cast<unsigned char>(*p)] = true;
    }
    return table;
}

// Built at compile time, so first use from several threads needs no guard.
constexpr std::array<bool, 256> kUrlReserved = makeUrlReserved();

// Accepts both cases; -1 marks a character that is not a hexadecimal digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Fixed mask of the library's masked texts; it only keeps them from being read at a glance.
constexpr unsigned char kMask[] = {0x5A, 0xC3, 0x17, 0x9E, 0x61, 0x2B, 0xF4, 0x88, 0x3D, 0xB6, 0x72, 0x0F};
constexpr std::size_t kMaskLength = sizeof(kMask);

} // namespace

std::string joinAlternatives(const std::vector<std::string>& texts)
{
    if (texts.empty()) {
        return "{ leer! }";
    }
    std::string out = texts.front();
    for (std::size_t i = 1; i < texts.size(); ++i) {
        // The last text is joined with "oder", the others with a comma: "A, B oder C".
        out += i + 1 == texts.size() ? " oder " : ", ";
        out += texts[i];
    }
    return out;
}

std::string concatWithSeparator(const std::set<std::string>& texts, const std::string& separator)
{
    std::string out;
    for (const std::string& t : texts) {
        out += t;
        // The separator also follows the last text: "a" and "b" with ";" give "a;b;".
        out += separator;
    }
    return out;
}

// The width is measured with utf8Length, not in bytes. A text that is already wide enough comes
// back uncut.
std::string padLeft(const std::string& text, std::size_t width, CodePoint fill)
{
    const std::size_t length = utf8Length(text);
    return length >= width ? text : fillText(width - length, fill) + text;
}

std::string padRight(const std::string& text, std::size_t width, CodePoint fill)
{
    const std::size_t length = utf8Length(text);
    return length >= width ? text : text + fillText(width - length, fill);
}

std::string ensurePrefix(const std::string& text, const std::string& prefix)
{
    // compare stops at the end of a shorter text, which then counts as lacking the prefix.
    return text.compare(0, prefix.size(), prefix) == 0 ? text : prefix + text;
}

std::string ensureSuffix(const std::string& text, const std::string& suffix)
{
    // The size check must come first, otherwise the unsigned subtraction would wrap and compare
    // would throw.
    const bool has = text.size() >= suffix.size()
                     && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
    return has ? text : text + suffix;
}

std::string replaceAll(const std::string& text, const std::string& from, const std::string& to)
{
    // An empty search text would match at every position without moving forward, so the loop would
    // not end.
    if (from.empty()) {
        return text;
    }
    std::string out;
    std::size_t pos = 0;
    for (std::size_t hit = text.find(from); hit != std::string::npos; hit = text.find(from, pos)) {
        out.append(text, pos, hit - pos);
        out += to;
        // The search goes on behind the match and never looks at inserted text, so replacing "a"
        // by "aa" ends after one pass.
        pos = hit + from.size();
    }
    out.append(text, pos, std::string::npos);
    return out;
}

// Repeats until part no longer occurs, unlike replaceAll with an empty replacement. Removing "ab"
// from "aabb" first gives "ab" and then an empty text.
std::string removeAll(const std::string& text, const std::string& part)
{
    if (part.empty()) {
        return text;
    }
    std::string out = text;
    // The leftmost occurrence is removed each time; a new one can only arise across the joint, so the
    // search resumes just before it instead of at the start.
    std::size_t from = 0;
    for (std::size_t hit = out.find(part); hit != std::string::npos; hit = out.find(part, from)) {
        out.erase(hit, part.size());
        // A new match across the joint can begin at most part.size() - 1 bytes before it; the
        // condition keeps the unsigned subtraction from wrapping.
        from = hit >= part.size() - 1 ? hit - (part.size() - 1) : 0;
    }
    return out;
}

std::string removeChar(const std::string& text, CodePoint c)
{
    std::string bytes;
    writeCodePoint(bytes, c);
    // In valid UTF-8 the encoding of one character cannot match inside another, so a byte search
    // is enough.
    return removeAll(text, bytes);
}

void removeAnyOfInPlace(std::string& text, const std::string& set)
{
    std::vector<CodePoint> members;
    for (std::size_t pos = 0; pos < set.size();) {
        members.push_back(readCodePoint(pos, set));
    }
    text = keepCodePoints(text, [&members](CodePoint c) {
        for (CodePoint m : members) {
            // Invalid sequences are kept even if the set contains one, since they all share one
            // value and could not be told apart.
            if (m == c && c != kInvalidCodePoint) {
                return false;
            }
        }
        return true;
    });
}

std::string removeAnyOf(const std::string& text, const std::string& set)
{
    std::string copy = text;
    removeAnyOfInPlace(copy, set);
    return copy;
}

std::string extractDigits(const std::string& text)
{
    return keepCodePoints(text, [](CodePoint c) { return isAsciiDigit(c); });
}

std::string keepLettersAndDigits(const std::string& text)
{
    return keepCodePoints(text, [](CodePoint c) { return isAsciiLetterOrDigit(c); });
}

std::string keepGermanLettersAndDigits(const std::string& text)
{
    return keepCodePoints(text, [](CodePoint c) {
        switch (c) {
        // The umlauts in both cases and the sharp s, as code points.
        case 0xC4: case 0xD6: case 0xDC: case 0xDF: case 0xE4: case 0xF6: case 0xFC:
            return true;
        default:
            return isAsciiLetterOrDigit(c);
        }
    });
}

std::string formatText(std::size_t maxLength, const char* pattern, ...)
{
    if (pattern == nullptr || maxLength == 0) {
        return std::string();
    }
    // One byte more than maxLength, for the terminating zero.
    std::vector<char> buffer(maxLength + 1);
    va_list args;
    va_start(args, pattern);
    const int written = std::vsnprintf(buffer.data(), buffer.size(), pattern, args);
    va_end(args);
    // Covers a formatting error and an empty result alike.
    if (written <= 0) {
        return std::string();
    }
    // vsnprintf returns the length the full text would have had, which may exceed what was stored.
    std::string out(buffer.data(), std::min<std::size_t>(static_cast<std::size_t>(written), maxLength));
    if (static_cast<std::size_t>(written) > maxLength) {
        // Do not leave half a character at the cut: find the lead byte of the last sequence and
        // drop the sequence when its lead byte promises more bytes than the cut left.
        std::size_t lead = out.size();
        while (lead > 0 && out.size() - lead < 4 && (static_cast<unsigned char>(out[lead - 1]) & 0xC0) == 0x80) {
            --lead;
        }
        if (lead > 0) {
            const auto byte = static_cast<unsigned char>(out[lead - 1]);
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            // With maxLength 4, "abcä" is cut after the first of the two bytes of ä. That byte
            // promises 2 where 1 is left, so "abc" remains.
            if (lead - 1 + length > out.size()) {
                out.erase(lead - 1);
            }
        }
    }
    return out;
}

// Works byte by byte: a blank becomes "%20" and ä becomes "%C3%A4". The percent sign is escaped as
// well, so urlDecode restores the text exactly.
std::string urlEncode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (!kUrlReserved[b]) {
            out += ch;
            continue;
        }
        out += '%';
        out += kUpperHex[b >> 4];
        out += kUpperHex[b & 0x0F];
    }
    return out;
}

std::string urlDecode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            // A plus sign is also copied as it is, not turned into a blank.
            out += text[i];
            continue;
        }
        // A digit beyond the end counts as invalid, so a text ending in "%4" throws.
        const int high = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
        if (high < 0 || low < 0) {
            throw std::invalid_argument("urlDecode: nach '%' muessen zwei Hexadezimalziffern folgen");
        }
        out += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop itself steps over the percent sign.
        i += 2;
    }
    return out;
}

std::string maskText(const std::string& text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The mask repeats after kMaskLength bytes. XOR with the same mask byte restores the
        // original, so unmaskText must use the same positions.
        const auto b = static_cast<unsigned char>(static_cast<unsigned char>(text[i]) ^ kMask[i % kMaskLength]);
        out += kUpperHex[b >> 4];
        out += kUpperHex[b & 0x0F];
    }
    return out;
}

std::string unmaskText(const std::string& masked)
{
    // Two digits make one byte, so an odd length cannot be valid. Every failure returns an empty
    // text, which callers cannot tell from a masked empty text.
    if (masked.empty() || masked.size() % 2 != 0) {
        return std::string();
    }
    std::string out;
    out.reserve(masked.size() / 2);
    for (std::size_t i = 0; i < masked.size(); i += 2) {
        const int high = hexValue(masked[i]);
        const int low = hexValue(masked[i + 1]);
        if (high < 0 || low < 0) {
            return std::string();
        }
        // i counts digits, so i / 2 is the byte position that maskText used: digit 24 belongs to
        // byte 12 and starts the mask again.
        out += static_cast<char>((high * 16 + low) ^ kMask[(i / 2) % kMaskLength]);
    }
    return out;
}

} // namespace tavo::util
