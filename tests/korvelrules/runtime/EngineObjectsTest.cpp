// The engine's own data, result and logger objects, the walk over the caller's values
// and the legal-character test.

#include <gtest/gtest.h>

#include <memory>

#include "RuntimeFixture.h"
#include "korvelrules/engine/RtExternalIdentifier.h"
#include "korvelrules/runtime/DatenImpl.h"
#include "korvelrules/runtime/FeldWerteIteratorWrapper.h"
#include "korvelrules/runtime/LegalCharTester.h"
#include "korvelrules/runtime/TrieNode.h"

namespace runtimetest {
namespace {

// The second addWert for an equal identifier is ignored, so "erster" stays. The one with a null
// identifier stores nothing, which is why a single value is counted at the end.
TEST(DatenImpl, KeepsTheFirstValueOfAnOccurrence)
{
    DatenImpl daten;
    const RtExternalIdentifier id("/A/B", {1, 2}, -2);
    EXPECT_EQ("", daten.getWert(&id));
    EXPECT_EQ("", daten.getWert(nullptr));
    daten.addWert(&id, "erster");
    daten.addWert(&id, "zweiter");
    daten.addWert(nullptr, "ohne");
    EXPECT_EQ("erster", daten.getWert(&id));
    EXPECT_EQ(1u, daten.getWerte().size());
}

// The path starts with the USB number, and -2 is written as empty brackets. Then the name is split
// at the slashes, so a leading slash yields an empty first segment with an index of its own.
// "/A/B" with {1, 2, 4} and 3 gives "/[3]", "/[1]", "/A[2]", "/B[4]". With fewer indices than
// segments, the first segment takes the first index, the last one takes the last, and those
// between stay empty, as in "/[]/[1]/A[]/B[]/C[2]".
TEST(DatenImpl, WritesPrintablePaths)
{
    const DatenImpl daten;
    // The row "/A/" with the single index 3 shows it used twice, for the empty first and the empty
    // last segment. The row with 2147483648 needs an index type wider than 32 bits.
    const struct {
        RtExternalIdentifier id;
        const char* pfad;
    } faelle[] = {
        {{"/A/B", {1, 2, 4}, 3}, "/[3]/[1]/A[2]/B[4]"},
        {{"/A/B", {1, 2}, 3}, "/[3]/[1]/A[]/B[2]"},
        {{"Kz", {1}, -2}, "/[]/Kz[1]"},
        {{"Kz", {}, -2}, "/[]/Kz[]"},
        {{"/A/B/C", {1, 2, 3, 4}, 5}, "/[5]/[1]/A[2]/B[3]/C[4]"},
        {{"/A/B/C", {1, 2}, -2}, "/[]/[1]/A[]/B[]/C[2]"},
        {{"A/B", {-1, 7}, 12}, "/[12]/A[-1]/B[7]"},
        {{"/A/", {3}, 1}, "/[1]/[3]/A[]/[3]"},
        {{"", {}, -2}, "/[]/[]"},
        {{"/Ä€𝄞/B", {2147483648L, -9}, 0}, "/[0]/[2147483648]/Ä€𝄞[]/B[-9]"},
    };
    for (const auto& fall : faelle) {
        EXPECT_EQ(fall.pfad, daten.getPfad(&fall.id));
    }
    EXPECT_EQ("", daten.getPfad(nullptr));
}

TEST(DatenImpl, IteratesInIdentifierOrder)
{
    DatenImpl daten;
    // On empty data the iterator starts out invalid, and its identifier is null and may still be
    // asked for.
    std::unique_ptr<IDatenIterator> leer(daten.createIterator());
    EXPECT_FALSE(leer->isValid());
    EXPECT_EQ(nullptr, leer->getIdentifier());
    // Added in the order /B, /A and expected back as /A, /B: the walk follows the identifiers and
    // not the time of adding.
    const RtExternalIdentifier b("/B", {1}, -2);
    const RtExternalIdentifier a("/A", {2}, -2);
    daten.addWert(&b, "b");
    daten.addWert(&a, "a");
    std::unique_ptr<IDatenIterator> it(daten.createIterator());
    ASSERT_TRUE(it->isValid());
    EXPECT_EQ("/A", it->getIdentifier()->getName());
    EXPECT_EQ("a", it->getWert());
    it->next();
    EXPECT_EQ("b", it->getWert());
    it->next();
    EXPECT_FALSE(it->isValid());
}

TEST(ErgebnisFacade, KeepsFindingsInReportingOrder)
{
    ErgebnisFacade ergebnis;
    const RtExternalIdentifier id("/A", {1, 2}, 3);
    ergebnis.addFehler("pfad", "r1", &id, "eins");
    // A finding without a field is kept like the others and keeps its place in the order.
    ergebnis.addHinweis("pfad", "r2", nullptr, "zwei");
    ergebnis.addInfo("pfad", "r3", &id, "drei");
    ASSERT_EQ(3u, ergebnis.getEintraege().size());
    EXPECT_EQ(ErgebnisEintrag::kFehler, ergebnis.getEintraege()[0].art);
    EXPECT_EQ(ErgebnisEintrag::kHinweis, ergebnis.getEintraege()[1].art);
    EXPECT_EQ(ErgebnisEintrag::kInfo, ergebnis.getEintraege()[2].art);
    EXPECT_EQ(RtInternalIdentifier("/A", {1, 2}, 3), ergebnis.getEintraege()[0].feld);
    EXPECT_EQ("r1", ergebnis.getEintraege()[0].regelId);
    // Every kept finding counts.
    EXPECT_EQ(3, ergebnis.getAnzahlFehler());
}

TEST(LoggerImpl, IsSilent)
{
    const LoggerImpl logger;
    EXPECT_FALSE(logger.isDebugEnabled() || logger.isInfoEnabled() || logger.isTraceEnabled() ||
                 logger.isWarnEnabled() || logger.isErrorEnabled() || logger.isFatalEnabled());
}

TEST(FeldWerteIteratorWrapper, RefusesTheElementOfAnExhaustedIterator)
{
    const DatenImpl daten;
    RecordingLogger logger;
    FeldWerteIteratorWrapper wrapper(&logger, daten.createIterator());
    EXPECT_FALSE(wrapper.isGueltig());
    try {
        wrapper.getAktuellesElement();
        FAIL();
    } catch (const std::runtime_error& e) {
        const std::string text = e.what();
        // The address after the "@" changes from run to run, so the text is compared in two parts
        // around it.
        EXPECT_EQ(0u, text.find("Es wird versucht das aktuelle Element fuer den FeldWerteIterator @"));
        EXPECT_NE(std::string::npos, text.find(" abzufragen, aber dieser iterator ist nicht gueltig."));
        // The same message goes to the log at error level as well as into the exception, so the
        // failure shows up even where the exception is swallowed.
        EXPECT_TRUE(logger.enthaelt("error: " + text));
    }
    EXPECT_EQ(0u, logger.zeilen.front().find("trace: Neuer FeldWerteIteratorWrapper fuer iterator @"));
}

std::unordered_set<unsigned> zeichen(const std::string& text)
{
    // Meant for ASCII texts, where one byte is one character. Characters beyond that take several
    // bytes in UTF-8 and have to be given as code points, as with 0xE4 below.
    return std::unordered_set<unsigned>(text.begin(), text.end());
}

TEST(LegalCharTester, AcceptsOnlyAllowedCharacters)
{
    const auto erlaubt = zeichen("abcXYZ \n");
    const TrieNode leer;
    const LegalCharTester tester(&erlaubt, &leer);
    // The text is a std::string and not a const char*, because the last case holds a NUL in its
    // middle and needs an explicit length.
    const struct {
        std::string wert;
        bool legal;
    } faelle[] = {
        {"", true},
        {"abc XYZ\n", true},
        {"abd", false},
        {"a\xC3", false},         // a lead byte without its continuation at the end
        {"a\x80" "b", false},     // a stray continuation byte
        {"\xC3\xA4", false},      // a valid letter that is not allowed
        {"\xF0\x9F\x98\x80", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& fall : faelle) {
        EXPECT_EQ(fall.legal, tester.isLegal(fall.wert)) << fall.wert;
    }
    const std::unordered_set<unsigned> mitUmlaut{0xE4, 'a'};
    const LegalCharTester umlaute(&mitUmlaut, &leer);
    // The bytes C3 A4 are decoded to the code point 0xE4 before the set is asked. The bytes
    // themselves are not looked up.
    EXPECT_TRUE(umlaute.isLegal("a\xC3\xA4" "a"));
}

TEST(LegalCharTester, AnswersGivenInAdvanceChangeNoVerdict)
{
    // Every text of up to three pieces from ASCII, NUL, DEL, pieces of two- and four-byte
    // characters and a stray continuation byte: the tester with the ASCII answers computed in
    // advance (as the metadata give them) and the one asking the set decide alike.
    const std::unordered_set<unsigned> erlaubt{'a', '\n', 0x7F, 0xE4, 0x1F600};
    LegalCharTester::AsciiAntworten antworten;
    // Fills the whole table, one entry per ASCII code: 1 for allowed, -1 for not allowed.
    for (unsigned c = 0; c < antworten.size(); ++c) {
        antworten[c] = erlaubt.count(c) != 0 ? 1 : -1;
    }
    const TrieNode leer;
    const LegalCharTester vorab(&erlaubt, &leer, &antworten);
    const LegalCharTester fragend(&erlaubt, &leer);
    const std::string teile[] = {"a", "b", std::string(1, '\0'), "\n", "\x7F", "\xC3", "\xA4", "\xC3\xA4",
                                 "\xF0\x9F\x98\x80", "\x80"};
    std::vector<std::string> texte{""};
    for (int laenge = 0; laenge < 3; ++laenge) {
        // A copy, since push_back may move the elements while they are being walked. Each round
        // turns n texts into n + 10n, so one start text grows to 11, 121 and 1331. Shorter texts
        // come up repeatedly, which does no harm.
        const std::vector<std::string> kuerzer = texte;
        for (const std::string& anfang : kuerzer) {
            for (const std::string& teil : teile) {
                texte.push_back(anfang + teil);
            }
        }
    }
    for (const std::string& text : texte) {
        EXPECT_EQ(fragend.isLegal(text), vorab.isLegal(text)) << text;
    }
    // The comparison above would also pass if both testers gave one fixed answer. These two fix
    // one text of each verdict.
    EXPECT_TRUE(vorab.isLegal("a\n\xC3\xA4\xF0\x9F\x98\x80"));
    EXPECT_FALSE(vorab.isLegal("ab"));
}

// A sequence is legal as a whole even if one of its characters is not allowed alone: with {b, x}
// in the set, "abxab" splits into "ab", "x", "ab". When no sequence matches, the single character
// decides. So "ax" passes once 'a' is in the set, while "ac" still fails at 'c'.
TEST(LegalCharTester, AcceptsAllowedSequences)
{
    TrieNode folgen;
    folgen.einfuegen({'a', 'b'});
    const auto ohneA = zeichen("bx");
    const LegalCharTester tester(&ohneA, &folgen);
    EXPECT_TRUE(tester.isLegal("ab"));
    EXPECT_TRUE(tester.isLegal("abxab"));
    EXPECT_FALSE(tester.isLegal("a"));
    EXPECT_FALSE(tester.isLegal("ac"));
    const auto mitA = zeichen("abx");
    const LegalCharTester mitEinzelnemA(&mitA, &folgen);
    EXPECT_TRUE(mitEinzelnemA.isLegal("ax"));
    EXPECT_FALSE(mitEinzelnemA.isLegal("ac"));
}

} // namespace
} // namespace runtimetest
