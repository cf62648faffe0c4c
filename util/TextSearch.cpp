/*
 * Tests, searches, cuts, splits and trims UTF-8 strings; counts mean code points, while positions
 * are byte offsets. offsetAfter and offsetOfLast turn a count into a cut position for the
 * functions that take or drop characters. decodeSet and readMember serve the set searches, which
 * decode the text from front to back, and split and splitOffAfterLastOf build on those. Searches
 * for a substring compare bytes. No state is kept between calls.
 */
#include "util/TextSearch.h"

#include "util/Utf8.h"

#include <algorithm>
#include <cstring>

namespace tavo::util {

namespace {

/// The code points of a set; false when the set is not valid UTF-8.
bool decodeSet(const std::string& set, std::vector<CodePoint>& out)
{
    if (!isValidUtf8(set)) {
        return false;
    }
    std::size_t pos = 0;
    while (pos < set.size()) {
        out.push_back(readCodePoint(pos, set));
    }
    return true;
}

/// Reads the code point at pos; a byte that does not start a valid sequence yields no code point.
bool readMember(std::size_t& pos, const std::string& text, CodePoint& c)
{
    const std::size_t start = pos;
    c = readCodePoint(pos, text);
    // readCodePoint returns kInvalidCodePoint after stepping one byte over a bad byte. A
    // three-byte step with the same value is a real encoded character and remains a possible set
    // member.
    return !(c == kInvalidCodePoint && pos - start != 3);
}

bool inSet(const std::vector<CodePoint>& set, CodePoint c)
{
    return std::find(set.begin(), set.end(), c) != set.end();
}

/// Byte offset after the first n code points (at most the text's length).
std::size_t offsetAfter(const std::string& text, std::size_t n)
{
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n && pos < text.size(); ++i) {
        pos = nextCodePointOffset(pos, text);
    }
    // The step goes by the lead byte alone, so a sequence cut off at the end can carry pos past
    // the text: a lone C3 yields 2 with size 1. substr would throw on such an offset.
    return std::min(pos, text.size());
}

/// Byte offset where the last n code points begin (0 when the text has at most n).
std::size_t offsetOfLast(const std::string& text, std::size_t n)
{
    std::size_t pos = text.size();
    for (std::size_t i = 0; i < n && pos > 0; ++i) {
        pos = lastCodePointStart(pos, text);
    }
    return pos;
}

} // namespace

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    // The length test comes first because the subtraction would otherwise wrap around.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::size_t lastIndexOf(const std::string& text, const std::string& part)
{
    return text.rfind(part);
}

std::size_t findInLeft(const std::string& text, const std::string& part, std::size_t n)
{
    if (part.empty()) {
        return 0;
    }
    if (text.empty() || n == 0) {
        return npos;
    }
    // Searching the cut-off prefix means a match must lie wholly within the first n code points:
    // "cd" in "abcd" is not found with n = 3.
    return leftChars(text, n).find(part);
}

bool endsWithOccurrence(const std::string& text, const std::string& part)
{
    if (part.empty() || part.size() >= text.size()) {
        return false;
    }
    std::size_t lastEnd = npos;
    // The search resumes behind the previous match, so overlaps are skipped. For "aaa" and "aa"
    // the sole match ends at 2, not 3, and the result is false, although endsWith gives true.
    for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size())) {
        lastEnd = p + part.size();
    }
    return lastEnd == text.size();
}

bool hasByteOrderMark(const char* text)
{
    if (text == nullptr) {
        return false;
    }
    static constexpr const char* kMarks[] = {
        "\xEF\xBB\xBF",     // UTF-8
        "\xFE\xFF",         // UTF-16 big-endian
        "\xFF\xFE",         // UTF-16 little-endian
        "\xF7\x64\x4C",     // UTF-1
        "\x2B\x2F\x76\x38", // UTF-7
        "\x2B\x2F\x76\x39",
        "\x2B\x2F\x76\x2B",
        "\x2B\x2F\x76\x2F",
        "\xDD\x73\x66\x73", // UTF-EBCDIC
    };
    for (const char* mark : kMarks) {
        // strncmp stops at the terminator of a shorter text, so nothing behind it is read.
        if (std::strncmp(text, mark, std::strlen(mark)) == 0) {
            return true;
        }
    }
    return false;
}

std::size_t findFirstOf(const std::string& text, const std::string& set, std::size_t start)
{
    std::vector<CodePoint> members;
    if (set.empty() || !decodeSet(set, members)) {
        return npos;
    }
    for (std::size_t pos = start; pos < text.size();) {
        const std::size_t at = pos;
        CodePoint c = 0;
        if (readMember(pos, text, c) && inSet(members, c)) {
            return at;
        }
    }
    return npos;
}

std::size_t findFirstNotOf(const std::string& text, const std::string& set, std::size_t start)
{
    std::vector<CodePoint> members;
    // An empty set is allowed here and has no members, so the character at start is returned at
    // once.
    if (start >= text.size() || !decodeSet(set, members)) {
        return npos;
    }
    for (std::size_t pos = start; pos < text.size();) {
        const std::size_t at = pos;
        CodePoint c = 0;
        if (!readMember(pos, text, c) || !inSet(members, c)) {
            return at;
        }
    }
    return npos;
}

std::size_t findLastOf(const std::string& text, const std::string& set, std::size_t start)
{
    std::vector<CodePoint> members;
    if (set.empty() || !decodeSet(set, members)) {
        return npos;
    }
    // A later match overwrites found, so the scan runs to the end of the text; going forward lets
    // readCodePoint settle the character boundaries.
    std::size_t found = npos;
    for (std::size_t pos = start; pos < text.size();) {
        const std::size_t at = pos;
        CodePoint c = 0;
        if (readMember(pos, text, c) && inSet(members, c)) {
            found = at;
        }
    }
    return found;
}

std::size_t findLastNotOf(const std::string& text, const std::string& set, std::size_t start)
{
    std::vector<CodePoint> members;
    if (!decodeSet(set, members)) {
        return npos;
    }
    std::size_t found = npos;
    for (std::size_t pos = start; pos < text.size();) {
        const std::size_t at = pos;
        CodePoint c = 0;
        if (!readMember(pos, text, c) || !inSet(members, c)) {
            found = at;
        }
    }
    return found;
}

std::string leftChars(const std::string& text, std::size_t n)
{
    return text.substr(0, offsetAfter(text, n));
}

std::string rightChars(const std::string& text, std::size_t n)
{
    return text.substr(offsetOfLast(text, n));
}

std::string dropChars(const std::string& text, std::size_t n)
{
    return text.substr(offsetAfter(text, n));
}

std::string dropRightChars(const std::string& text, std::size_t n)
{
    return text.substr(0, offsetOfLast(text, n));
}

std::string takeLeft(std::string& text, std::size_t n)
{
    const std::size_t cut = offsetAfter(text, n);
    std::string taken = text.substr(0, cut);
    text.erase(0, cut);
    return taken;
}

std::string takeRight(std::string& text, std::size_t n)
{
    const std::size_t cut = offsetOfLast(text, n);
    std::string taken = text.substr(cut);
    text.erase(cut);
    return taken;
}

std::string substringBefore(const std::string& text, const std::string& delimiter)
{
    // A missing delimiter gives npos, and substr then returns the whole text; an empty delimiter
    // is found at 0 and gives an empty result.
    return text.substr(0, text.find(delimiter));
}

std::string substringFrom(const std::string& text, const std::string& delimiter)
{
    const std::size_t p = text.find(delimiter);
    return p == std::string::npos ? text : text.substr(p);
}

std::string substringBeforeLast(const std::string& text, const std::string& delimiter)
{
    return text.substr(0, text.rfind(delimiter));
}

std::string substringAfterLast(const std::string& text, const std::string& delimiter)
{
    const std::size_t p = text.rfind(delimiter);
    // An empty delimiter is tested explicitly, because rfind finds it at the end and substr would
    // then return an empty string instead of the text.
    if (text.empty() || delimiter.empty() || p == std::string::npos) {
        return text;
    }
    return text.substr(p + delimiter.size());
}

std::string nextToken(std::string& text, const std::string& delimiter)
{
    std::string token = substringBefore(text, delimiter);
    // An empty token comes back both for exhausted text and for an empty field, so callers have to
    // test text before the call to tell them apart.
    if (text.empty()) {
        return token;
    }
    text.erase(0, token.size());
    // At most one code point goes after the token: with "a--b" and "--" the token is "a" and text
    // keeps "-b".
    text.erase(0, offsetAfter(text, 1));
    return token;
}

std::string splitOffAfterLastOf(std::string& text, const std::string& set)
{
    const std::size_t p = findLastOf(text, set, 0);
    if (p == npos) {
        std::string all;
        all.swap(text);
        return all;
    }
    // The separator itself ends up in neither part: "a/b/c" with "/" gives p = 3 and after = 4, so
    // "c" is returned and "a/b" stays.
    const std::size_t after = std::min(nextCodePointOffset(p, text), text.size());
    std::string tail = text.substr(after);
    text.erase(p);
    return tail;
}

void splitAtFirst(const std::string& delimiter, const std::string& text, std::string& before, std::string& after)
{
    const std::size_t p = text.find(delimiter);
    if (p == std::string::npos) {
        before = text;
        after.clear();
        return;
    }
    // before is written while text is still to be read, so the two must not be the same string.
    before = text.substr(0, p);
    after = text.substr(p + delimiter.size());
}

// An empty or invalid separator set yields the whole text as a single field, and an empty text
// yields one empty field, so the result has at least one element.
std::vector<std::string> split(const std::string& text, const std::string& separators)
{
    std::vector<std::string> fields;
    std::size_t a = 0;
    for (;;) {
        const std::size_t b = findFirstOf(text, separators, a);
        if (b == npos) {
            fields.push_back(text.substr(std::min(a, text.size())));
            return fields;
        }
        fields.push_back(text.substr(a, b - a));
        // For "a;;b" a runs through 0, 2, 3 and the fields are "a", "", "b". After a separator at
        // the very end a equals text.size(), which gives a last empty field.
        a = nextCodePointOffset(b, text);
    }
}

void trimLeftInPlace(std::string& text, const std::string& set)
{
    text.erase(0, std::min(text.find_first_not_of(set), text.size()));
}

void trimRightInPlace(std::string& text, const std::string& set)
{
    // Most texts end in a character outside the set: with an ASCII set and a last byte that is
    // ASCII and not in it, the last code point read is outside however the bytes before decode,
    // so nothing is cut and the text need not be decoded.
    const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    if (!text.empty() && ascii(text.back()) && set.find(text.back()) == std::string::npos &&
        std::all_of(set.begin(), set.end(), ascii)) {
        return;
    }
    std::vector<CodePoint> members;
    if (!decodeSet(set, members)) {
        return;
    }
    // Cut after the last code point outside the set; an undecodable byte counts as outside, so it
    // keeps the text instead of erasing it.
    std::size_t keep = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        CodePoint c = 0;
        if (!readMember(pos, text, c) || !inSet(members, c)) {
            // pos already lies behind the character just read: "ab \n" with the blank set leaves
            // keep at 2. With no character outside the set keep stays 0 and everything is erased.
            keep = pos;
        }
    }
    text.erase(keep);
}

void trimInPlace(std::string& text, const std::string& set)
{
    trimLeftInPlace(text, set);
    trimRightInPlace(text, set);
}

std::string trimLeft(const std::string& text, const std::string& set)
{
    std::string copy = text;
    trimLeftInPlace(copy, set);
    return copy;
}

std::string trimRight(const std::string& text, const std::string& set)
{
    std::string copy = text;
    trimRightInPlace(copy, set);
    return copy;
}

std::string trim(const std::string& text, const std::string& set)
{
    std::string copy = text;
    trimInPlace(copy, set);
    return copy;
}

} // namespace tavo::util
