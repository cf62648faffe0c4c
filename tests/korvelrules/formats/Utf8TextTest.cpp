/*
 * Pins down how UTF-8 text is measured, walked, cut and written by code point, and what happens at
 * invalid bytes and at the end of the text.
 */
#include "korvelrules/formats/Utf8Text.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

using namespace korvelrules_51_0;

TEST(Utf8Text, LengthCountsCodePointsOrBytesOfInvalidText)
{
    struct Fall {
        std::string text;
        unsigned laenge;
    };
    const Fall faelle[] = {
        {"", 0},
        {"M\xC3\xBCller", 6},            // six letters, one umlaut, seven bytes
        {"Euro \xE2\x82\xAC", 6},        // three-byte sequence
        {"ab\xC3", 3},                   // lone lead byte at the end: byte length
        {"a\x80z", 3},                   // continuation byte in lead position
        {"\xF0\x9F\x98\x80x", 2},        // four-byte sequence
        {"\xE2\x82", 2},                 // truncated sequence
    };
    for (const Fall& fall : faelle) {
        EXPECT_EQ(utf8Length(fall.text), fall.laenge) << fall.text;
    }
}

TEST(Utf8Text, NextCodePointAdvancesOnlyOverValidSequences)
{
    const std::string text = "\xC3\xA4\x80";
    unsigned position = 0;
    // The bytes C3 A4 carry the bits 00011 and 100100, together 0xE4.
    EXPECT_EQ(nextUtf8CodePoint(position, text), 0xE4);
    EXPECT_EQ(position, 2u);
    // Both failures return kKeinCodepoint, but the position tells them apart: it stays put on an
    // invalid byte and jumps to the largest unsigned value at the end of the text.
    EXPECT_EQ(nextUtf8CodePoint(position, text), kKeinCodepoint);
    EXPECT_EQ(position, 2u);
    position = 3;
    EXPECT_EQ(nextUtf8CodePoint(position, text), kKeinCodepoint);
    EXPECT_EQ(position, std::numeric_limits<unsigned>::max());
}

TEST(Utf8Text, SubstringCutsByCodePoints)
{
    // The literal is split because b and c are hex digits and would be read into the escape before
    // them.
    const std::string text = "\xC3\xA4" "bc\xE2\x82\xAC";
    EXPECT_EQ(utf8Substring(text, 1, 2), "bc");
    EXPECT_EQ(utf8Substring(text, 0, 1), "\xC3\xA4");
    EXPECT_EQ(utf8Substring(text, 2, 100), "c\xE2\x82\xAC");
    // Start plus count would wrap to 0 in unsigned arithmetic, yet the rest of the text is
    // expected.
    EXPECT_EQ(utf8Substring(text, 1, std::numeric_limits<unsigned>::max()), "bc\xE2\x82\xAC");
    EXPECT_EQ(utf8Substring(text, 9, 1), "");
}

TEST(Utf8Text, AppendWritesOneToFourBytes)
{
    std::ostringstream out;
    appendUtf8CodePoint(out, 'A');
    appendUtf8CodePoint(out, 0xDF);
    appendUtf8CodePoint(out, 0x20AC);
    appendUtf8CodePoint(out, 0x1F600);
    EXPECT_EQ(out.str(), "A\xC3\x9F\xE2\x82\xAC\xF0\x9F\x98\x80");
}
