/*
 * Decodes, counts, cuts and encodes UTF-8 by code points. Counting and cutting step through the
 * text with nextUtf8CodePoint from its first byte, so both take time in proportion to the bytes
 * they pass, and both stop at the first sequence that does not decode.
 */
#include "korvelrules/formats/Utf8Text.h"

#include <limits>
#include <sstream>

namespace korvelrules_51_0 {

int nextUtf8CodePoint(unsigned& position, const std::string& text)
{
    if (position >= text.size()) {
        position = std::numeric_limits<unsigned>::max();
        return kKeinCodepoint;
    }
    const unsigned char lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80) {
        ++position;
        return lead;
    }
    // Bytes 0x80 to 0xBF only continue a sequence and cannot start one.
    if (lead < 0xC0) {
        return kKeinCodepoint;
    }
    unsigned folgeBytes = 3;
    unsigned codePoint = lead & 0x07u;
    if ((lead & 0xE0u) == 0xC0u) {
        folgeBytes = 1;
        codePoint = lead & 0x1Fu;
    } else if ((lead & 0xF0u) == 0xE0u) {
        folgeBytes = 2;
        codePoint = lead & 0x0Fu;
    }
    // The last continuation byte must lie inside the text, so a sequence cut off at the end is
    // refused before any byte is read past it.
    if (static_cast<std::size_t>(position) + folgeBytes >= text.size()) {
        return kKeinCodepoint;
    }
    for (unsigned i = 1; i <= folgeBytes; ++i) {
        const unsigned char folge = static_cast<unsigned char>(text[position + i]);
        if ((folge & 0xC0u) != 0x80u) {
            return kKeinCodepoint;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 over 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (folge & 0x3Fu);
    }
    position += folgeBytes + 1;
    return static_cast<int>(codePoint);
}

unsigned utf8Length(const std::string& text)
{
    unsigned anzahl = 0;
    unsigned position = 0;
    while (position < text.size()) {
        // The decoder does not move on an invalid sequence, so the loop has to leave here or it
        // would not end.
        if (nextUtf8CodePoint(position, text) == kKeinCodepoint) {
            return static_cast<unsigned>(text.size());
        }
        ++anzahl;
    }
    return anzahl;
}

std::string utf8Substring(const std::string& text, unsigned start, unsigned count)
{
    const unsigned maximal = std::numeric_limits<unsigned>::max();
    // Caps the end instead of letting start + count wrap around, so a huge count means the rest of
    // the text.
    const unsigned ende = (count > maximal - start) ? maximal : start + count;
    std::ostringstream out;
    unsigned position = 0;
    for (unsigned index = 0; index < ende && position < text.size(); ++index) {
        const int codePoint = nextUtf8CodePoint(position, text);
        // Keeps what was collected before the invalid sequence.
        if (codePoint == kKeinCodepoint) {
            break;
        }
        if (index >= start) {
            appendUtf8CodePoint(out, static_cast<unsigned>(codePoint));
        }
    }
    return out.str();
}

// Picks the shortest of four lengths by range and spreads the bits in groups of six: 0xE4 becomes
// C3 A4.
void appendUtf8CodePoint(std::ostream& out, unsigned codePoint)
{
    if (codePoint < 0x80) {
        out.put(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.put(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.put(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint <= 0xFFFF) {
        out.put(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.put(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.put(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.put(static_cast<char>(0xF0 | ((codePoint >> 18) & 0x07)));
        out.put(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.put(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.put(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

} // namespace korvelrules_51_0
