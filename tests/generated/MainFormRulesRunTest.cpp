// Runs of a declaration that fills the main form's general part, turnover sections,
// intra-community and reverse-charge sections and supplementary details: the rules of
// these sections run once each in their lists' order, and a run without rules finds
// nothing in it.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "ErklaerungTestSupport.h"

namespace tavo_q71_2023 {
namespace {

using namespace validatortest;

// Values in every section these rules read, some of them at fault.
Erklaerung gefuellt()
{
    return Erklaerung()
        .mit("E3000601", "1")
        .mit("E3000901", "Muster GmbH")
        .mit("E3001101", "Hauptstr.")
        .mit("E3001206", "10115")
        .mit("E3001207", "Berlin")
        .mit("E3001401", "01.01-31.12")
        .mit("E3002203", "1")
        .mit("E3002202", "Siehe Anlage")
        .mit("E3002506", "4711")
        .mit("E3003303", "1000")
        .mit("E3003304", "191,50")
        .mit("E3006001", "191,50")
        .mit("E3104201", "10")
        .mit("E3100902", "1000")
        .mit("E3101501", "190,00")
        .mit("E3102805", "5,00")
        .mit("E3102401", "1,00")
        .mit("E3102206", "3,00")
        .mit("E3105101", "20000")
        .mit("E3105602", "0")
        .mit("E3106101", "100");
}

// The timing labels of these rules by list, in list order; the Gesamt rules show the index 0.
const std::vector<std::string> kGesamtFehler = {
    "mvk_USt_30096(0)", "mvk_USt_30094(0)", "mvk_USt_30087(0)", "mvk_USt_30088(0)", "mvk_USt_2020_30938(0)",
    "mvk_USt_2020_30939(0)", "mvk_USt_30093(0)",
};

const std::vector<std::string> kGesamtHinweise = {"mvk_USt_30089(0)"};

const std::vector<std::string> kHauptvordruckFehler = {
    "mvk_USt_30092", "mvk_USt_30095", "mvk_USt_30675", "mvk_USt_30081", "mvk_USt_30086", "mvk_USt_2022_30011",
    "mvk_USt_30917", "mvk_USt_2021_30944", "mvk_USt_30639", "mvk_USt_30649", "mvk_USt_30640", "mvk_USt_30641",
    "mvk_USt_30650", "mvk_USt_30651", "mvk_USt_30642", "mvk_USt_30652", "mvk_USt_30643", "mvk_USt_30644",
    "mvk_USt_30653", "mvk_USt_30654", "mvk_USt_30091", "mvk_USt_30655", "mvk_USt_30142", "mvk_USt_30232",
    "mvk_USt_30314", "mvk_USt_30364", "mvk_USt_30900", "mvk_USt_30345", "mvk_USt_30415", "mvk_USt_30804",
    "mvk_USt_30346", "mvk_USt_30416", "mvk_USt_30805", "mvk_USt_30115", "mvk_USt_30120", "mvk_USt_30656",
    "mvk_USt_30658", "mvk_USt_30669", "mvk_USt_30670", "mvk_USt_30342", "mvk_USt_30392", "mvk_USt_30800",
    "mvk_USt_30131", "mvk_USt_30354", "mvk_USt_30404", "mvk_USt_30801", "mvk_USt_30125", "mvk_USt_30660",
    "mvk_USt_30661", "mvk_USt_30671", "mvk_USt_30672", "mvk_USt_30356", "mvk_USt_30406", "mvk_USt_30802",
    "mvk_USt_30137", "mvk_USt_30139", "mvk_USt_30147", "mvk_USt_30358", "mvk_USt_30408", "mvk_USt_30803",
    "mvk_USt_30809", "mvk_USt_30812", "mvk_USt_30813", "mvk_USt_2021_30940",
};

const std::vector<std::string> kHauptvordruckHinweise = {
    "mvk_USt_2024_30002", "mvk_USt_30097", "mvk_USt_30676", "mvk_USt_2019_30098", "mvk_USt_2020_30937",
    "mvk_USt_2021_30945", "mvk_USt_30916", "mvk_USt_2019_30946", "mvk_USt_30807", "mvk_USt_30810",
    "mvk_USt_30811", "mvk_USt_2021_30941", "mvk_USt_2024_30815",
};

std::vector<std::string> verkettet(std::initializer_list<const std::vector<std::string>*> listen)
{
    std::vector<std::string> result;
    for (const auto* liste : listen) {
        result.insert(result.end(), liste->begin(), liste->end());
    }
    return result;
}

// The timing labels of these rules in the order of a traced run of the given rule kind.
std::vector<std::string> gelaufen(int regelart, const Erklaerung& erklaerung = gefuellt())
{
    const std::vector<std::string> alle =
        verkettet({&kGesamtFehler, &kGesamtHinweise, &kHauptvordruckFehler, &kHauptvordruckHinweise});
    const std::set<std::string> namen(alle.begin(), alle.end());
    Protokoll protokoll;
    protokoll.traceAn = true;
    pruefe(erklaerung.xml(), regelart, nullptr, &protokoll);
    std::vector<std::string> result;
    for (const std::string& zeile : protokoll.traceZeilen) {
        const auto ende = zeile.find(": ");
        if (ende != std::string::npos && zeile.size() > 9 && zeile.compare(zeile.size() - 9, 9, " microsec") == 0 &&
            namen.count(zeile.substr(0, ende)) == 1) {
            result.push_back(zeile.substr(0, ende));
        }
    }
    return result;
}

TEST(MainFormRulesRunTest, TracedRunTimesEachRuleOnceInListOrder)
{
    EXPECT_EQ(gelaufen(ValidierungsModus::kAlleRegeln),
              verkettet({&kGesamtFehler, &kGesamtHinweise, &kHauptvordruckFehler, &kHauptvordruckHinweise}));
    EXPECT_EQ(gelaufen(ValidierungsModus::kFehlerregeln), verkettet({&kGesamtFehler, &kHauptvordruckFehler}));
    EXPECT_EQ(gelaufen(ValidierungsModus::kHinweisregeln), verkettet({&kGesamtHinweise, &kHauptvordruckHinweise}));
    EXPECT_TRUE(gelaufen(ValidierungsModus::kKeineRegeln).empty());
    // Without a main form only the Gesamt rules run.
    EXPECT_EQ(gelaufen(ValidierungsModus::kAlleRegeln, Erklaerung().mit("E3200901", "Bank")),
              verkettet({&kGesamtFehler, &kGesamtHinweise}));
}

TEST(MainFormRulesRunTest, RunWithoutRulesFindsNothing)
{
    const std::string xml = gefuellt().xml();
    const std::vector<Befund> alle = pruefe(xml, ValidierungsModus::kAlleRegeln);
    EXPECT_GE(std::count_if(alle.begin(), alle.end(), [](const Befund& b) { return b.regelId.rfind("30", 0) == 0; }),
              10)
        << "the declaration is at fault in these sections";
    EXPECT_TRUE(pruefe(xml, ValidierungsModus::kKeineRegeln).empty());
}

// Amounts at the extremes of their format and beyond it: a value the formal check refuses
// counts as given but takes part in no comparison, so no rule fails while it evaluates.
TEST(MainFormRulesRunTest, ExtremeAmountsNeverMakeARuleFail)
{
    const std::string werte[] = {"999999999999", "-99999999999", "0,000", "1e5", "\xEF\xBC\x91\xEF\xBC\x92",
                                 "\xF0\x9D\x9F\x8F", std::string(10 * 1024 * 1024, '9')};
    for (const std::string& wert : werte) {
        Erklaerung erklaerung = gefuellt();
        for (const char* feld : {"E3003303", "E3003304", "E3006001", "E3100902", "E3102805", "E3105101", "E3106101",
                                 "E3011401"}) {
            erklaerung.mit(feld, wert);
        }
        for (const Befund& b : pruefe(erklaerung.xml(), ValidierungsModus::kAlleRegeln)) {
            EXPECT_EQ(b.text.rfind("Es trat ein Fehler beim Auswerten", 0), std::string::npos)
                << wert.substr(0, 20) << ": " << b.regelId << " " << b.text;
        }
    }
}

// The same for periods of the business that are no date ranges or impossible ones.
TEST(MainFormRulesRunTest, BrokenPeriodsNeverMakeARuleFail)
{
    const char* const zeitraeume[] = {"31.02-01.01", "99.99-99.99", "01.01-", "-31.12", "01.01",
                                      "31.12-01.01", "01.01-31.12-31.12", "\xEF\xBB\xBF" "01.01-31.12"};
    for (const char* zeitraum : zeitraeume) {
        const Erklaerung erklaerung = gefuellt().mit("E3001401", zeitraum).mit("E3001501", zeitraum);
        for (const Befund& b : pruefe(erklaerung.xml(), ValidierungsModus::kAlleRegeln)) {
            EXPECT_EQ(b.text.rfind("Es trat ein Fehler beim Auswerten", 0), std::string::npos)
                << zeitraum << ": " << b.regelId << " " << b.text;
        }
    }
}

}  // namespace
}  // namespace tavo_q71_2023
