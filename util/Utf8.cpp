/*
 * Decodes, encodes and validates UTF-8, maps letter case and checks texts against the character
 * table. validSequenceAt is the strict test under readCodePoint, utf8Length and isValidUtf8; it
 * accepts up to three bytes, so decoded values end at U+FFFF. A failed read in mid-text still
 * advances one byte, which keeps the loops moving. nextCodePointOffset and lastCodePointStart
 * judge by lead bits alone and may disagree with it on damaged text. toLower and toUpper hand
 * their rules to mapCase.
 */
#include "util/Utf8.h"

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <ostream>

namespace tavo::util {

namespace {

constexpr CodePoint kCombiningCircumflex = 0x0302;
constexpr CodePoint kCombiningCaron = 0x030C;
// Unicode has no single capital for this letter; its upper case is J followed by the combining
// caron, which toLower and toUpper convert both ways.
constexpr CodePoint kSmallJWithCaron = 0x01F0;
constexpr CodePoint kHighestPermitted = 0x20AC;
constexpr int kCategoryUpper = 6;
constexpr int kCategoryLower = 7;

unsigned char byteAt(const std::string& text, std::size_t pos)
{
    return static_cast<unsigned char>(text[pos]);
}

/// Lowest and highest permitted second byte after a lead byte: the narrowed ranges after E0 and ED
/// keep out overlong three-byte forms and surrogates.
void continuationRange(unsigned char lead, unsigned char& low, unsigned char& high)
{
    // Without these limits E0 80 80 would pass as a second spelling of U+0000, and ED A0 80 as the
    // surrogate U+D800.
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
}

/// Number of continuation bytes the lead announces; -1 for a byte that cannot start a sequence
/// (continuation bytes, the overlong leads C0 and C1, and four-byte and longer leads).
int continuationCount(unsigned char lead)
{
    if (lead < 0x80) {
        return 0;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 1;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 2;
    }
    return -1;
}

/// Validates the sequence at pos. On success returns its length; otherwise 0 with badPos the offset of
/// the offending byte (the text's last byte when the sequence is cut off).
std::size_t validSequenceAt(const std::string& text, std::size_t pos, std::size_t& badPos)
{
    const unsigned char lead = byteAt(text, pos);
    const int count = continuationCount(lead);
    if (count < 0) {
        badPos = pos;
        return 0;
    }
    unsigned char low = 0;
    unsigned char high = 0;
    continuationRange(lead, low, high);
    for (int i = 1; i <= count; ++i) {
        if (pos + i >= text.size()) {
            badPos = text.size() - 1;
            return 0;
        }
        const unsigned char b = byteAt(text, pos + i);
        if (b < low || b > high) {
            badPos = pos + i;
            return 0;
        }
        // The narrowed range holds for the second byte only.
        low = 0x80;
        high = 0xBF;
    }
    return static_cast<std::size_t>(count) + 1;
}

bool isLetterForCircumflex(CodePoint base)
{
    static constexpr char kBases[] = "DdLlMmNn";
    // The bound comes before the cast because a larger value would lose its high bits: U+0144
    // would turn into 44 hex, the letter D. The 8 leaves out the array's terminating zero.
    return base < 0x80 && base != 0 && std::find(kBases, kBases + 8, static_cast<char>(base)) != kBases + 8;
}

template <typename Map>
std::string mapCase(const std::string& text, Map map)
{
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const CodePoint c = readCodePoint(pos, text);
        // kInvalidCodePoint is also the value of the validly encoded EF BF BF, so step length and
        // bytes decide. An undecodable byte is copied unchanged and never reaches map.
        if (c == kInvalidCodePoint && (pos - start != 3 || text.compare(start, 3, "\xEF\xBF\xBF") != 0)) {
            out.append(text, start, pos - start);
            continue;
        }
        map(out, c);
    }
    return out;
}

} // namespace

CodePoint readCodePoint(std::size_t& pos, const std::string& text)
{
    if (pos >= text.size()) {
        pos = npos;
        return kInvalidCodePoint;
    }
    std::size_t badPos = 0;
    const std::size_t len = validSequenceAt(text, pos, badPos);
    if (len == 0) {
        ++pos;
        return kInvalidCodePoint;
    }
    const unsigned char lead = byteAt(text, pos);
    // The masks strip the length marks from the lead. For E2 82 AC the value grows from 2 to 82
    // and then to 20AC, all hexadecimal.
    unsigned value = len == 1 ? lead : (len == 2 ? (lead & 0x1Fu) : (lead & 0x0Fu));
    for (std::size_t i = 1; i < len; ++i) {
        value = (value << 6) | (byteAt(text, pos + i) & 0x3Fu);
    }
    pos += len;
    return static_cast<CodePoint>(value);
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void writeCodePoint(std::string& out, CodePoint c)
{
    appendUtf8(out, c);
}

std::string asciiLower(std::string text)
{
    for (char& c : text) {
        c = asciiLower(c);
    }
    return text;
}

void writeCodePoint(std::ostream& out, CodePoint c)
{
    std::string bytes;
    writeCodePoint(bytes, c);
    out << bytes;
}

// Looks at the lead alone, and a four-byte lead counts as one byte. The result can exceed
// text.size() when the last sequence is cut off, so clamp it before using it as an offset.
std::size_t nextCodePointOffset(std::size_t pos, const std::string& text)
{
    if (pos >= text.size()) {
        return npos;
    }
    const unsigned char b = byteAt(text, pos);
    if ((b & 0xE0) == 0xC0) {
        return pos + 2;
    }
    if ((b & 0xF0) == 0xE0) {
        return pos + 3;
    }
    return pos + 1;
}

// Looks back at most three bytes for a matching lead and otherwise falls back to a single byte.
// For "a€" with end = 4 the byte at 1 is E2, so 1 is returned.
std::size_t lastCodePointStart(std::size_t end, const std::string& text)
{
    if (end == 0 || text.empty()) {
        return npos;
    }
    if (end == npos || end > text.size()) {
        end = text.size();
    }
    // end == 1 stops here because the next test reads two bytes back; the test for 2 further down
    // guards the third byte in the same way.
    if (byteAt(text, end - 1) < 0x80 || end == 1) {
        return end - 1;
    }
    if ((byteAt(text, end - 2) & 0xE0) == 0xC0) {
        return end - 2;
    }
    if (end == 2) {
        return end - 1;
    }
    if ((byteAt(text, end - 3) & 0xF0) == 0xE0) {
        return end - 3;
    }
    return end - 1;
}

std::size_t utf8Length(const std::string& text)
{
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t badPos = 0;
        const std::size_t len = validSequenceAt(text, pos, badPos);
        if (len == 0) {
            // One bad sequence turns the whole result into the byte count: C3 followed by "ab"
            // gives 3.
            return text.size();
        }
        pos += len;
        ++count;
    }
    return count;
}

bool isValidUtf8(const std::string& text, std::size_t& errorPos)
{
    errorPos = npos;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t len = validSequenceAt(text, pos, errorPos);
        if (len == 0) {
            return false;
        }
        pos += len;
    }
    // A valid text also sets errorPos, to its last byte (1 for "ab"), or leaves npos when empty.
    // The return value alone tells success from failure.
    if (!text.empty()) {
        errorPos = text.size() - 1;
    }
    return true;
}

bool isValidUtf8(const std::string& text)
{
    std::size_t errorPos = 0;
    return isValidUtf8(text, errorPos);
}

std::string toLower(const std::string& text)
{
    // Output length just after a written 'j'; a caron joins it only when nothing (not even a copied
    // undecodable byte) was written in between.
    std::size_t afterJ = npos;
    return mapCase(text, [&afterJ](std::string& out, CodePoint c) {
        // afterJ starts as npos, which no output length equals. After "j" it is 1; a caron
        // arriving then replaces the one-byte j by C7 B0.
        if (c == kCombiningCaron && out.size() == afterJ) {
            out.pop_back();
            writeCodePoint(out, kSmallJWithCaron);
            afterJ = npos;
            return;
        }
        CodePoint mapped = c;
        if (c <= kHighestPermitted) {
            const CharacterRecord& r = lookupCharacter(c);
            if (r.category == kCategoryUpper && r.casePartner != 0) {
                mapped = r.casePartner;
            }
        }
        writeCodePoint(out, mapped);
        afterJ = mapped == 'j' ? out.size() : npos;
    });
}

std::string toUpper(const std::string& text)
{
    return mapCase(text, [](std::string& out, CodePoint c) {
        // This one letter becomes two code points, so its two bytes grow to three.
        if (c == kSmallJWithCaron) {
            out += 'J';
            writeCodePoint(out, kCombiningCaron);
            return;
        }
        CodePoint mapped = c;
        if (c <= kHighestPermitted) {
            const CharacterRecord& r = lookupCharacter(c);
            if (r.category == kCategoryLower && r.casePartner != 0) {
                mapped = r.casePartner;
            }
        }
        writeCodePoint(out, mapped);
    });
}

int compareIgnoreCase(const std::string& a, const std::string& b)
{
    // Compares the lowered bytes, which for valid UTF-8 is code point order and not dictionary
    // order: "z" comes before "ä".
    const int r = toLower(a).compare(toLower(b));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool checkPermittedText(const std::string& text, bool strict, std::size_t& errorPos)
{
    errorPos = npos;
    CodePoint base = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const CodePoint c = readCodePoint(pos, text);
        bool ok = false;
        if (strict) {
            ok = c <= kHighestPermitted && lookupCharacter(c).strict == 1;
        } else if (c == kCombiningCircumflex) {
            // base keeps the letter while a mark is read and is 0 at the start, so a mark with no
            // letter before it is refused.
            ok = isLetterForCircumflex(base);
        } else if (c == kCombiningCaron) {
            ok = base == 'J';
        } else {
            ok = lookupCharacter(c).code != kInvalidCodePoint;
            base = c;
        }
        if (!ok) {
            errorPos = start;
            return false;
        }
        if (strict) {
            base = c;
        }
    }
    return true;
}

bool isPermittedText(const std::string& text, bool strict)
{
    std::size_t errorPos = 0;
    return checkPermittedText(text, strict, errorPos);
}

std::size_t findOutsideStrictSet(const std::string& text, bool passControls)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        const CodePoint c = readCodePoint(pos, text);
        if (passControls && (c == '\t' || c == '\n' || c == '\r')) {
            continue;
        }
        if (c > kHighestPermitted || lookupCharacter(c).strict != 1) {
            // readCodePoint has already moved pos, so the offset returned lies behind the
            // character that failed.
            return pos;
        }
    }
    return npos;
}

int dumpCharacterTable(std::ostream& out)
{
    const std::ios::fmtflags flags = out.flags();
    out << std::hex;
    for (unsigned c = 0; c <= kHighestPermitted; ++c) {
        out << "0x" << lookupCharacter(static_cast<CodePoint>(c)).code << ", ";
        if (c % 16 == 15) {
            out << '\n';
        }
    }
    // 20AC hex leaves remainder 12 when divided by 16, so the last row holds 13 values and has had
    // no line break yet.
    out << '\n';
    out.flags(flags);
    return kHighestPermitted;
}

int dumpCharacterTable()
{
    return dumpCharacterTable(std::cout);
}

} // namespace tavo::util
