#include "korvelrules/kxml/UniversalStringTranscoder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <xercesc/util/XMLString.hpp>

namespace {

using korvelrules_51_0::UniversalStringTranscoder;

struct Fall {
    std::u16string utf16;
    std::string utf8;
};

// ASCII goes straight, the rest from the first other unit through the transcoder: every split
// point gives the whole text, and the text goes back unchanged. The buffer's earlier content
// never shows.
TEST(UniversalStringTranscoder, ConvertsWholeTextsWhereverTheFirstOtherUnitStands)
{
    const std::string lang(40, 'x');
    const Fall faelle[] = {
        {u"", ""},
        {u"E3000901", "E3000901"},
        {u"\u00e4bc", "\xC3\xA4" "bc"},
        {u"ab\u00e4", "ab\xC3\xA4"},
        {u"Stra\u00dfe 12 \u20ac", "Stra\xC3\x9F" "e 12 \xE2\x82\xAC"},
        {u"a\U0001D11Eb", "a\xF0\x9D\x84\x9E" "b"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {std::u16string(lang.begin(), lang.end()) + u"\u00e4", lang + "\xC3\xA4"},
        {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
    };
    const UniversalStringTranscoder transcoder;
    std::string puffer = "alter Inhalt, der laenger ist als jeder Fall hier";
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.utf8);
        transcoder.toUtf8(fall.utf16.data(), fall.utf16.size(), puffer);
        EXPECT_EQ(puffer, fall.utf8);
        if (fall.utf16.find(u'\0') == std::u16string::npos) {
            EXPECT_EQ(transcoder.toUtf8(fall.utf16.c_str()), fall.utf8);
            XMLCh* zurueck = transcoder.fromUtf8(fall.utf8);
            EXPECT_EQ(std::u16string(zurueck), fall.utf16);
            xercesc::XMLString::release(&zurueck);
        }
    }
    EXPECT_EQ(transcoder.toUtf8(nullptr), "");
}

// ASCII is taken in blocks of units: one other unit at any place of a block or of the rest, with
// the units right below and above the ASCII range, gives the whole text.
TEST(UniversalStringTranscoder, OneOtherUnitAnywhereInBlocksAndRest)
{
    const Fall einheiten[] = {
        {u"\u007f", "\x7F"},
        {u"\u0080", "\xC2\x80"},
        {u"\u00e4", "\xC3\xA4"},
        {u"\uffff", "\xEF\xBF\xBF"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
    };
    const UniversalStringTranscoder transcoder;
    std::string puffer;
    std::vector<std::pair<std::size_t, std::size_t>> faelle;  // length, place of the other unit
    for (std::size_t laenge = 1; laenge <= 26; ++laenge) {
        for (std::size_t stelle = 0; stelle < laenge; ++stelle) {
            faelle.emplace_back(laenge, stelle);
        }
    }
    // Around the length up to which texts are narrowed on the stack.
    for (const std::size_t laenge : {255u, 256u, 257u, 300u}) {
        for (const std::size_t stelle : {0u, 8u, 250u, 255u, 256u, 299u}) {
            if (stelle < laenge) {
                faelle.emplace_back(laenge, stelle);
            }
        }
    }
    for (const auto& [laenge, stelle] : faelle) {
        for (const Fall& einheit : einheiten) {
            std::u16string utf16(laenge, u'a');
            std::string utf8(laenge, 'a');
            for (std::size_t k = 0; k < laenge; ++k) {
                utf16[k] = utf8[k] = static_cast<char>('a' + k % 26);
            }
            utf16.replace(stelle, 1, einheit.utf16);
            utf8.replace(stelle, 1, einheit.utf8);
            transcoder.toUtf8(utf16.data(), utf16.size(), puffer);
            ASSERT_EQ(puffer, utf8) << laenge << " " << stelle << " " << einheit.utf8;
        }
    }
}

TEST(UniversalStringTranscoder, ALoneSurrogateAtTheEndThrows)
{
    const UniversalStringTranscoder transcoder;
    const std::u16string text = u"ab\xD834";
    std::string puffer;
    EXPECT_THROW(transcoder.toUtf8(text.data(), text.size(), puffer), std::runtime_error);
}

}  // namespace
