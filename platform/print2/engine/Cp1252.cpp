/*
 * Converts UTF-8 to the single-byte code page 1252, character by character. The main loop decodes
 * a sequence to its code point and cp1252Byte looks up the byte. Whatever is malformed or has no
 * byte becomes a question mark and sets ersetzt, so the caller learns that text was lost.
 */
#include "platform/print2/engine/Cp1252.h"

#include <cstdint>

namespace tavo::print2 {

namespace {

// The characters of 0x80 to 0x9F; 0 where the code page has none.
constexpr std::uint16_t kObererBereich[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int cp1252Byte(std::uint32_t zeichen)
{
    // In these ranges the code point equals the byte. 0x80 to 0x9F is left to the table, where the
    // euro sign 0x20AC at index 0 gives 0x80.
    if (zeichen < 0x80 || (zeichen >= 0xA0 && zeichen <= 0xFF)) {
        return static_cast<int>(zeichen);
    }
    for (int i = 0; i < 32; ++i) {
        if (kObererBereich[i] != 0 && kObererBereich[i] == zeichen) {
            return 0x80 + i;
        }
    }
    return -1;
}

}  // namespace

std::string utf8ToCp1252(const std::string& utf8, bool& ersetzt)
{
    ersetzt = false;
    std::string aus;
    aus.reserve(utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            aus += static_cast<char>(c);
            ++i;
            continue;
        }
        std::size_t laenge = 0;
        std::uint32_t zeichen = 0;
        if ((c & 0xE0) == 0xC0) {
            laenge = 2;
            zeichen = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            laenge = 3;
            zeichen = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            laenge = 4;
            zeichen = c & 0x07;
        }
        // The length is checked first so that the loop below never reads past the end.
        bool gueltig = laenge != 0 && i + laenge <= n;
        for (std::size_t k = 1; gueltig && k < laenge; ++k) {
            gueltig = (p[i + k] & 0xC0) == 0x80;
            // For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
            zeichen = (zeichen << 6) | (p[i + k] & 0x3F);
        }
        const int b = gueltig ? cp1252Byte(zeichen) : -1;
        if (b < 0) {
            aus += '?';
            ersetzt = true;
            // A well-formed character is skipped whole and gives one question mark. After a
            // malformed start just one byte is skipped, so a valid character right behind it is
            // still read; a text ending in E2 82 gives two marks.
            i += gueltig ? laenge : 1;
            continue;
        }
        aus += static_cast<char>(b);
        i += laenge;
    }
    return aus;
}

}  // namespace tavo::print2
