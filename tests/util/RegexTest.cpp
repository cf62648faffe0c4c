/*
 * Tests regular expressions on PCRE2: Pattern holds the compiled expression, and Matcher walks its
 * matches through one subject string. The Matcher works on the caller's string and keeps only
 * offsets into it, so several tests rewrite that string between searches and check that the old
 * offsets are fitted to the new text. find() goes on from the last match, findFirst() starts again
 * at the beginning, and a failed search leaves the last match in place.
 */
#include "util/Matcher.h"
#include "util/Pattern.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace tavo::util;

TEST(Pattern, RefusesAnInvalidExpressionWithItsText)
{
    try {
        Pattern p("(ab", true);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Pattern (ab nicht valide");
    }
}

TEST(Pattern, TreatsCrAndLfAsNewlines)
{
    // Multiline mode lets ^ and $ match at line breaks inside the text. The subject with bare CR
    // matches only if CR counts as a newline by itself.
    const Pattern p("^b$", false, PCRE2_MULTILINE);
    for (const std::string subject : {"a\rb\rc", "a\nb\nc", "a\r\nb\r\nc"}) {
        Matcher m(p, subject);
        EXPECT_TRUE(m.find()) << testing::PrintToString(subject);
    }
}

TEST(Matcher, WalksMatchesWithPrefixGroupsAndSuffix)
{
    const Pattern p("\\$(\\w+)(!)?", true);
    const std::string text = "Hallo $name, Nr. $nr! Ende";
    Matcher m(p, text);
    EXPECT_EQ(m.suffix(), text);
    EXPECT_EQ(m.prefix(), "");
    // The count includes group 0, the whole match, so two pairs of parentheses give 3.
    EXPECT_EQ(m.groupCount(), 3u);

    ASSERT_TRUE(m.find());
    EXPECT_EQ(m.prefix(), "Hallo ");
    EXPECT_EQ(m.group(0), "$name");
    EXPECT_EQ(m.group(1), "name");
    EXPECT_EQ(m.group(2), ""); // did not take part
    EXPECT_EQ(m.group(3), ""); // beyond the groups
    EXPECT_EQ(m.suffix(), ", Nr. $nr! Ende");

    ASSERT_TRUE(m.find());
    // The prefix runs from the end of the previous match, not from the start of the subject;
    // joining prefixes and replacements therefore rebuilds the text without gaps.
    EXPECT_EQ(m.prefix(), ", Nr. ");
    EXPECT_EQ(m.group(2), "!");
    EXPECT_FALSE(m.find());
    EXPECT_EQ(m.group(1), "nr"); // a failed search changes nothing
    ASSERT_TRUE(m.findFirst());
    EXPECT_EQ(m.group(1), "name");
    EXPECT_EQ(m.prefix(), "Hallo ");
}

TEST(Matcher, FailedFindFirstKeepsTheLastMatch)
{
    const Pattern p("\\$(\\w+)", true);
    std::string text = "a $x b";
    Matcher m(p, text);
    ASSERT_TRUE(m.find());
    text = "a $x b, keine Variable mehr";
    // The "$x" is overwritten with the same number of bytes, so the search finds nothing while the
    // stored offsets 2 and 4 still split the new text in the same places.
    text.replace(2, 2, "..");
    EXPECT_FALSE(m.findFirst());
    EXPECT_EQ(m.prefix(), "a ");
    EXPECT_EQ(m.suffix(), " b, keine Variable mehr");
}

TEST(Matcher, RewrittenSubjectGoesOnFromACharacterBoundary)
{
    const Pattern p("\\$(\\w)\\$", true);
    std::string text = "$a$ und $b$";
    Matcher m(p, text);
    ASSERT_TRUE(m.find());
    // The stored end (3) now lies inside the second "\xC3\xA4".
    text = "\xC3\xA4\xC3\xA4 und $b$";
    // The search moves on from 3 to 4, the next character boundary, which is why the prefix starts
    // with the blank after the second letter.
    ASSERT_TRUE(m.find());
    EXPECT_EQ(m.group(1), "b");
    EXPECT_EQ(m.prefix(), " und ");
    EXPECT_EQ(m.suffix(), "");
    text = "\xE2\x82\xAC\xF0\x9F\x98\x80";
    // The stored end is now 12, but the new text has only 7 bytes; the search must report no match
    // and not read behind the end.
    EXPECT_FALSE(m.find());
}

TEST(Matcher, MatchesOnlyTheWholeSubject)
{
    const Pattern p("[0-9]+", false);
    const std::string whole = "2023";
    const std::string part = "VZ 2023";
    Matcher a(p, whole);
    Matcher b(p, part);
    // The second subject contains a match as well, but one that doesn't cover the text from start
    // to end.
    EXPECT_TRUE(a.matches());
    EXPECT_FALSE(b.matches());
}

TEST(Matcher, StepsOverEmptyMatchesOneCodePointAtATime)
{
    const Pattern p("x*", true);
    const std::string text = "a\xC3\xA4x";
    Matcher m(p, text);
    std::vector<std::string> found;
    // The guard ends the loop even if an empty match were found at the same place again and again.
    for (int guard = 0; guard < 10 && m.find(); ++guard) {
        found.push_back(m.group(0));
    }
    // Empty matches at offsets 0 and 1, then "x" at 3, then an empty one at the end. Offset 2 is
    // inside the two-byte letter and must be skipped.
    EXPECT_EQ(found, (std::vector<std::string>{"", "", "x", ""}));
}

TEST(Matcher, ToleratesASubjectRewrittenBetweenSearches)
{
    const Pattern p("\\$(\\w+)", true);
    std::string text = "Wert: $betrag Euro";
    Matcher m(p, text);
    ASSERT_TRUE(m.findFirst());
    text = m.prefix() + "12";
    // The stored offsets are cut to the current, shorter text.
    EXPECT_EQ(m.suffix(), "");
    // The match covered 6 to 13 and its group 7 to 13. The new text is 8 bytes long, so both ends
    // become 8, which leaves "12" for the match and "2" for the group.
    EXPECT_EQ(m.group(1), "2");
    EXPECT_EQ(m.group(0), "12");
    EXPECT_EQ(m.prefix(), "Wert: ");
    EXPECT_FALSE(m.find());
    EXPECT_FALSE(m.findFirst());
}

TEST(Matcher, ReportsMatchErrorsOtherThanNoMatch)
{
    const Pattern p("a", true);
    // C3 announces a two-byte character, but "(" can't continue it. PCRE2 reports invalid UTF-8,
    // which must not pass for a plain "no match".
    const std::string broken = "\xC3(a";
    Matcher m(p, broken);
    EXPECT_THROW(m.find(), std::runtime_error);
}

TEST(Pattern, ReportsTheUnicodeVersionOfTheBuild)
{
    const std::string version = getUnicodeVersion();
    ASSERT_FALSE(version.empty());
    // PCRE2 counts the terminating zero in the length it reports for this text, and that zero must
    // not end up in the string.
    EXPECT_EQ(version.find('\0'), std::string::npos);
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
}
