/*
 * Tests the text helpers, the regular expression wrapper and the pattern cache. A Matcher joins a
 * Pattern with a subject string, and its groups are filled by matches(), so they read as empty
 * before the first search and after a failed one. The pattern tests run several matchers side by
 * side to show that their groups stay apart. The cache tests do the same across threads: workers
 * share one cached pattern, count failures in an atomic, and the count is checked once they are
 * joined.
 */
#include "korvelrules/engine/TextFunctions.h"

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "korvelrules/engine/Pattern.h"

namespace korvelrules_51_0 {
namespace {

// split appends to its output, so each call starts with a fresh vector and returns just its own
// pieces.
std::vector<std::string> teile(const std::string& text, char trenner) {
    std::vector<std::string> out;
    split(text, trenner, out);
    return out;
}

using Teile = std::vector<std::string>;

TEST(TextFunctions, SplitKeepsEmptyPieces) {
    // There is one more piece than there are separators, so an empty text gives one empty piece
    // and a lone separator gives two.
    EXPECT_EQ(teile("", ';'), Teile{""});
    EXPECT_EQ(teile(";", ';'), (Teile{"", ""}));
    EXPECT_EQ(teile("a;b;", ';'), (Teile{"a", "b", ""}));
    EXPECT_EQ(teile("a;;b", ';'), (Teile{"a", "", "b"}));
    EXPECT_EQ(teile("ab", ';'), Teile{"ab"});
    std::vector<std::string> angehaengt = {"x"};
    split("y", ';', angehaengt);
    EXPECT_EQ(angehaengt, (Teile{"x", "y"}));
    EXPECT_EQ(join({"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(join({}, ", "), "");
    EXPECT_EQ(joinChar({"a", "b"}, ';'), "a;b");
}

TEST(TextFunctions, TrimRemovesOnlyTheGivenCharacters) {
    EXPECT_EQ(trim(" \tx \r\n"), "x");
    EXPECT_EQ(trim(" a b "), "a b");
    EXPECT_EQ(trim(" \t "), "");
    // A text made up wholly of the given characters must end as empty, which is the edge where a
    // search for the first or last other character finds nothing.
    EXPECT_EQ(trimRight("000", "0"), "");
    EXPECT_EQ(trimLeft("000", "0"), "");
    EXPECT_EQ(trimLeft("0100", "0"), "100");
    EXPECT_EQ(trimRight("0100", "0"), "01");
    EXPECT_EQ(trimWith("xxaxx", "x"), "a");
    EXPECT_EQ(trimRight("", "0"), "");
}

TEST(TextFunctions, PrefixSuffixAndBlankTests) {
    EXPECT_TRUE(startsWith("abc", ""));
    EXPECT_FALSE(startsWith("ab", "abc"));
    EXPECT_TRUE(startsWith("abc", "ab"));
    EXPECT_TRUE(endsWith("abc", "bc"));
    EXPECT_FALSE(endsWith("c", "bc"));
    EXPECT_TRUE(startsWithBlank("\tx"));
    EXPECT_FALSE(startsWithBlank("\nx"));
    EXPECT_TRUE(endsWithBlank("x "));
    EXPECT_FALSE(endsWithBlank(""));
    EXPECT_TRUE(isNullOderLeer(""));
    EXPECT_TRUE(isNullOderLeer("null"));
    EXPECT_FALSE(isNullOderLeer("NULL"));
    EXPECT_TRUE(isBlank(" \t\r\n "));
    EXPECT_FALSE(isBlank(" x "));
    EXPECT_FALSE(isBlank("\v")) << "isBlank knows blank, tab, line feed and carriage return only";
}

TEST(TextFunctions, CharacterRewriting) {
    // Each character found in the set is replaced by the whole replacement text. The two strings
    // are not paired by position, so '.' and ',' both become "<>".
    EXPECT_EQ(ersetzeZeichen("a.b,c", ".,", "<>"), "a<>b<>c");
    EXPECT_EQ(replaceChar("a.b.c", '.', ','), "a,b,c");
    EXPECT_EQ(stripEnds("'x'"), "x");
    // The first and last characters go whatever they are. With one character these are the same,
    // and nothing is left.
    EXPECT_EQ(stripEnds("x"), "");
    EXPECT_EQ(toUpper("abz\xC3\xA4!"), "ABZ\xC3\xA4!") << "only a to z change";
    EXPECT_EQ(capitalize("abc"), "Abc");
    EXPECT_EQ(capitalize(""), "");
    EXPECT_EQ(countChar("a;b;c", ';'), 2u);
}

TEST(TextFunctions, ParseLongReadsLeadingDigitsAndSaturates) {
    EXPECT_EQ(parseLong("  -42abc"), -42);
    EXPECT_EQ(parseLong("+7"), 7);
    EXPECT_EQ(parseLong("abc"), 0);
    EXPECT_EQ(parseLong(""), 0);
    // Values beyond the 32-bit range stop at its limits instead of wrapping. The lower limit is
    // written as a subtraction because 2147483648 does not fit an int before the minus sign is
    // applied.
    EXPECT_EQ(parseLong("99999999999"), 2147483647);
    EXPECT_EQ(parseLong("-99999999999"), -2147483647 - 1);
}

TEST(Pattern, MatchesOnlyTheWholeSubject) {
    const Pattern zwei("[0-9]{2}", 0);
    const std::string gut = "12";
    const std::string zuLang = "123";
    const std::string davor = "a12";
    EXPECT_TRUE(Matcher(zwei, gut).matches());
    EXPECT_FALSE(Matcher(zwei, zuLang).matches());
    EXPECT_FALSE(Matcher(zwei, davor).matches());
    const Pattern alternative("a|ab", 0);
    const std::string ab = "ab";
    // The first branch "a" matches but leaves "b" over, so a check made after the search would
    // report no match.
    EXPECT_TRUE(Matcher(alternative, ab).matches()) << "end anchoring must make the engine try the longer branch";
    const std::string kaputt = "\xC3";
    EXPECT_FALSE(Matcher(Pattern(".", 0), kaputt).matches()) << "invalid UTF-8 is no match, not a crash";
}

TEST(Pattern, GroupsOfTheLastMatch) {
    const Pattern p("([A-Z]{2})-([0-9]+)", 0);
    const std::string text = "DE-123";
    Matcher m(p, text);
    // The count includes group 0, the whole match, so two pairs of parentheses give three.
    EXPECT_EQ(m.groupCount(), 3);
    EXPECT_EQ(m.group(1), "") << "nothing matched yet";
    ASSERT_TRUE(m.matches());
    EXPECT_EQ(m.group(0), "DE-123");
    EXPECT_EQ(m.group(1), "DE");
    EXPECT_EQ(m.group(2), "123");
    // A number beyond the last group reads as empty, just like a group that took no part, so an
    // empty result does not tell the two apart.
    EXPECT_EQ(m.group(5), "");
    const Pattern optional("(a)?b", 0);
    const std::string b = "b";
    Matcher ohneGruppe(optional, b);
    ASSERT_TRUE(ohneGruppe.matches());
    EXPECT_EQ(ohneGruppe.group(1), "");
}

TEST(Pattern, GroupsNeverShowAnEarlierMatch) {
    const Pattern drei("([a-z]+)-([0-9]+)-([0-9]+)", 0);
    const Pattern optional("([a-z]+)(-([0-9]+))?", 0);
    const std::string voll = "ab-12-34";
    const std::string kurz = "xyz";
    {
        // This matcher ends with the block, so m is made right after one with more groups has
        // gone. Nothing of "ab-12-34" may show in m before or after its own search.
        Matcher vorher(drei, voll);
        ASSERT_TRUE(vorher.matches());
    }
    Matcher m(optional, kurz);
    EXPECT_EQ(m.group(1), "") << "a matcher that has not searched yet has no groups";
    ASSERT_TRUE(m.matches());
    EXPECT_EQ(m.group(0), "xyz");
    EXPECT_EQ(m.group(1), "xyz");
    EXPECT_EQ(m.group(2), "") << "the optional group took no part";
    EXPECT_EQ(m.group(3), "");

    std::string wert = "de-12-34";
    Matcher wieder(drei, wert);
    ASSERT_TRUE(wieder.matches());
    EXPECT_EQ(wieder.group(2), "12");
    // The matcher reads the caller's string and keeps no copy, so the new text counts at the next
    // search. The subject must therefore outlive the matcher.
    wert = "nix";
    EXPECT_FALSE(wieder.matches());
    EXPECT_EQ(wieder.group(0), "") << "a failed search forgets the groups of the one before";
    EXPECT_EQ(wieder.group(2), "");

    // A long subject with a single greedy group checks that the length of a group is not cut.
    const std::string lang(5000, 'x');
    const Pattern xs("(x+)", 0);
    Matcher langer(xs, lang);
    ASSERT_TRUE(langer.matches());
    EXPECT_EQ(langer.group(1).size(), lang.size());
}

TEST(Pattern, NestedMatchersKeepTheirOwnGroups) {
    const Pattern paar("([A-Z]+)-([0-9]+)", 0);
    const std::string aussen = "DE-123";
    Matcher outer(paar, aussen);
    ASSERT_TRUE(outer.matches());

    // The strings are complete before the first matcher is made. Matchers refer to their subjects,
    // and a vector that grew in between would move the strings away from under them. For i = 2 the
    // text is "QQQ-2".
    std::vector<std::string> werte;
    for (int i = 0; i < 8; ++i)
        werte.push_back(std::string(static_cast<std::size_t>(i + 1), 'Q') + "-" + std::to_string(i));
    std::vector<std::unique_ptr<Matcher>> inner;
    for (const auto& wert : werte) {
        inner.push_back(std::make_unique<Matcher>(paar, wert));
        ASSERT_TRUE(inner.back()->matches()) << wert;
    }
    // More groups than most patterns have: the matcher needs a block with room for all.
    const Pattern viele("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)(m)(n)(o)(p)(q)(r)", 0);
    const std::string buchstaben = "abcdefghijklmnopqr";
    Matcher breit(viele, buchstaben);
    // Eighteen pairs of parentheses plus the whole match give 19, so 18 is the highest valid group
    // number.
    EXPECT_EQ(breit.groupCount(), 19);
    ASSERT_TRUE(breit.matches());
    EXPECT_EQ(breit.group(18), "r");

    // The outer matcher is read after the others have run on the same and on a wider pattern, so
    // storage shared between living matchers would show here.
    EXPECT_EQ(outer.group(1), "DE");
    EXPECT_EQ(outer.group(2), "123");
    for (std::size_t i = 0; i < inner.size(); ++i) {
        EXPECT_EQ(inner[i]->group(1), std::string(i + 1, 'Q'));
        EXPECT_EQ(inner[i]->group(2), std::to_string(i));
    }
}

TEST(Pattern, InvalidPatternNamesItself) {
    try {
        Pattern("(", 0);
        FAIL() << "a lone parenthesis must not compile";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Pattern ( nicht valide");
    }
    // The same text is asked for twice, because a broken entry left by the first failure would let
    // the second call return without throwing.
    EXPECT_THROW(getPattern("[unclosed"), std::runtime_error);
    EXPECT_THROW(getPattern("[unclosed"), std::runtime_error) << "a failed compile is not cached";
}

TEST(Pattern, CopiesAndMovesKeepAWorkingCode) {
    Pattern original("x+", 0);
    Pattern kopie(original);
    const std::string xs = "xxx";
    EXPECT_TRUE(Matcher(kopie, xs).matches());
    Pattern verschoben(std::move(original));
    EXPECT_TRUE(Matcher(verschoben, xs).matches());
    Pattern ziel("y", 0);
    // Here the target already holds a compiled pattern, which the assignment must replace. "xxx"
    // matches the copied "x+" and would not match the former "y".
    ziel = kopie;
    EXPECT_TRUE(Matcher(ziel, xs).matches());
    ziel = Pattern("z", 0);
    EXPECT_FALSE(Matcher(ziel, xs).matches());
}

TEST(PatternCache, CompilesOnceAndServesSeveralThreads) {
    const std::string muster = "[A-Z]{2}[0-9]{3,5}";
    // The address stands for the identity of the cached pattern. It must stay the same while other
    // patterns are added, since callers keep the reference.
    const Pattern* erstes = &getPattern(muster);
    EXPECT_EQ(&getPattern(muster), erstes);

    std::atomic<int> fehler{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            // Each thread asks for a pattern of its own, for example "[a-z]{3}" for t = 2, so new
            // entries are added while the other threads look up the shared one.
            const std::string eigenes = "[a-z]{" + std::to_string(t + 1) + "}";
            for (int i = 0; i < 500; ++i) {
                const Pattern& p = getPattern(muster);
                const std::string gut = "DE" + std::to_string(100 + i);
                // One letter is too few for the pattern, while "DE100" to "DE599" have two letters
                // and three digits and fit.
                const std::string schlecht = "D" + std::to_string(i);
                if (&p != erstes || !Matcher(p, gut).matches() || Matcher(p, schlecht).matches())
                    ++fehler;
                const std::string buchstaben(static_cast<std::size_t>(t + 1), 'q');
                if (!Matcher(getPattern(eigenes), buchstaben).matches())
                    ++fehler;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(fehler.load(), 0);
}

TEST(PatternCache, ThreadsMatchingOneSharedPatternSeeOnlyTheirOwnGroups) {
    const std::string muster = "([A-Z]{2})([0-9]+)(-([a-z]+))?";
    std::atomic<int> fehler{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            // For t = 2 and i = 4 the text is "CC2004-zzz": group 1 is "CC", group 2 is "2004",
            // group 3 is "-zzz" and group 4 is "zzz". Texts differ between threads, so a group
            // taken from another thread is noticed.
            const std::string land(2, static_cast<char>('A' + t));
            for (int i = 0; i < 500; ++i) {
                const std::string nummer = std::to_string(t * 1000 + i);
                // Odd rounds leave the optional part out. Group 4 must then be empty and not hold
                // the letters of the round before.
                const bool mitZusatz = i % 2 == 0;
                const std::string zusatz = mitZusatz ? std::string(static_cast<std::size_t>(t + 1), 'z') : "";
                const std::string wert = land + nummer + (mitZusatz ? "-" + zusatz : "");
                Matcher m(getPattern(muster), wert);
                if (!m.matches() || m.group(1) != land || m.group(2) != nummer || m.group(4) != zusatz)
                    ++fehler;
            }
        });
    }
    // The threads use local variables by reference, so they must be joined before the count is
    // read and before those variables go.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(fehler.load(), 0);
}

} // namespace
} // namespace korvelrules_51_0
