/*
 * Checks that escaping turns control characters and Unicode line breaks into visible text, so that
 * a logged string stays on one line, while other bytes pass unchanged.
 */
#include "util/LogText.h"

#include <gtest/gtest.h>

#include <string>

using tavo::util::escapeControlChars;

TEST(EscapeControlChars, KeepsOutsideTextOnOneLine)
{
    struct Case {
        std::string in;
        std::string out;
    };
    // The explicit length 3 keeps the zero byte in the input. C2 80 to C2 9F are controls and are
    // escaped, but C2 A0 is not. Incomplete sequences and single backslashes stay as they are.
    const Case cases[] = {
        {"", ""},
        {"Nutzdaten ok", "Nutzdaten ok"},
        {"a\r\nb", "a\\r\\nb"},
        {"x\ty", "x\\ty"},
        {std::string("\x01\x1f\x7f", 3), "\\x01\\x1f\\x7f"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"Stra\xC3\x9F" "e \xE2\x82\xAC", "Stra\xC3\x9F" "e \xE2\x82\xAC"},
        {"a\xC2\x85" "b\xE2\x80\xA8" "c\xE2\x80\xA9", "a\\u0085b\\u2028c\\u2029"},
        {"\xC2\x9B" "31m rot", "\\u009b31m rot"},
        {"\xC2\x80\xC2\x9F\xC2\xA0\xC2\xBF", "\\u0080\\u009f\xC2\xA0\xC2\xBF"},
        {"\xC2", "\xC2"},
        {"C:\\Pfad", "C:\\Pfad"},
        {"\xE2\x80", "\xE2\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escapeControlChars(c.in), c.out) << "input: " << c.out;
    }
}
