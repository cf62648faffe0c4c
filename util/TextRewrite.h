#pragma once

#include "util/CharacterTable.h"

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace tavo::util {

/// "A, B oder C"; "{ leer! }" for an empty list.
std::string joinAlternatives(const std::vector<std::string>& texts);
/// Every text in order, each followed by the separator.
std::string concatWithSeparator(const std::set<std::string>& texts, const std::string& separator);

/// Fills up to width code points with the fill character in front of / behind the text.
std::string padLeft(const std::string& text, std::size_t width, CodePoint fill);
std::string padRight(const std::string& text, std::size_t width, CodePoint fill);
std::string ensurePrefix(const std::string& text, const std::string& prefix);
std::string ensureSuffix(const std::string& text, const std::string& suffix);

/// Every occurrence replaced; an inserted replacement is never searched again.
std::string replaceAll(const std::string& text, const std::string& from, const std::string& to);
/// Removes occurrences of part until none is left, also those that removals join together.
std::string removeAll(const std::string& text, const std::string& part);
std::string removeChar(const std::string& text, CodePoint c);
std::string removeAnyOf(const std::string& text, const std::string& set);
void removeAnyOfInPlace(std::string& text, const std::string& set);
std::string extractDigits(const std::string& text);
std::string keepLettersAndDigits(const std::string& text);
/// ASCII letters and digits and the German letters Ä, Ö, Ü, ß, ä, ö, ü.
std::string keepGermanLettersAndDigits(const std::string& text);

/// printf-style formatting into at most maxLength bytes (cut at a code-point boundary when longer);
/// empty for a null pattern or a failed formatting.
std::string formatText(std::size_t maxLength, const char* pattern, ...) __attribute__((format(printf, 2, 3)));

/// Percent-encodes control bytes, bytes from 0x80 on and "$&+,/:;=?@ #%".
std::string urlEncode(const std::string& text);
/// Decodes "%XX" (exactly two hexadecimal digits); throws std::invalid_argument otherwise.
std::string urlDecode(const std::string& text);

/// Reversible masking of texts kept in the library (hexadecimal, twice the length).
std::string maskText(const std::string& text);
/// The text maskText was given; empty for a text of odd or zero length or with a non-hexadecimal digit.
std::string unmaskText(const std::string& masked);

} // namespace tavo::util
