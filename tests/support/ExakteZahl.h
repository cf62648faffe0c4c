#pragma once
// The documented reading of a number text in arbitrary precision, the reference that the tests
// and the fuzz target compare the engine's 64-bit reading with.

#include <string>
#include <utility>

#include <boost/multiprecision/cpp_int.hpp>

namespace q71test {

// Numerator (with its sign) and denominator of a text, not reduced: every digit counts, the
// first '.' or ',' starts the fraction, a '-' anywhere makes the value negative, anything else
// is skipped.
inline std::pair<boost::multiprecision::cpp_int, boost::multiprecision::cpp_int> leseExakt(const std::string& text)
{
    boost::multiprecision::cpp_int betrag = 0;
    boost::multiprecision::cpp_int nenner = 1;
    bool komma = false;
    bool negativ = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            betrag = betrag * 10 + (c - '0');
            if (komma) {
                nenner *= 10;
            }
        } else if (c == '.' || c == ',') {
            komma = true;
        } else if (c == '-') {
            negativ = true;
        }
    }
    if (negativ) {
        betrag = -betrag;
    }
    return {betrag, nenner};
}

} // namespace q71test
