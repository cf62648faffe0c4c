/*
 * Byte-wise text helpers for trimming, splitting and joining, replacing, changing case, testing
 * the ends of a text and reading a number. They are free functions without shared state; results
 * come back as new values, except that split appends to the caller's vector. trim runs through
 * trimWith into trimRight and trimLeft, joinChar runs through join, and toUpper and capitalize
 * share one ASCII mapping.
 */
#include "korvelrules/engine/TextFunctions.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace korvelrules_51_0 {

namespace {

// The plain range test keeps the result independent of the process locale. The bytes of a
// multi-byte UTF-8 character lie outside 'a' to 'z' and so pass unchanged.
char grossbuchstabe(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool isBlankOderTab(char c) { return c == ' ' || c == '\t'; }

std::string ohneRandzeichen(const std::string& text, char zeichen) {
    const auto anfang = text.find_first_not_of(zeichen);
    // Nothing but zeichen, or an empty text: without this return, substr would get npos as its
    // start and throw std::out_of_range.
    if (anfang == std::string::npos)
        return {};
    const auto ende = text.find_last_not_of(zeichen);
    return text.substr(anfang, ende - anfang + 1);
}

} // namespace

std::string trim(const std::string& text) { return trimWith(text, kWhitespace); }

// Both cuts use the same set, so their order does not change the result. A text made up of such
// characters is already empty after trimRight, and trimLeft accepts the empty text.
std::string trimWith(const std::string& text, const std::string& zeichen) {
    return trimLeft(trimRight(text, zeichen), zeichen);
}

std::string trimLeft(const std::string& text, const std::string& zeichen) {
    const auto anfang = text.find_first_not_of(zeichen);
    if (anfang == std::string::npos)
        return {};
    return text.substr(anfang);
}

std::string trimRight(const std::string& text, const std::string& zeichen) {
    const auto letztes = text.find_last_not_of(zeichen);
    if (letztes == std::string::npos)
        return {};
    return text.substr(0, letztes + 1);
}

void split(const std::string& text, char trenner, std::vector<std::string>& out) {
    std::string::size_type anfang = 0;
    while (true) {
        const auto pos = text.find(trenner, anfang);
        if (pos == std::string::npos) {
            // The start may equal the text length here, which substr allows. "a;b;" split at ';'
            // gives "a" and "b", then start 4 in a text of length 4, which adds the trailing empty
            // piece.
            out.push_back(text.substr(anfang));
            return;
        }
        out.push_back(text.substr(anfang, pos - anfang));
        anfang = pos + 1;
    }
}

std::string join(const std::vector<std::string>& teile, const std::string& trenner) {
    std::string ergebnis;
    for (std::size_t i = 0; i < teile.size(); ++i) {
        // The separator goes before each piece but the first, so one piece stays bare and an empty
        // list gives the empty text.
        if (i > 0)
            ergebnis += trenner;
        ergebnis += teile[i];
    }
    return ergebnis;
}

std::string joinChar(const std::vector<std::string>& teile, char trenner) {
    return join(teile, std::string(1, trenner));
}

std::string ersetzeZeichen(const std::string& text, const std::string& zeichen, const std::string& ersatz) {
    std::string ergebnis;
    ergebnis.reserve(text.size());
    for (char c : text) {
        // The loop reads the source text, so an inserted replacement is not searched again: "a.b"
        // with "." replaced by ".." gives "a..b".
        if (zeichen.find(c) != std::string::npos)
            ergebnis += ersatz;
        else
            ergebnis += c;
    }
    return ergebnis;
}

std::string replaceChar(const std::string& text, char von, char nach) {
    std::string ergebnis = text;
    std::replace(ergebnis.begin(), ergebnis.end(), von, nach);
    return ergebnis;
}

std::string stripEnds(const std::string& text) {
    // The size is unsigned; without this test, size() - 2 would wrap round for shorter texts.
    if (text.size() < 2)
        return {};
    return text.substr(1, text.size() - 2);
}

std::string toUpper(const std::string& text) {
    std::string ergebnis = text;
    std::transform(ergebnis.begin(), ergebnis.end(), ergebnis.begin(), grossbuchstabe);
    return ergebnis;
}

std::string capitalize(const std::string& text) {
    std::string ergebnis = text;
    if (!ergebnis.empty())
        ergebnis[0] = grossbuchstabe(ergebnis[0]);
    return ergebnis;
}

bool startsWith(const std::string& text, const std::string& praefix) {
    return text.size() >= praefix.size() && text.compare(0, praefix.size(), praefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    // Must come before the subtraction below, which would wrap round for a suffix longer than the
    // text.
    if (suffix.size() > text.size())
        return false;
    return text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool startsWithBlank(const std::string& text) { return !text.empty() && isBlankOderTab(text.front()); }

bool endsWithBlank(const std::string& text) { return !text.empty() && isBlankOderTab(text.back()); }

std::size_t countChar(const std::string& text, char zeichen) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), zeichen));
}

bool isNullOderLeer(const std::string& text) { return text.empty() || text == "null"; }

bool isBlank(const std::string& text) {
    std::string rest = text;
    for (char zeichen : {' ', '\t', '\n', '\r'})
        rest = ohneRandzeichen(rest, zeichen);
    return rest.empty();
}

std::int32_t parseLong(const std::string& text) {
    // strtoll itself saturates at the long long bounds, so the clamp below sees a usable value
    // even for very long digit runs. "4000000000" becomes 2147483647.
    const long long wert = std::strtoll(text.c_str(), nullptr, 10);
    constexpr long long kleinster = std::numeric_limits<std::int32_t>::min();
    constexpr long long groesster = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(wert, kleinster, groesster));
}

} // namespace korvelrules_51_0
