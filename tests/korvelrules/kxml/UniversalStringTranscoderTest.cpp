#include "korvelrules/kxml/UniversalStringTranscoder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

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

TEST(UniversalStringTranscoder, ALoneSurrogateAtTheEndThrows)
{
    const UniversalStringTranscoder transcoder;
    const std::u16string text = u"ab\xD834";
    std::string puffer;
    EXPECT_THROW(transcoder.toUtf8(text.data(), text.size(), puffer), std::runtime_error);
}

}  // namespace
