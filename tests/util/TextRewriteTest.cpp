/*
 * Checks the text helpers that join, pad, replace, filter, shorten, encode and mask strings,
 * mainly by comparing results with literals. Text is UTF-8 held in byte strings, and the non-ASCII
 * cases tell whether a helper counts bytes or code points. The helpers stand alone, except that
 * urlDecode and unmaskText are also fed the output of their counterparts.
 */
#include "util/TextRewrite.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tavo::util;

TEST(Joining, ListsAlternativesAndSeparatedSets)
{
    EXPECT_EQ(joinAlternatives({}), "{ leer! }");
    EXPECT_EQ(joinAlternatives({"A"}), "A");
    EXPECT_EQ(joinAlternatives({"A", "B"}), "A oder B");
    EXPECT_EQ(joinAlternatives({"A", "B", "C"}), "A, B oder C");
    // The elements come out sorted, and the separator follows the last one too.
    EXPECT_EQ(concatWithSeparator({"b", "a"}, ";"), "a;b;");
    EXPECT_EQ(concatWithSeparator({}, ";"), "");
}

TEST(Padding, CountsCodePoints)
{
    EXPECT_EQ(padLeft("\xC3\x84", 3, '0'), "00\xC3\x84");
    EXPECT_EQ(padLeft("abcd", 3, '0'), "abcd");
    EXPECT_EQ(padRight("a", 3, 0x20AC), "a\xE2\x82\xAC\xE2\x82\xAC");
    EXPECT_EQ(ensurePrefix("/a", "/"), "/a");
    EXPECT_EQ(ensurePrefix("a", "/"), "/a");
    EXPECT_EQ(ensureSuffix("a\\", "\\"), "a\\");
    EXPECT_EQ(ensureSuffix("a", "\\"), "a\\");
}

TEST(Replacing, NeverRescansInsertedTextButRemovesJoinedOccurrences)
{
    EXPECT_EQ(replaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(replaceAll("${wert} und ${wert}", "${wert}", "ja"), "ja und ja");
    EXPECT_EQ(replaceAll("abc", "", "x"), "abc");
    // Taking out the inner "ab" joins the outer a and b to a new "ab", which goes as well.
    EXPECT_EQ(removeAll("aabb", "ab"), "");
    EXPECT_EQ(removeAll("xaabbx", "ab"), "xx");
    // The leftmost occurrence goes first: without bytes 0 to 2, "ba" is left.
    EXPECT_EQ(removeAll("ababa", "aba"), "ba");
    EXPECT_EQ(removeAll("abc", ""), "abc");
    EXPECT_EQ(removeChar("1 2-3.4", ' '), "12-3.4");
    EXPECT_EQ(removeChar("\xC3\xA4" "a\xC3\xA4", 0xE4), "a");
    EXPECT_EQ(removeAnyOf("1 2-3.4", " -."), "1234");
    // ä and ö share their first byte, so a set compared byte by byte would damage the ä.
    EXPECT_EQ(removeAnyOf("\xC3\xA4" "b\xC3\xB6", "\xC3\xB6"), "\xC3\xA4" "b");
}

TEST(Filtering, KeepsTheChosenCharacters)
{
    EXPECT_EQ(extractDigits("VZ 2023\xC2\xB2"), "2023");
    EXPECT_EQ(keepLettersAndDigits("M\xC3\xBCller-Str. 5"), "MllerStr5");
    EXPECT_EQ(keepGermanLettersAndDigits("M\xC3\xBCller-Stra\xC3\x9F" "e 5 \xC3\xA9"), "M\xC3\xBCllerStra\xC3\x9F" "e5");
}

TEST(FormatText, FormatsWithinTheMaximumLength)
{
    EXPECT_EQ(formatText(64, "%s-%03d", "Blatt", 7), "Blatt-007");
    EXPECT_EQ(formatText(4, "%s", "abcdef"), "abcd");
    EXPECT_EQ(formatText(2, "%s", "\xC3\xA4\xC3\xB6"), "\xC3\xA4");
    EXPECT_EQ(formatText(3, "%s", "\xC3\xA4\xC3\xB6"), "\xC3\xA4"); // no half character at the cut
    EXPECT_EQ(formatText(3, "%s", "a\xE2\x82\xAC"), "a");
    EXPECT_EQ(formatText(4, "%s", "a\xE2\x82\xAC"), "a\xE2\x82\xAC");
    // The emoji needs bytes 1 to 4, so a limit of 4 bytes drops it whole and leaves "a".
    EXPECT_EQ(formatText(4, "%s", "a\xF0\x9F\x98\x80"), "a");
    EXPECT_EQ(formatText(2, "%s", "a\xF0\x9F\x98\x80"), "a");
    EXPECT_EQ(formatText(5, "%s", "a\xF0\x9F\x98\x80" "b"), "a\xF0\x9F\x98\x80");
    EXPECT_EQ(formatText(0, "%s", "a"), "");
    EXPECT_EQ(formatText(8, "%s", ""), "");
}

TEST(UrlEncoding, EncodesReservedAndNonAsciiBytes)
{
    EXPECT_EQ(urlEncode("a/b c"), "a%2Fb%20c");
    EXPECT_EQ(urlEncode("\xC3\xA4"), "%C3%A4");
    EXPECT_EQ(urlEncode("$&+,/:;=?@ #%"), "%24%26%2B%2C%2F%3A%3B%3D%3F%40%20%23%25");
    EXPECT_EQ(urlEncode("a~\x7F\n"), "a~\x7F%0A");
    EXPECT_EQ(urlDecode("%41%42+c"), "AB+c");
    EXPECT_EQ(urlDecode("a%2fb%C3%A4"), "a/b\xC3\xA4");
    EXPECT_EQ(urlDecode(urlEncode("x=1&y=\xE2\x82\xAC")), "x=1&y=\xE2\x82\xAC");
    // Signs and blanks before a digit are refused too, though strtol would take them.
    for (const char* bad : {"%G1", "%41%4", "%", "%-1", "% 1", "%+F"}) {
        EXPECT_THROW(urlDecode(bad), std::invalid_argument) << bad;
    }
}

TEST(Masking, RoundTripsAndRejectsMalformedInput)
{
    const std::string secret = "Druckvorlage-Schl\xC3\xBCssel";
    const std::string masked = maskText(secret);
    EXPECT_EQ(masked.size(), 2 * secret.size());
    EXPECT_EQ(masked.find("Druck"), std::string::npos);
    EXPECT_EQ(unmaskText(masked), secret);
    EXPECT_EQ(unmaskText(""), "");
    // Malformed input gives an empty string, just as empty input does, so the result alone does
    // not tell the two apart.
    EXPECT_EQ(unmaskText("ABC"), "");
    EXPECT_EQ(unmaskText("ZZ"), "");
}
