// The rules of the sections of intra-community acquisitions, removal from a VAT
// warehouse, triangular transactions and the recipient as tax debtor: base and tax given
// together, the tax at the rate of its line and the section totals against their lines.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ErklaerungTestSupport.h"

namespace tavo_q71_2023 {
namespace {

using namespace validatortest;

// Checks the tax return's rules by building small declarations and comparing the findings each one
// yields with a written list. The builders below put together the lines and totals that recur, and
// the test chains further fields onto them with mit before handing everything to pruefeFaelle with
// this set of rule numbers. Each number in the set is expected as a finding in at least one case,
// so a rule added here wants a case that triggers it. Amounts are given as text with a decimal
// comma, as in 190,00.
const std::set<std::string> kRegeln = {"30115", "30120", "30125", "30131", "30137", "30139", "30147",
                                       "30342", "30354", "30356", "30358", "30392", "30404", "30406",
                                       "30408", "30656", "30658", "30660", "30661", "30669", "30670",
                                       "30671", "30672", "30800", "30801", "30802", "30803"};

// Acquisitions at 19 % with the section total.
Erklaerung erwerb(const std::string& basis, const std::string& steuer, const std::string& summe)
{
    // The total is a parameter of its own and is not worked out from the tax, so a case can add a
    // second line or set the total wrong on purpose. With 190,00 here and 70,00 added at 7 %, the
    // matching total is 260,00, and 260,01 is the case that must be reported.
    return Erklaerung().mit("E3100902", basis).mit("E3100903", steuer).mit("E3101501", summe);
}

// Fixes the base at 1000 and leaves the section total E3102904 out, so the caller decides whether
// it is right, wrong or absent. Used without it, the declaration gives finding 30404.
Erklaerung auslagerung(const std::string& steuer)
{
    // Base and tax are set together because the base alone brings finding 30131, which would mix
    // with the findings on the total.
    return Erklaerung().mit("E3102804", "1000").mit("E3102805", steuer);
}

// The expected findings stand in the order the rules run, not in the order the fields are set:
// E3101301 is filled before E3101401, yet 30120 comes ahead of 30670. Each entry carries the rule
// number, its path and the field it points at.
TEST(IntraCommunityRulesTest, EachDeclarationGivesItsFindingsInRunOrder)
{
    // For a base without tax, 30669 to 30672 point at the absent tax field, the other rules at the
    // base that was given. A tax of 0,00 counts as given. In the rate cases the total repeats the
    // wrong tax, so the total rules stay silent: 188,99 is 1,01 below 190,00 and brings 30656
    // alone. Totals have no such leeway, since one cent too much is reported. A total is missed
    // once a tax is there; a base alone does not call for one.
    pruefeFaelle(kRegeln, {
        {"Leer", Erklaerung().mit("E3000901", "Muster GmbH"), {}},
        // base and tax together
        {"AndereSteuersaetzeNurBasis", Erklaerung().mit("E3101303", "500"),
         {"F 30115 /USt2A/Ig_Erw/Tabelle/Stpfl/USt_30115 E3101303"}},
        {"AndereSteuersaetzeSteuerNull",
         Erklaerung().mit("E3101303", "500").mit("E3101304", "0,00").mit("E3101501", "0,00"), {}},
        {"NeunzehnProzentNurBasis", Erklaerung().mit("E3100902", "1000"),
         {"F 30669 /USt2A/Ig_Erw/Tabelle/Stpfl/USt_30669 E3100903"}},
        {"UebrigeZeilenNurBasis",
         Erklaerung()
             .mit("E3101301", "1000")
             .mit("E3101401", "1000")
             .mit("E3102804", "1000")
             .mit("E3101701", "1000")
             .mit("E3102301", "1000")
             .mit("E3102303", "1000")
             .mit("E3102205", "1000")
             .mit("E3102307", "1000")
             .mit("E3102503", "1000"),
         {"F 30120 /USt2A/Ig_Erw/Tabelle/Stpfl/USt_30120 E3101401",
          "F 30670 /USt2A/Ig_Erw/Tabelle/Stpfl/USt_30670 E3101302", "F 30131 /USt2A/Auslag_13a/USt_30131 E3102804",
          "F 30125 /USt2A/Ig_Drei/Tabelle/Lfg_letzt_Abn/USt_30125 E3102303",
          "F 30671 /USt2A/Ig_Drei/Tabelle/Lfg_letzt_Abn/USt_30671 E3101702",
          "F 30672 /USt2A/Ig_Drei/Tabelle/Lfg_letzt_Abn/USt_30672 E3102302",
          "F 30137 /USt2A/Ums_13b/USt_30137 E3102205", "F 30139 /USt2A/Ums_13b/USt_30139 E3102307",
          "F 30147 /USt2A/Ums_13b/USt_30147 E3102503"}},
        // tax at the rate of its line: a difference of exactly 1 passes
        {"NeunzehnProzent", erwerb("1000", "190,00", "190,00"), {}},
        {"NeunzehnProzentMinusEins", erwerb("1000", "189,00", "189,00"), {}},
        {"NeunzehnProzentDarunter", erwerb("1000", "188,99", "188,99"),
         {"F 30656 /USt2A/Ig_Erw/Tabelle/Stpfl/USt_30656 E3100903"}},
        {"NeunzehnProzentDarueber", erwerb("1000", "191,01", "191,01"),
         {"F 30656 /USt2A/Ig_Erw/Tabelle/Stpfl/USt_30656 E3100903"}},
        {"SiebenProzent", Erklaerung().mit("E3101301", "1000").mit("E3101302", "70,00").mit("E3101501", "70,00"), {}},
        {"SiebenProzentDarunter",
         Erklaerung().mit("E3101301", "1000").mit("E3101302", "68,50").mit("E3101501", "68,50"),
         {"F 30658 /USt2A/Ig_Erw/Tabelle/Stpfl/USt_30658 E3101302"}},
        {"DreiecksgeschaefteFalscheSteuer",
         Erklaerung()
             .mit("E3101701", "1000")
             .mit("E3101702", "200,00")
             .mit("E3102301", "1000")
             .mit("E3102302", "80,00")
             .mit("E3102401", "280,00"),
         {"F 30660 /USt2A/Ig_Drei/Tabelle/Lfg_letzt_Abn/USt_30660 E3101702",
          "F 30661 /USt2A/Ig_Drei/Tabelle/Lfg_letzt_Abn/USt_30661 E3102302"}},
        // section totals
        {"ErwerbeSummeStimmt",
         erwerb("1000", "190,00", "260,00").mit("E3101301", "1000").mit("E3101302", "70,00"), {}},
        {"ErwerbeSummeEinCentDaneben",
         erwerb("1000", "190,00", "260,01").mit("E3101301", "1000").mit("E3101302", "70,00"),
         {"F 30342 /USt2A/Ig_Erw/Tabelle/Ig_Erw_Sum/USt_30342 E3101501"}},
        {"ErwerbeSummeFehlt", Erklaerung().mit("E3101401", "1000").mit("E3101402", "190,00"),
         {"F 30392 /USt2A/Ig_Erw/Tabelle/Ig_Erw_Sum/USt_30392 E3101501"}},
        {"ErwerbeSummeOhneZeilen", Erklaerung().mit("E3101501", "5,00"),
         {"F 30800 /USt2A/Ig_Erw/Tabelle/Ig_Erw_Sum/USt_30800 E3101501"}},
        {"AuslagerungSummeStimmt", auslagerung("50,00").mit("E3102904", "50,00"), {}},
        {"AuslagerungSummeDaneben", auslagerung("50,00").mit("E3102904", "50,10"),
         {"F 30354 /USt2A/Auslag_13a/Tabelle/Auslag_13a_Sum/USt_30354 E3102904"}},
        {"AuslagerungSummeFehlt", auslagerung("50,00"),
         {"F 30404 /USt2A/Auslag_13a/Tabelle/Auslag_13a_Sum/USt_30404 E3102904"}},
        {"AuslagerungSummeOhneZeile", Erklaerung().mit("E3102904", "50,00"),
         {"F 30801 /USt2A/Auslag_13a/Tabelle/Auslag_13a_Sum/USt_30801 E3102904"}},
        {"DreiecksgeschaefteSummeDaneben",
         Erklaerung().mit("E3102303", "100").mit("E3102304", "10,00").mit("E3102401", "10,01"),
         {"F 30356 /USt2A/Ig_Drei/Tabelle/Ig_Drei_Sum/USt_30356 E3102401"}},
        {"DreiecksgeschaefteSummeFehlt", Erklaerung().mit("E3102303", "100").mit("E3102304", "10,00"),
         {"F 30406 /USt2A/Ig_Drei/Tabelle/Ig_Drei_Sum/USt_30406 E3102401"}},
        {"DreiecksgeschaefteSummeOhneZeilen", Erklaerung().mit("E3102401", "20,00"),
         {"F 30802 /USt2A/Ig_Drei/Tabelle/Ig_Drei_Sum/USt_30802 E3102401"}},
        {"LeistungsempfaengerSummeStimmt",
         Erklaerung()
             .mit("E3102307", "100")
             .mit("E3102308", "10,00")
             .mit("E3102503", "100")
             .mit("E3102504", "5,00")
             .mit("E3102601", "15,00"),
         {}},
        {"LeistungsempfaengerSummeDaneben",
         Erklaerung()
             .mit("E3102307", "100")
             .mit("E3102308", "10,00")
             .mit("E3102503", "100")
             .mit("E3102504", "5,00")
             .mit("E3102601", "15,01"),
         {"F 30358 /USt2A/Ums_13b/Tabelle/Ums_13b_Sum/USt_30358 E3102601"}},
        {"LeistungsempfaengerSummeFehlt", Erklaerung().mit("E3102205", "1000").mit("E3102206", "100,00"),
         {"F 30408 /USt2A/Ums_13b/Tabelle/Ums_13b_Sum/USt_30408 E3102601"}},
        {"LeistungsempfaengerSummeOhneZeilen", Erklaerung().mit("E3102601", "5,00"),
         {"F 30803 /USt2A/Ums_13b/Tabelle/Ums_13b_Sum/USt_30803 E3102601"}},
    });
}

}  // namespace
}  // namespace tavo_q71_2023
