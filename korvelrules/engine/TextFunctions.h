#pragma once
// Text helpers of the engine and the formats. They work on bytes: UTF-8 text is
// treated byte by byte, and none of them changes its argument.

#include <cstdint>
#include <string>
#include <vector>

namespace korvelrules_51_0 {

// The white-space set of trim: blank, tab, line feed, vertical tab, form feed, carriage return.
inline constexpr char kWhitespace[] = " \t\n\v\f\r";

std::string trim(const std::string& text);
std::string trimWith(const std::string& text, const std::string& zeichen);
std::string trimLeft(const std::string& text, const std::string& zeichen);
std::string trimRight(const std::string& text, const std::string& zeichen);

// Appends the pieces between separators to out, empty pieces included; the empty text
// gives one empty piece and a trailing separator gives a trailing empty piece.
void split(const std::string& text, char trenner, std::vector<std::string>& out);
std::string join(const std::vector<std::string>& teile, const std::string& trenner);
std::string joinChar(const std::vector<std::string>& teile, char trenner);

// Every character of zeichen becomes the whole ersatz.
std::string ersetzeZeichen(const std::string& text, const std::string& zeichen, const std::string& ersatz);
std::string replaceChar(const std::string& text, char von, char nach);
// Without its first and last character; fewer than two characters give the empty text.
std::string stripEnds(const std::string& text);
// Only 'a' to 'z' change (classic locale).
std::string toUpper(const std::string& text);
std::string capitalize(const std::string& text);

bool startsWith(const std::string& text, const std::string& praefix);
bool endsWith(const std::string& text, const std::string& suffix);
// Whether the first / last character is a blank or a tab.
bool startsWithBlank(const std::string& text);
bool endsWithBlank(const std::string& text);
std::size_t countChar(const std::string& text, char zeichen);
// True for the empty text and for "null".
bool isNullOderLeer(const std::string& text);
// True when nothing is left after removing blanks, tabs, line feeds and carriage returns at both ends.
bool isBlank(const std::string& text);

// Base-10 conversion as the C library does it for a 32-bit long: leading white space,
// optional sign, digits up to the first other character; 0 when there are none. Values
// beyond the 32-bit range saturate at its bounds. No error is reported.
std::int32_t parseLong(const std::string& text);

} // namespace korvelrules_51_0
