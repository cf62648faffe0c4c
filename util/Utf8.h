#pragma once

#include "util/CharacterTable.h"

#include <cstddef>
#include <iosfwd>
#include <string>

namespace tavo::util {

/// "No position": byte offsets in texts are std::string offsets.
inline constexpr std::size_t npos = std::string::npos;

/// Decodes the code point at pos and advances pos past it. Invalid, overlong, truncated and surrogate
/// sequences and four-byte forms give 0xFFFF and advance by one byte; at or past the end pos becomes npos.
CodePoint readCodePoint(std::size_t& pos, const std::string& text);

/// Appends the 1 to 4 UTF-8 bytes of a code point up to U+10FFFF: the one encoder of the library.
void appendUtf8(std::string& out, char32_t c);

/// Appends the 1 to 3 UTF-8 bytes of c.
void writeCodePoint(std::ostream& out, CodePoint c);
void writeCodePoint(std::string& out, CodePoint c);

/// ASCII 'A' to 'Z' as 'a' to 'z'; every other byte unchanged.
inline char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string asciiLower(std::string text);

/// pos plus the sequence length the lead byte at pos announces; npos at or past the end.
std::size_t nextCodePointOffset(std::size_t pos, const std::string& text);

/// Start of the sequence that ends just before end (npos for the text's end); npos for 0 or an empty text.
std::size_t lastCodePointStart(std::size_t end, const std::string& text);

/// Number of code points; the byte length when the text is not valid UTF-8.
std::size_t utf8Length(const std::string& text);

/// Well-formed UTF-8 of the Basic Multilingual Plane (no overlong forms, no surrogates, no four-byte forms).
bool isValidUtf8(const std::string& text);
/// As above; errorPos is the offset of the first invalid byte, else of the last byte (npos when empty).
bool isValidUtf8(const std::string& text, std::size_t& errorPos);

/// Case mapping through the character table; bytes that are not valid UTF-8 are copied unchanged.
std::string toLower(const std::string& text);
std::string toUpper(const std::string& text);

/// Byte-wise three-way comparison of toLower(a) and toLower(b).
int compareIgnoreCase(const std::string& a, const std::string& b);

/// Every character is in the table (strict: also in the strict set, at most U+20AC).
bool isPermittedText(const std::string& text, bool strict);
/// As above; errorPos is the byte offset of the first character that fails, npos when none does.
bool checkPermittedText(const std::string& text, bool strict, std::size_t& errorPos);

/// Offset just past the first code point outside the strict set; npos when all pass.
std::size_t findOutsideStrictSet(const std::string& text, bool passControls);

constexpr bool isAsciiDigit(CodePoint c) { return c >= '0' && c <= '9'; }
constexpr bool isAsciiLetter(CodePoint c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool isAsciiLetterOrDigit(CodePoint c) { return isAsciiDigit(c) || isAsciiLetter(c); }

/// Diagnostic listing: for every code point up to U+20AC its record's code ("0xffff" when it has none),
/// sixteen to a line. Returns the highest code point listed, 8364.
int dumpCharacterTable();
int dumpCharacterTable(std::ostream& out);

} // namespace tavo::util
