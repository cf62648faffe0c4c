/*
 * Checks the random integers and texts by properties that must hold for each draw, since the
 * values themselves are not known in advance. Loops repeat the draws to make a rare violation
 * likely to show. The last test compares generators with fixed seeds.
 */
#include "util/RandomGenerator.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

using tavo::util::RandomGenerator;

TEST(RandomGenerator, DrawsIntegersFromTheHalfOpenRange)
{
    RandomGenerator g;
    EXPECT_THROW(g.nextInt(5, 5), std::range_error);
    EXPECT_THROW(g.nextInt(6, 5), std::range_error);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        // The upper bound is excluded, so 5 is the only value this range can give.
        EXPECT_EQ(g.nextInt(5, 6), 5);
        const int v = g.nextInt(-2, 2);
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 2);
        seen.insert(v);
        EXPECT_GE(g.nextInt(), 0);
    }
    // All of -2, -1, 0 and 1 must have come up. With even draws, the chance of 200 draws missing a
    // given one is about 1 in 10 to the power of 25.
    EXPECT_EQ(seen.size(), 4u);
}

TEST(RandomGenerator, BuildsTextsOverTheAlphabetWithoutExcludedParts)
{
    RandomGenerator g;
    EXPECT_EQ(RandomGenerator::kAlphabet.size(), 34u);
    for (int i = 0; i < 300; ++i) {
        // Exclusions apply to substrings: "AB" bars that pair, while A and B may still appear
        // apart.
        const std::string text = g.randomString(3, {"1", "AB"});
        ASSERT_EQ(text.size(), 3u);
        EXPECT_EQ(text.find('1'), std::string::npos);
        EXPECT_EQ(text.find("AB"), std::string::npos);
        EXPECT_EQ(text.find_first_not_of(RandomGenerator::kAlphabet), std::string::npos) << text;
        EXPECT_EQ(text.find_first_of("0O"), std::string::npos) << text;
    }
    EXPECT_EQ(g.randomString(0), "");
}

TEST(RandomGenerator, GivesUpWhenTheExclusionsRuleOutEveryText)
{
    std::set<std::string> all;
    // With each single character excluded no text of length 3 can pass, so the generator must
    // throw instead of drawing for ever.
    for (char c : RandomGenerator::kAlphabet) {
        all.insert(std::string(1, c));
    }
    RandomGenerator g;
    EXPECT_THROW(g.randomString(3, all), std::runtime_error);
}

TEST(RandomGenerator, ASeedFixesTheDraws)
{
    RandomGenerator a(42);
    RandomGenerator b(42);
    RandomGenerator c(43);
    const std::string x = a.randomString(12);
    EXPECT_EQ(x, b.randomString(12));
    EXPECT_NE(x, c.randomString(12));
}
