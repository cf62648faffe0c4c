/*
 * Checks UTF-8 decoding, encoding, stepping, case mapping and the test for permitted characters.
 * The decoder covers sequences of one to three bytes; a four-byte form is invalid to it, and
 * isValidUtf8 and checkPermittedText refuse it too. Places are reported through a position
 * argument or a returned offset, with npos for no place or the end. Many tables pair an input with
 * both its result and its position, as a caller needs both to go on after bad bytes.
 */
#include "util/Utf8.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace tavo::util;

TEST(ReadCodePoint, DecodesAndAdvancesOverValidAndInvalidSequences)
{
    struct Case {
        std::string text;
        CodePoint expected;
        // One byte for an invalid sequence whatever its length, so reading starts again at the
        // next byte.
        std::size_t advance;
    };
    const Case cases[] = {
        {"A", 'A', 1},
        {"\xC3\x84", 0xC4, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xC3", kInvalidCodePoint, 1},          // cut off
        {"\xC3\x41", kInvalidCodePoint, 1},      // bad continuation
        {"\x80", kInvalidCodePoint, 1},          // stray continuation
        {"\xF0\x9F\x98\x80", kInvalidCodePoint, 1}, // four-byte form
        {"\xC0\xAF", kInvalidCodePoint, 1},      // overlong '/'
        {"\xC1\xBF", kInvalidCodePoint, 1},      // overlong
        {"\xE0\x80\xAF", kInvalidCodePoint, 1},  // overlong '/'
        {"\xE0\x9F\xBF", kInvalidCodePoint, 1},  // overlong U+07FF
        {"\xED\xA0\x80", kInvalidCodePoint, 1},  // surrogate U+D800
        {"\xED\x9F\xBF", 0xD7FF, 3},
        {"\xE0\xA0\x80", 0x0800, 3},
    };
    for (const auto& c : cases) {
        std::size_t pos = 0;
        EXPECT_EQ(readCodePoint(pos, c.text), c.expected) << testing::PrintToString(c.text);
        EXPECT_EQ(pos, c.advance) << testing::PrintToString(c.text);
    }
    std::size_t pos = 0;
    const std::string resync = "\xC3\x41";
    readCodePoint(pos, resync);
    EXPECT_EQ(readCodePoint(pos, resync), 'A');
    // At the end of the text the value is the same as for a bad sequence; only pos, now npos,
    // tells the two apart.
    EXPECT_EQ(readCodePoint(pos, resync), kInvalidCodePoint);
    EXPECT_EQ(pos, npos);
}

TEST(IsValidUtf8, RejectsWhatReadCodePointRejectsAtTheOffendingByte)
{
    struct Case {
        std::string text;
        bool valid;
        // For a refused text, the byte that breaks the sequence: in x E0 80 AF that is 80 at
        // offset 2, which cannot follow E0. A sequence cut off by the end gives the last byte
        // present. A valid text gives its last byte as well, and an empty one npos.
        std::size_t errorPos;
    };
    const Case cases[] = {
        {"", true, npos},
        {"ab\xC3\xA4", true, 3},
        {"a\xF0\x9F\x98\x80", false, 1},
        {"\xC0\x80", false, 0},
        {"x\xE0\x80\xAF", false, 2},
        {"\xED\xA0\x80", false, 1},
        {"ab\xE2\x82", false, 3},
        {"\xC3\x41", false, 1},
    };
    for (const auto& c : cases) {
        // A start value that no case expects, so each case also proves that pos is written.
        std::size_t pos = 7;
        EXPECT_EQ(isValidUtf8(c.text, pos), c.valid) << testing::PrintToString(c.text);
        EXPECT_EQ(pos, c.errorPos) << testing::PrintToString(c.text);
    }
}

TEST(Utf8Offsets, StepForwardAndBackOverSequences)
{
    const std::string text = "a\xC3\xA4\xE2\x82\xAC";
    EXPECT_EQ(nextCodePointOffset(0, text), 1u);
    EXPECT_EQ(nextCodePointOffset(1, text), 3u);
    // The size comes back once before the next step gives npos.
    EXPECT_EQ(nextCodePointOffset(3, text), 6u);
    EXPECT_EQ(nextCodePointOffset(6, text), npos);
    EXPECT_EQ(lastCodePointStart(npos, text), 3u);
    EXPECT_EQ(lastCodePointStart(3, text), 1u);
    EXPECT_EQ(lastCodePointStart(1, text), 0u);
    // npos means that the start was reached, but as an argument it means the end of the text, so a
    // backward loop must stop here or it begins again.
    EXPECT_EQ(lastCodePointStart(0, text), npos);
    EXPECT_EQ(utf8Length(text), 3u);
    EXPECT_EQ(utf8Length("a\xC3"), 2u); // invalid: byte length
    EXPECT_EQ(utf8Length(""), 0u);
}

TEST(WriteCodePoint, RoundTripsEveryCodePointOfThePlane)
{
    for (unsigned c = 0; c < 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        std::ostringstream out;
        writeCodePoint(out, static_cast<CodePoint>(c));
        std::size_t pos = 0;
        // ASSERT ends the test at the first bad code point instead of reporting thousands.
        ASSERT_EQ(readCodePoint(pos, out.str()), c);
        ASSERT_EQ(pos, out.str().size());
    }
}

TEST(CaseMapping, FollowsTheCharacterTable)
{
    struct Case {
        std::string in;
        std::string lower;
        // Not the inverse of lower: U+1E9E becomes ß, but ß stays. The length can change too, as ǰ
        // in two bytes becomes J and a caron in three.
        std::string upper;
    };
    const Case cases[] = {
        {"Stra\xC3\x9F" "e", "stra\xC3\x9F" "e", "STRA\xC3\x9F" "E"},             // ß stays under toUpper
        {"\xE1\xBA\x9E", "\xC3\x9F", "\xE1\xBA\x9E"},                              // U+1E9E -> ß
        {"\xC5\xB8\xC3\xBF", "\xC3\xBF\xC3\xBF", "\xC5\xB8\xC5\xB8"},              // Ÿ and ÿ are partners
        {"\xC4\xB0\xC4\xB1", "\xC4\xB0\xC4\xB1", "\xC4\xB0\xC4\xB1"},              // İ ı have none
        {"\xC7\xB0", "\xC7\xB0", "J\xCC\x8C"},                                     // ǰ upper: two code points
        {"J\xCC\x8C", "\xC7\xB0", "J\xCC\x8C"},                                    // J + caron lower: ǰ
        {":\xCC\x8C", ":\xCC\x8C", ":\xCC\x8C"},
        {"\xE1\xBB\xB8x", "\xE1\xBB\xB9x", "\xE1\xBB\xB8X"},                       // sorted part
        {"a\xFF" "B", "a\xFF" "b", "A\xFF" "B"},                                   // stray byte copied
        {"J\xFF\xCC\x8C", "j\xFF\xCC\x8C", "J\xFF\xCC\x8C"},                          // byte between: no join
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toLower(c.in), c.lower) << testing::PrintToString(c.in);
        EXPECT_EQ(toUpper(c.in), c.upper) << testing::PrintToString(c.in);
    }
    EXPECT_EQ(compareIgnoreCase("\xC3\x84pfel", "\xC3\xA4PFEL"), 0);
    EXPECT_LT(compareIgnoreCase("ab", "ABC"), 0);
    EXPECT_GT(compareIgnoreCase("b", "A"), 0);
}

TEST(PermittedText, ChecksTableMembershipCombiningMarksAndStrictSet)
{
    struct Case {
        std::string text;
        bool strict;
        bool permitted;
        // Start of the refused character, which for a combining mark is the mark and not its base:
        // 1 in A plus circumflex. It is npos when the text is permitted.
        std::size_t errorPos;
    };
    const Case cases[] = {
        {"", true, true, npos},
        {"Ab\xE2\x82\xAC", true, true, npos},
        {"A\xCC\x82", false, false, 1},
        {"A\xCC\x82", true, false, 1},
        {"N\xCC\x82", false, true, npos},
        {"N\xCC\x82", true, false, 1},
        {"J\xCC\x8C", false, true, npos},
        {"j\xCC\x8C", false, false, 1},
        {"n\xCC\x82\xCC\x82", false, true, npos}, // a mark keeps the base
        {"\xC2\xA9", false, true, npos},
        {"\xC2\xA9", true, false, 0},
        {"ab\xC8\x99", false, true, npos},
        {"ab\xC8\x99", true, false, 2},
        {"a\tb", false, true, npos},
        {"a\tb", true, false, 1},
        {"x\xC0\xAF", false, false, 1},           // overlong '/' is no '/'
        {"x\xF0\x9F\x98\x80", false, false, 1},
        {"\xE2\x84\xA2", false, false, 0},        // U+2122 not in the table
    };
    for (const auto& c : cases) {
        std::size_t pos = 0;
        EXPECT_EQ(checkPermittedText(c.text, c.strict, pos), c.permitted) << testing::PrintToString(c.text);
        EXPECT_EQ(pos, c.errorPos) << testing::PrintToString(c.text);
        EXPECT_EQ(isPermittedText(c.text, c.strict), c.permitted);
    }
}

TEST(FindOutsideStrictSet, PointsPastTheFirstCharacterOutside)
{
    EXPECT_EQ(findOutsideStrictSet("abc", false), npos);
    EXPECT_EQ(findOutsideStrictSet("", false), npos);
    // The offset lies behind the character found, here 1 + 1, whereas checkPermittedText reports
    // where it begins. The flag lets the line break through.
    EXPECT_EQ(findOutsideStrictSet("a\nb", false), 2u);
    EXPECT_EQ(findOutsideStrictSet("a\nb", true), npos);
    EXPECT_EQ(findOutsideStrictSet("a\xC2\xA9", true), 3u);
    EXPECT_EQ(findOutsideStrictSet("a\xFF", true), 2u);
}

TEST(DumpCharacterTable, ListsEveryCodePointUpToTheEuroSign)
{
    std::ostringstream out;
    EXPECT_EQ(dumpCharacterTable(out), 8364);
    const std::string text = out.str();
    // Codes 9 to 13 in order: 0xffff stands where a code is not in the table, as for 11 and 12.
    EXPECT_NE(text.find("0x9, 0xa, 0xffff, 0xffff, 0xd, "), std::string::npos);
    EXPECT_NE(text.find("0x20ac, "), std::string::npos);
    EXPECT_EQ(text.substr(0, 6), "0xffff");
}
