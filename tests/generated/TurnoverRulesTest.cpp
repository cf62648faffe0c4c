// The rules of the main form's sections of taxable and of tax-exempt turnover: base and
// tax given together, the tax at the rate of its line, the section totals against their
// lines and the total tax carried into the tax computation.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ErklaerungTestSupport.h"

namespace tavo_q71_2023 {
namespace {

using namespace validatortest;

// Every id listed here is reported by at least one case below, and no case expects an id from
// outside the set. Two of them, 30916 and 30946, are hints, marked H in the expected findings; the
// others are errors, marked F.
const std::set<std::string> kRegeln = {"30091", "30142", "30232", "30314", "30345", "30346", "30364",
                                       "30415", "30416", "30639", "30640", "30641", "30642", "30643",
                                       "30644", "30649", "30650", "30651", "30652", "30653", "30654",
                                       "30655", "30804", "30805", "30900", "30916", "30946"};

// The total tax of the section, carried into line 102 unchanged.
Erklaerung summe(Erklaerung erklaerung, const std::string& betrag)
{
    return erklaerung.mit("E3006001", betrag).mit("E3009201", betrag);
}

// Base and tax are given as text, the base in whole units and the tax with a decimal comma and two
// places, both with an optional minus sign. The total is left out on purpose of the cases that
// need it missing: given a tax line without E3006001, rule 30364 reports. Cases about the rate
// wrap the result in summe to keep that finding away.
Erklaerung allgemein(const std::string& basis, const std::string& steuer)
{
    // Setting both fields keeps 30649 silent, which reports a base in E3003303 without the tax in
    // E3003304.
    return Erklaerung().mit("E3003303", basis).mit("E3003304", steuer);
}

// Each case lists its complete findings for the rules above, so an unexpected extra finding fails
// it just as a missing one does. Where several rules report, their order is part of the
// expectation, as in the case of the remaining lines with a base only, which runs from 30650 to
// 30655.
TEST(TurnoverRulesTest, EachDeclarationGivesItsFindingsInRunOrder)
{
    // The tolerance of 1 belongs to the single tax lines, not to the totals. A base of 1430 at 7 %
    // gives 100,10, so a tax of 100,00 passes; the total must then be exactly 190,00 + 100,00 =
    // 290,00, and 290,01 gives 30314. The exempt totals are exact too: 100 + 200 against 301 gives
    // 30345. The limits of the hints lie just as close: E3005801 at 3000 gives 30946 and 3001 does
    // not, and a tax of 0,01 already silences 30916.
    pruefeFaelle(kRegeln, {
        {"Leer", Erklaerung().mit("E3000901", "Muster GmbH"), {}},
        // base and tax together
        {"AndereSteuersaetzeNurBasis", Erklaerung().mit("E3005001", "1000"),
         {"F 30091 /USt2A/Umsaetze/Tabelle/Ums_and/USt_30091 E3005001"}},
        {"AllgemeinNurBasis", Erklaerung().mit("E3003303", "1000"),
         {"F 30649 /USt2A/Umsaetze/Tabelle/Ums_allg/USt_30649 E3003304"}},
        {"UebrigeZeilenNurBasis",
         Erklaerung()
             .mit("E3003405", "1000")
             .mit("E3003505", "1000")
             .mit("E3004401", "1000")
             .mit("E3003703", "1000")
             .mit("E3003803", "1000")
             .mit("E3005005", "1000"),
         {"F 30650 /USt2A/Umsaetze/Tabelle/Ums_allg/Unent_Wertabgaben/USt_30650 E3003406",
          "F 30651 /USt2A/Umsaetze/Tabelle/Ums_allg/Unent_Wertabgaben/USt_30651 E3003506",
          "F 30652 /USt2A/Umsaetze/Tabelle/Ums_erm/USt_30652 E3004402",
          "F 30653 /USt2A/Umsaetze/Tabelle/Ums_erm/Unent_Wertabgaben/USt_30653 E3003704",
          "F 30654 /USt2A/Umsaetze/Tabelle/Ums_erm/Unent_Wertabgaben/USt_30654 E3003804",
          "F 30655 /USt2A/Umsaetze/Tabelle/Ums_LuF/USt_30655 E3005006"}},
        // tax at the rate of its line: a difference of exactly 1 passes
        {"NeunzehnProzent", summe(allgemein("1000", "190,00"), "190,00"), {}},
        {"NeunzehnProzentPlusEins", summe(allgemein("1000", "191,00"), "191,00"), {}},
        {"NeunzehnProzentDarueber", summe(allgemein("1000", "191,01"), "191,01"),
         {"F 30639 /USt2A/Umsaetze/Tabelle/Ums_allg/USt_30639 E3003304"}},
        {"NeunzehnProzentDarunter", summe(allgemein("1000", "188,99"), "188,99"),
         {"F 30639 /USt2A/Umsaetze/Tabelle/Ums_allg/USt_30639 E3003304"}},
        {"NeunzehnProzentNegativ", summe(allgemein("-1000", "-190,00"), "-190,00"), {}},
        {"SiebenProzentDarueber", summe(Erklaerung().mit("E3004401", "1000").mit("E3004402", "71,50"), "71,50"),
         {"F 30642 /USt2A/Umsaetze/Tabelle/Ums_erm/USt_30642 E3004402"}},
        {"SiebenProzent", summe(Erklaerung().mit("E3004401", "1000").mit("E3004402", "70,00"), "70,00"), {}},
        {"WertabgabenFalscheSteuer",
         summe(Erklaerung()
                   .mit("E3003405", "1000")
                   .mit("E3003406", "200,00")
                   .mit("E3003505", "1000")
                   .mit("E3003506", "200,00")
                   .mit("E3003703", "1000")
                   .mit("E3003704", "80,00")
                   .mit("E3003803", "1000")
                   .mit("E3003804", "80,00"),
               "560,00"),
         {"F 30640 /USt2A/Umsaetze/Tabelle/Ums_allg/Unent_Wertabgaben/USt_30640 E3003406",
          "F 30641 /USt2A/Umsaetze/Tabelle/Ums_allg/Unent_Wertabgaben/USt_30641 E3003506",
          "F 30643 /USt2A/Umsaetze/Tabelle/Ums_erm/Unent_Wertabgaben/USt_30643 E3003704",
          "F 30644 /USt2A/Umsaetze/Tabelle/Ums_erm/Unent_Wertabgaben/USt_30644 E3003804"}},
        // the total tax against its lines and line 102
        {"SummeStimmt", summe(allgemein("1000", "190,00").mit("E3004401", "1430").mit("E3004402", "100,00"), "290,00"),
         {}},
        {"SummeEinCentDaneben",
         summe(allgemein("1000", "190,00").mit("E3004401", "1430").mit("E3004402", "100,00"), "290,01"),
         {"F 30314 /USt2A/Umsaetze/Tabelle/Ums_Sum/USt_30314 E3006001"}},
        {"SummeFehlt", allgemein("1000", "190,00"),
         {"F 30364 /USt2A/Umsaetze/Tabelle/Ums_Sum/USt_30364 E3006001"}},
        {"SummeOhneZeilen", summe(Erklaerung(), "100,00"),
         {"F 30900 /USt2A/Umsaetze/Tabelle/Ums_Sum/USt_30900 E3006001"}},
        {"SummeNichtUebertragen", allgemein("1000", "190,00").mit("E3006001", "190,00"),
         {"F 30142 /USt2A/Umsaetze/Tabelle/Ums_Sum/USt_30142 E3006001"}},
        {"SummeFalschUebertragen", allgemein("1000", "190,00").mit("E3006001", "190,00").mit("E3009201", "190,01"),
         {"F 30232 /USt2A/Umsaetze/Tabelle/Ums_Sum/USt_30232 E3009201"}},
        // hints
        {"AndereSteuersaetzeSteuerNull",
         summe(Erklaerung().mit("E3005001", "500").mit("E3005002", "0,00"), "0,00"),
         {"H 30916 /USt2A/Umsaetze/Tabelle/Ums_and/USt_30916 E3005001"}},
        {"AndereSteuersaetzeSteuerEinCent",
         summe(Erklaerung().mit("E3005001", "500").mit("E3005002", "0,01"), "0,01"), {}},
        {"AndereSteuersaetzeAllesNull", summe(Erklaerung().mit("E3005001", "0").mit("E3005002", "0,00"), "0,00"),
         {}},
        {"LuFUnterFreigrenze",
         summe(Erklaerung().mit("E3005005", "1000").mit("E3005006", "70,00").mit("E3005801", "3000"), "70,00"),
         {"H 30946 /USt2A/Umsaetze/Tabelle/Ums_LuF/USt_2019_30946 E3005801"}},
        {"LuFUeberFreigrenze",
         summe(Erklaerung().mit("E3005005", "1000").mit("E3005006", "70,00").mit("E3005801", "3001"), "70,00"), {}},
        {"LuFNurZeile33", summe(Erklaerung().mit("E3005005", "1000").mit("E3005006", "70,00"), "70,00"), {}},
        // tax-exempt turnover
        {"SteuerfreiMitVorsteuerabzugStimmt",
         Erklaerung().mit("E3103801", "100").mit("E3104101", "200").mit("E3104201", "300"), {}},
        {"SteuerfreiMitVorsteuerabzugDaneben",
         Erklaerung().mit("E3103801", "100").mit("E3104101", "200").mit("E3104201", "301"),
         {"F 30345 /USt2A/Ums_stfrei/Tabelle/Mit_VoSt_Abz/Ums_stfrei_weit/USt_30345 E3104201"}},
        {"SteuerfreiMitVorsteuerabzugNurReiseleistungen", Erklaerung().mit("E3104101", "300").mit("E3104201", "300"),
         {}},
        {"SteuerfreiMitVorsteuerabzugOhneSumme", Erklaerung().mit("E3103902", "50"),
         {"F 30415 /USt2A/Ums_stfrei/Tabelle/Mit_VoSt_Abz/Ums_stfrei_weit/USt_30415 E3104201"}},
        {"SteuerfreiMitVorsteuerabzugOhneZeilen", Erklaerung().mit("E3104201", "10"),
         {"F 30804 /USt2A/Ums_stfrei/Tabelle/Mit_VoSt_Abz/Ums_stfrei_weit/USt_30804 E3104201"}},
        {"SteuerfreiOhneVorsteuerabzugDaneben",
         Erklaerung().mit("E3104401", "5").mit("E3104502", "5").mit("E3104601", "11"),
         {"F 30346 /USt2A/Ums_stfrei/Tabelle/Ohne_VoSt_Abz/Nicht_Ges_Ums/USt_30346 E3104601"}},
        {"SteuerfreiOhneVorsteuerabzugOhneSumme", Erklaerung().mit("E3104401", "5").mit("E3104502", "5"),
         {"F 30416 /USt2A/Ums_stfrei/Tabelle/Ohne_VoSt_Abz/Nicht_Ges_Ums/USt_30416 E3104601"}},
        {"SteuerfreiOhneVorsteuerabzugOhneZeilen", Erklaerung().mit("E3104601", "10"),
         {"F 30805 /USt2A/Ums_stfrei/Tabelle/Ohne_VoSt_Abz/Nicht_Ges_Ums/USt_30805 E3104601"}},
    });
}

}  // namespace
}  // namespace tavo_q71_2023
