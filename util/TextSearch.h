#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavo::util {

/// Blank, tab, carriage return, line feed: the default set of the trim operations. Inline, so that
/// static constants of other files that trim at load time find it already built.
inline const std::string kBlankSet = " \t\r\n";
inline const std::string kLineEnd = "\r\n";

// Tests and searches. Offsets are bytes; counts of characters are code points.
bool startsWith(const std::string& text, const std::string& prefix);
bool endsWith(const std::string& text, const std::string& suffix);
bool contains(const std::string& text, const std::string& part);
std::size_t lastIndexOf(const std::string& text, const std::string& part);
/// Offset of part within the first n code points of text.
std::size_t findInLeft(const std::string& text, const std::string& part, std::size_t n);
/// The last of part's non-overlapping occurrences (searched from the start) ends at text's end;
/// false for an empty part and unless part is shorter than text.
bool endsWithOccurrence(const std::string& text, const std::string& part);
/// UTF-8, UTF-16 (either order), UTF-1, UTF-7 or UTF-EBCDIC byte-order mark at the start.
bool hasByteOrderMark(const char* text);

// Searches for code points of a set (a UTF-8 text); bytes of the text that are not valid UTF-8 count as
// characters outside every set. A set that is not valid UTF-8 finds nothing.
std::size_t findFirstOf(const std::string& text, const std::string& set, std::size_t start = 0);
std::size_t findFirstNotOf(const std::string& text, const std::string& set, std::size_t start = 0);
/// Start of the last code point (from start on) that is in the set; npos when none or the set is empty.
std::size_t findLastOf(const std::string& text, const std::string& set, std::size_t start = 0);
/// Start of the last code point (from start on) outside the set; with an empty set the last code point.
std::size_t findLastNotOf(const std::string& text, const std::string& set, std::size_t start = 0);

// Cutting; n counts code points.
std::string leftChars(const std::string& text, std::size_t n);
std::string rightChars(const std::string& text, std::size_t n);
std::string dropChars(const std::string& text, std::size_t n);
std::string dropRightChars(const std::string& text, std::size_t n);
/// Returns leftChars(text, n) and leaves dropChars(text, n) in text.
std::string takeLeft(std::string& text, std::size_t n);
/// Returns rightChars(text, n) and leaves dropRightChars(text, n) in text.
std::string takeRight(std::string& text, std::size_t n);
std::string substringBefore(const std::string& text, const std::string& delimiter);
std::string substringFrom(const std::string& text, const std::string& delimiter);
std::string substringBeforeLast(const std::string& text, const std::string& delimiter);
std::string substringAfterLast(const std::string& text, const std::string& delimiter);
/// Cuts the text before the first delimiter off text and returns it; the delimiter's first character
/// goes too. Without a delimiter the whole text is the token.
std::string nextToken(std::string& text, const std::string& delimiter);
/// Returns what follows the last code point of the set and leaves what precedes it in text;
/// without one the whole text is returned and text becomes empty.
std::string splitOffAfterLastOf(std::string& text, const std::string& set);
void splitAtFirst(const std::string& delimiter, const std::string& text, std::string& before, std::string& after);
/// Splits at every code point of the set; empty fields are kept.
std::vector<std::string> split(const std::string& text, const std::string& separators);

// Trimming.
std::string trimLeft(const std::string& text, const std::string& set = kBlankSet);
std::string trimRight(const std::string& text, const std::string& set = kBlankSet);
std::string trim(const std::string& text, const std::string& set = kBlankSet);
void trimLeftInPlace(std::string& text, const std::string& set = kBlankSet);
void trimRightInPlace(std::string& text, const std::string& set = kBlankSet);
void trimInPlace(std::string& text, const std::string& set = kBlankSet);

} // namespace tavo::util
