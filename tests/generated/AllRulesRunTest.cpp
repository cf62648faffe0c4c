// A traced run of a declaration holding all four entities: each rule kind runs exactly
// the rules of its lists, and the run of all rules takes each entity's errors before
// its hints.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ErklaerungTestSupport.h"

namespace tavo_q71_2023 {
namespace {

using namespace validatortest;

// The timing labels of the rules run, in run order.
std::vector<std::string> gelaufeneRegeln(int regelart)
{
    const Erklaerung alle = Erklaerung()
                                .mit("E3000901", "Muster GmbH")
                                .mit("E3201101", "2")
                                .mit("E3300201", "Alpha AG")
                                .mit("AbsName", "Muster GmbH");
    Protokoll protokoll;
    protokoll.traceAn = true;
    pruefe(alle.xml(), regelart, nullptr, &protokoll);
    std::vector<std::string> result;
    const std::string ende = " microsec";
    for (const std::string& zeile : protokoll.traceZeilen) {
        if (zeile.rfind("mvk_", 0) == 0 && zeile.size() > ende.size() &&
            zeile.compare(zeile.size() - ende.size(), ende.size(), ende) == 0) {
            result.push_back(zeile.substr(0, zeile.find(": ")));
        }
    }
    return result;
}

std::vector<std::string> teil(const std::vector<std::string>& v, std::size_t von, std::size_t bis)
{
    return std::vector<std::string>(v.begin() + von, v.begin() + bis);
}

TEST(AllRulesRunTest, EachRuleKindRunsItsRulesEntityErrorsBeforeHints)
{
    const std::vector<std::string> fehler = gelaufeneRegeln(ValidierungsModus::kFehlerregeln);
    const std::vector<std::string> hinweise = gelaufeneRegeln(ValidierungsModus::kHinweisregeln);
    const std::vector<std::string> alle = gelaufeneRegeln(ValidierungsModus::kAlleRegeln);
    ASSERT_EQ(fehler.size(), 170u);
    ASSERT_EQ(hinweise.size(), 32u);
    ASSERT_EQ(alle.size(), 202u);
    EXPECT_EQ(std::set<std::string>(alle.begin(), alle.end()).size(), 202u) << "each rule once";

    // Gesamt 27 + 1, USt2A 119 + 30, UN 14 + 1, then FV 4 and Vorsatz 6 without hints.
    EXPECT_EQ(teil(alle, 0, 27), teil(fehler, 0, 27));
    EXPECT_EQ(teil(alle, 27, 28), teil(hinweise, 0, 1));
    EXPECT_EQ(teil(alle, 28, 147), teil(fehler, 27, 146));
    EXPECT_EQ(teil(alle, 147, 177), teil(hinweise, 1, 31));
    EXPECT_EQ(teil(alle, 177, 191), teil(fehler, 146, 160));
    EXPECT_EQ(teil(alle, 191, 192), teil(hinweise, 31, 32));
    EXPECT_EQ(teil(alle, 192, 202), teil(fehler, 160, 170));
    EXPECT_EQ(alle[27], "mvk_USt_30089(0)");
    EXPECT_EQ(alle[191], "mvk_USt_30684_UN");
    EXPECT_EQ(alle[192], "mvk_USt_2020_31002_FV");
    EXPECT_EQ(alle[201], "mvk_Rueckuebermittlung_Bescheid_nicht_gewuenscht");
}

TEST(AllRulesRunTest, FormalCheckOnlyRunsNoRule)
{
    EXPECT_TRUE(gelaufeneRegeln(ValidierungsModus::kKeineRegeln).empty());
    // Faults of the tax computation, small business, input tax and both attachments.
    const Erklaerung fehlerhaft = Erklaerung()
                                      .mit("E3002301", "1000")
                                      .mit("E3006201", "-5,00")
                                      .mit("E3011101", "7,00")
                                      .mit("E3201001", "CH9300762011623852957")
                                      .mit("E3300202", "Hauptstr. 1");
    ASSERT_FALSE(pruefe(fehlerhaft.xml(), ValidierungsModus::kAlleRegeln).empty());
    for (const Befund& b : pruefe(fehlerhaft.xml(), ValidierungsModus::kKeineRegeln)) {
        EXPECT_EQ(b.regelPfad, "formalePruefung") << b.regelId;
    }
}

// Values at their extremes reach the rules only as formal faults or as plain values: no
// rule fails while it evaluates them.
TEST(AllRulesRunTest, ExtremeValuesRaiseNoRuleException)
{
    std::string emoji;
    for (int i = 0; i < 20; ++i) {
        emoji += "\xF0\x9F\x98\x80";
    }
    const Erklaerung extrem = Erklaerung()
                                  .mit("E3000901", "\xEF\xBB\xBFMuster \xE2\x82\xAC")
                                  .mit("E3201001", emoji)
                                  .mit("E3201002", "CH\xE2\x82\xAC")
                                  .mit("E3202102", "9999999999999999999999999999,99")
                                  .mit("E3011101", std::string(100000, '9'))
                                  .mit("E3300201", std::string(10 * 1024 * 1024, 'A'))
                                  .mit("E3300204", "-0");
    const std::vector<Befund> befunde = pruefe(extrem.xml(), ValidierungsModus::kAlleRegeln);
    EXPECT_FALSE(befunde.empty());
    for (const Befund& b : befunde) {
        EXPECT_EQ(b.text.rfind("Es trat ein Fehler beim Auswerten", 0), std::string::npos) << b.regelId << ": " << b.text;
    }
}

}  // namespace
}  // namespace tavo_q71_2023
