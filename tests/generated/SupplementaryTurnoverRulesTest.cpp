// The rules of the supplementary details on turnover: the threshold of 10000 for the
// services and distance sales of lines 71 and 72, the transfer of a business as a whole
// and the reduction of the tax base against the declared turnover.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ErklaerungTestSupport.h"

namespace tavo_q71_2023 {
namespace {

using namespace validatortest;

const std::set<std::string> kRegeln = {"30807", "30809", "30810", "30811", "30812",
                                       "30813", "30815", "30940", "30941"};

// Taxable turnover at 19 % larger than anything line 71 holds below the threshold.
Erklaerung umsatz()
{
    return Erklaerung().mit("E3003303", "20000");
}

TEST(SupplementaryTurnoverRulesTest, EachDeclarationGivesItsFindingsInRunOrder)
{
    pruefeFaelle(kRegeln, {
        {"Leer", umsatz(), {}},
        // the threshold of 10000
        {"Zeile71AnDerGrenze", umsatz().mit("E3105101", "10000"), {}},
        {"Zeile71UeberDerGrenze", umsatz().mit("E3105101", "10001"),
         {"F 30809 /USt2A/Erg_Ang_Ums/USt_30809 E3105101"}},
        {"Zeile72AnDerGrenze", umsatz().mit("E3105102", "10000"), {}},
        {"Zeile72UeberDerGrenze", umsatz().mit("E3105102", "10001"),
         {"F 30812 /USt2A/Erg_Ang_Ums/USt_30812 E3105102"}},
        {"Zeilen71Und72", umsatz().mit("E3105101", "500").mit("E3105102", "300"),
         {"F 30813 /USt2A/Erg_Ang_Ums/USt_30813 E3105101"}},
        {"Zeilen71Und72Null", umsatz().mit("E3105101", "500").mit("E3105102", "0"), {}},
        // line 71 against the turnover it is part of
        {"Zeile71UeberDenBemessungsgrundlagen", Erklaerung().mit("E3105101", "5000").mit("E3003303", "3000"),
         {"H 30810 /USt2A/Erg_Ang_Ums/USt_30810 E3105101"}},
        {"Zeile71GleichDenBemessungsgrundlagen",
         Erklaerung().mit("E3105101", "5000").mit("E3003303", "3000").mit("E3003803", "2000"), {}},
        {"Zeile71UeberDenBemessungsgrundlagenUndDerGrenze",
         Erklaerung().mit("E3105101", "12000").mit("E3003303", "3000"),
         {"F 30809 /USt2A/Erg_Ang_Ums/USt_30809 E3105101"}},
        {"Zeile71UeberDemKleinunternehmerumsatz", umsatz().mit("E3105101", "5000").mit("E3002401", "4000"),
         {"H 30811 /USt2A/Erg_Ang_Ums/USt_30811 E3105101"}},
        {"Zeile71GleichDemKleinunternehmerumsatz", umsatz().mit("E3105101", "5000").mit("E3002401", "5000"), {}},
        {"Zeile71NurVorjahresumsatz", umsatz().mit("E3105101", "5000").mit("E3002301", "5000"),
         {"H 30811 /USt2A/Erg_Ang_Ums/USt_30811 E3105101"}},
        // transfer of a business as a whole
        {"GeschaeftsveraeusserungUnentgeltlich", umsatz().mit("E3105602", "0"),
         {"H 30807 /USt2A/Erg_Ang_Ums/USt_30807 E3105602", "H 30815 /USt2A/Erg_Ang_Ums/USt_2024_30815 E3105602"}},
        {"Geschaeftsveraeusserung", umsatz().mit("E3105602", "250000"),
         {"H 30807 /USt2A/Erg_Ang_Ums/USt_30807 E3105602"}},
        // reduction of the tax base
        {"MinderungOhneUmsaetze", Erklaerung().mit("E3106101", "100"),
         {"F 30940 /USt2A/Erg_Ang_Ums/USt_2021_30940 E3106101"}},
        {"MinderungNullOhneUmsaetze", Erklaerung().mit("E3106101", "0"), {}},
        {"MinderungMitLuFUmsatz", Erklaerung().mit("E3106101", "100").mit("E3005801", "1"), {}},
        {"NegativerUmsatzOhneMinderung", Erklaerung().mit("E3003303", "-500"),
         {"H 30941 /USt2A/Erg_Ang_Ums/USt_2021_30941 E3106101"}},
        {"NegativerLetzterUmsatzOhneMinderung", umsatz().mit("E3002401", "100").mit("E3005801", "-1"),
         {"H 30941 /USt2A/Erg_Ang_Ums/USt_2021_30941 E3106101"}},
        {"NegativerUmsatzMitMinderung", Erklaerung().mit("E3003303", "-500").mit("E3106101", "500"), {}},
    });
}

}  // namespace
}  // namespace tavo_q71_2023
