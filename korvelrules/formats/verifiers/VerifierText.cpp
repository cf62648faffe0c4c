/*
 * Checks digit texts by hand, character by character, so no white space, locale or partial read
 * can slip in.
 */
#include "korvelrules/formats/verifiers/VerifierText.h"

#include <limits>

namespace korvelrules_51_0 {

bool parseStrictInteger(const std::string& text, long long& out) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos == text.size())
        return false;
    // Accumulate negatively so that the smallest 64-bit value is representable.
    constexpr long long lowest = std::numeric_limits<long long>::min();
    long long value = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9')
            return false;
        const int digit = c - '0';
        // Refuses before value * 10 - digit could overflow: at -922337203685477580 a further 8
        // still fits and gives the lowest value, a 9 does not.
        if (value < (lowest + digit) / 10)
            return false;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The lowest value has no positive counterpart, so it passes only with a minus sign.
        if (value == lowest)
            return false;
        value = -value;
    }
    out = value;
    return true;
}

bool isDigitText(const std::string& text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace korvelrules_51_0
