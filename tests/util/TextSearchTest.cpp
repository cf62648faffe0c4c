/*
 * Checks the functions that compare, search, cut, split and trim UTF-8 text. Positions go in and
 * come out as byte offsets, with npos for no find, while the counts given to the cutting functions
 * are code points. Delimiters come in two kinds: a whole string, as in splitAtFirst, or a set of
 * code points, as in split and findFirstOf. Several functions also change their argument, taking
 * the returned piece out of it.
 */
#include "util/TextSearch.h"
#include "util/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavo::util;

TEST(TextTests, CompareBytes)
{
    EXPECT_TRUE(startsWith("Nutzdaten", "Nutz"));
    EXPECT_FALSE(startsWith("Nu", "Nutz"));
    EXPECT_TRUE(endsWith("datei.xml", ".xml"));
    EXPECT_FALSE(endsWith("ml", ".xml"));
    EXPECT_TRUE(contains("abc", "b"));
    EXPECT_EQ(lastIndexOf("a.b.c", "."), 3u);
    EXPECT_EQ(lastIndexOf("abc", "x"), npos);
    // The limit counts code points and the result is a byte offset: the first two characters, ä
    // and b, take bytes 0 to 2, so b is found at 2 and c at 3 is not.
    EXPECT_EQ(findInLeft("\xC3\xA4" "bc", "c", 2), npos);
    EXPECT_EQ(findInLeft("\xC3\xA4" "bc", "b", 2), 2u);
    EXPECT_EQ(findInLeft("abc", "", 0), 0u);
    EXPECT_EQ(findInLeft("abc", "a", 0), npos);
    EXPECT_TRUE(endsWithOccurrence("abab", "ab"));
    EXPECT_FALSE(endsWithOccurrence("aaa", "aa")); // occurrences from the start: only at 0
    // A match that is the whole text does not count.
    EXPECT_FALSE(endsWithOccurrence("ab", "ab"));
    EXPECT_FALSE(endsWithOccurrence("ab", ""));
}

TEST(TextTests, RecognisesByteOrderMarks)
{
    for (const char* bom : {"\xEF\xBB\xBFx", "\xFE\xFF", "\xFF\xFE", "\xF7\x64\x4C", "+/v8", "+/v9", "+/v+", "+/v/",
                            "\xDD\x73\x66\x73"}) {
        EXPECT_TRUE(hasByteOrderMark(bom)) << testing::PrintToString(std::string(bom));
    }
    EXPECT_FALSE(hasByteOrderMark(nullptr));
    EXPECT_FALSE(hasByteOrderMark(""));
    // The first two of the three bytes of the UTF-8 mark are not enough.
    EXPECT_FALSE(hasByteOrderMark("\xEF\xBB"));
    EXPECT_FALSE(hasByteOrderMark("+/vX"));
}

TEST(SetSearch, FindsCodePointsOfTheSet)
{
    // Byte layout: a at 0, ':' at 1, ä at 2 and 3, ':' at 4, b at 5.
    const std::string text = "a:\xC3\xA4:b";
    EXPECT_EQ(findFirstOf(text, ":"), 1u);
    EXPECT_EQ(findFirstOf(text, "\xC3\xA4"), 2u);
    EXPECT_EQ(findFirstOf(text, ":", 2), 4u);
    EXPECT_EQ(findFirstOf(text, ""), npos);
    EXPECT_EQ(findFirstOf(text, "\xC3"), npos); // a set that is not UTF-8
    EXPECT_EQ(findFirstNotOf(text, "a:"), 2u);
    EXPECT_EQ(findFirstNotOf(text, ""), 0u);
    EXPECT_EQ(findFirstNotOf(text, "a:\xC3\xA4" "b"), npos);
    EXPECT_EQ(findFirstNotOf(text, "a", 99), npos);
    EXPECT_EQ(findLastOf(text, ":"), 4u);
    EXPECT_EQ(findLastOf(":56", ":"), 0u); // a match at the start is found
    EXPECT_EQ(findLastOf("56", ":"), npos);
    EXPECT_EQ(findLastOf(text, ""), npos);
    // The answer is 2, where ä begins, not its last byte at 3.
    EXPECT_EQ(findLastNotOf(text, ":b"), 2u);
    EXPECT_EQ(findLastNotOf(text, ""), 5u);
    EXPECT_EQ(findLastNotOf("::", ":"), npos);
    EXPECT_EQ(findLastNotOf("a \xFF ", " "), 2u); // a stray byte is outside every set
}

TEST(Cutting, CountsCodePoints)
{
    // Four code points in seven bytes, so counting bytes would cut into Ä or €.
    const std::string text = "\xC3\x84" "bc\xE2\x82\xAC";
    EXPECT_EQ(leftChars(text, 2), "\xC3\x84" "b");
    EXPECT_EQ(leftChars(text, 9), text);
    EXPECT_EQ(rightChars(text, 2), "c\xE2\x82\xAC");
    EXPECT_EQ(rightChars(text, 9), text);
    EXPECT_EQ(dropChars(text, 1), "bc\xE2\x82\xAC");
    EXPECT_EQ(dropRightChars(text, 1), "\xC3\x84" "bc");
    EXPECT_EQ(dropRightChars(text, 4), "");
    std::string rest = text;
    EXPECT_EQ(takeLeft(rest, 1), "\xC3\x84");
    EXPECT_EQ(rest, "bc\xE2\x82\xAC");
    EXPECT_EQ(takeRight(rest, 1), "\xE2\x82\xAC");
    EXPECT_EQ(rest, "bc");
}

TEST(Cutting, SplitsAroundDelimiters)
{
    EXPECT_EQ(substringBefore("a=b=c", "="), "a");
    EXPECT_EQ(substringBefore("abc", "="), "abc");
    EXPECT_EQ(substringFrom("a=b=c", "="), "=b=c");
    // A missing delimiter gives the whole text, not an empty one.
    EXPECT_EQ(substringFrom("abc", "="), "abc");
    EXPECT_EQ(substringBeforeLast("a=b=c", "="), "a=b");
    EXPECT_EQ(substringAfterLast("a=b=c", "="), "c");
    EXPECT_EQ(substringAfterLast("abc", "="), "abc");
    EXPECT_EQ(substringAfterLast("abc", ""), "abc");
    std::string before;
    std::string after;
    splitAtFirst("::", "a::b::c", before, after);
    EXPECT_EQ(before, "a");
    EXPECT_EQ(after, "b::c");
    // With no delimiter the second output is emptied, so nothing of the previous call's "b::c"
    // stays.
    splitAtFirst("::", "abc", before, after);
    EXPECT_EQ(before, "abc");
    EXPECT_EQ(after, "");
}

TEST(Cutting, TakesTokensFromTheLeftAndFieldsFromTheRight)
{
    std::string time = "12:34:56";
    EXPECT_EQ(nextToken(time, ":"), "12");
    EXPECT_EQ(time, "34:56");
    EXPECT_EQ(nextToken(time, ":"), "34");
    // The last token has no delimiter behind it: it takes the rest and leaves the text empty. A
    // further call then returns an empty token.
    EXPECT_EQ(nextToken(time, ":"), "56");
    EXPECT_EQ(time, "");
    EXPECT_EQ(nextToken(time, ":"), "");

    std::string wide = "a\xC3\xA4" "b";
    EXPECT_EQ(nextToken(wide, "\xC3\xA4"), "a");
    EXPECT_EQ(wide, "b");

    std::string hms = "12:34:56";
    EXPECT_EQ(splitOffAfterLastOf(hms, ":"), "56");
    EXPECT_EQ(hms, "12:34");
    std::string leading = ":56";
    EXPECT_EQ(splitOffAfterLastOf(leading, ":"), "56");
    EXPECT_EQ(leading, "");
    std::string none = "56";
    // Without a delimiter the whole text moves into the result.
    EXPECT_EQ(splitOffAfterLastOf(none, ":"), "56");
    EXPECT_EQ(none, "");
}

TEST(Split, KeepsEmptyFields)
{
    using Fields = std::vector<std::string>;
    EXPECT_EQ(split("a,,b", ","), (Fields{"a", "", "b"}));
    EXPECT_EQ(split("a,", ","), (Fields{"a", ""}));
    // The number of fields is one more than the number of delimiters, so an empty text gives one
    // empty field.
    EXPECT_EQ(split("", ","), (Fields{""}));
    EXPECT_EQ(split("a|b;c", "|;"), (Fields{"a", "b", "c"}));
    EXPECT_EQ(split("a\xC3\xA4" "b", "\xC3\xA4"), (Fields{"a", "b"}));
    EXPECT_EQ(split("abc", ""), (Fields{"abc"}));
}

TEST(Trim, RemovesTheSetAtBothEnds)
{
    struct Case {
        std::string in;
        std::string left;
        std::string right;
        std::string both;
    };
    const Case cases[] = {
        {"  a b \t\r\n", "a b \t\r\n", "  a b", "a b"},
        {" \t ", "", "", ""},
        {"", "", "", ""},
        {"x", "x", "x", "x"},
        {"a\xFF  ", "a\xFF  ", "a\xFF", "a\xFF"}, // a stray byte is not erased
        {"\xFF", "\xFF", "\xFF", "\xFF"},
        // Broken sequences before the last character: blanks behind them go, the rest stays.
        {"a\xE2" "b", "a\xE2" "b", "a\xE2" "b", "a\xE2" "b"},
        {"a\xE2 ", "a\xE2 ", "a\xE2", "a\xE2"},
        {"a\xE2\x82 ", "a\xE2\x82 ", "a\xE2\x82", "a\xE2\x82"},
        {"a\xF0\x9F\x98 ", "a\xF0\x9F\x98 ", "a\xF0\x9F\x98", "a\xF0\x9F\x98"},
        {"\xE2\x82\xAC \t", "\xE2\x82\xAC \t", "\xE2\x82\xAC", "\xE2\x82\xAC"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trimLeft(c.in), c.left) << testing::PrintToString(c.in);
        EXPECT_EQ(trimRight(c.in), c.right) << testing::PrintToString(c.in);
        EXPECT_EQ(trim(c.in), c.both) << testing::PrintToString(c.in);
        // trimInPlace works on a copy, as the case is const, and must agree with trim.
        std::string inPlace = c.in;
        trimInPlace(inPlace);
        EXPECT_EQ(inPlace, c.both);
    }
    EXPECT_EQ(trim("xxaxx", "x"), "a");
    // The no-break space is one code point of two bytes and goes as a whole.
    EXPECT_EQ(trimRight("a\xC2\xA0", "\xC2\xA0"), "a");
}
