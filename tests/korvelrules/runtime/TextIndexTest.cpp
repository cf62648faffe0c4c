// The read-only text index of the metadata against std::map, the map it stands in for.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "korvelrules/runtime/TextIndex.h"

namespace runtimetest {
namespace {

using korvelrules_51_0::TextIndex;

TEST(TextIndex, FindsExactlyTheKeysAddedWhateverTheirLengthOrBytes)
{
    // Lengths around the eight-byte words of the hash, the short-string buffer and bytes that
    // a C string would end at or that differ only in the last, partial word.
    const std::string schluessel[] = {"",
                                      "E",
                                      "E300090",
                                      "E3000901",
                                      "E30009010",
                                      "/USt2A/Allg/Unt",
                                      "/USt2A/Allg/Unte",
                                      "/USt2A/Allg/Unternehmen/E3000901",
                                      "/USt2A/Allg/Unternehmen/E3000902",
                                      std::string("A\0B", 3),
                                      std::string("A\0C", 3),
                                      std::string("A\0", 2),
                                      "Stra\xc3\x9f" "e \xf0\x9f\x98\x80",
                                      std::string(100000, 'x')};
    TextIndex<int> index;
    EXPECT_EQ(nullptr, index.finde("E3000901"));
    int wert = 0;
    for (const std::string& s : schluessel) {
        EXPECT_TRUE(index.einfuegen(s, ++wert)) << s.substr(0, 40);
    }
    EXPECT_EQ(std::size(schluessel), index.size());
    wert = 0;
    for (const std::string& s : schluessel) {
        const int* gefunden = index.finde(s);
        ASSERT_NE(nullptr, gefunden) << s.substr(0, 40);
        EXPECT_EQ(++wert, *gefunden);
    }
    for (const std::string& fehlt :
         {std::string("A"), std::string("E30009011"), std::string("/USt2A/Allg/Unternehmen/E300090"),
          std::string(99999, 'x')}) {
        EXPECT_EQ(nullptr, index.finde(fehlt)) << fehlt.substr(0, 40);
    }
}

TEST(TextIndex, AddingKeepsTheFirstValueAndReplacingTakesTheLast)
{
    TextIndex<std::string> index;
    EXPECT_TRUE(index.einfuegen("/A/E1", "erster"));
    EXPECT_FALSE(index.einfuegen("/A/E1", "zweiter"));
    EXPECT_EQ("erster", *index.finde("/A/E1"));
    index.ersetze("/A/E1", "dritter");
    index.ersetze("/A/E2", "neu");
    EXPECT_EQ("dritter", *index.finde("/A/E1"));
    EXPECT_EQ("neu", *index.finde("/A/E2"));
    EXPECT_EQ(2u, index.size());
}

TEST(TextIndex, AgreesWithAMapOverManyKeysAddedAndReplaced)
{
    // Field names of one shape, so that many keys share all but a few bytes, added,
    // replaced and asked for in random order while the index grows many times.
    std::mt19937 zufall(7);
    std::uniform_int_distribution<int> nummer(0, 60000);
    std::map<std::string, int> erwartet;
    TextIndex<int> index;
    for (int i = 0; i < 40000; ++i) {
        const std::string s = (i % 3 == 0 ? "/USt2A/Tabelle/E" : "E") + std::to_string(nummer(zufall));
        if (i % 5 == 0) {
            erwartet[s] = i;
            index.ersetze(s, i);
        } else {
            EXPECT_EQ(erwartet.emplace(s, i).second, index.einfuegen(s, i));
        }
    }
    EXPECT_EQ(erwartet.size(), index.size());
    for (int n = 0; n <= 60000; ++n) {
        for (const std::string& s : {"E" + std::to_string(n), "/USt2A/Tabelle/E" + std::to_string(n)}) {
            const auto it = erwartet.find(s);
            const int* gefunden = index.finde(s);
            ASSERT_EQ(it != erwartet.end(), gefunden != nullptr) << s;
            if (gefunden != nullptr) {
                EXPECT_EQ(it->second, *gefunden) << s;
            }
        }
    }
}

} // namespace
} // namespace runtimetest
