// The rules of the input tax: the totals of lines 87 and 101 carried into the schema
// unchanged and equal to their items, input tax of a special kind only with its
// turnover, negative amounts only with a declared reduction, and the boxes, reasons and
// amounts of a correction under section 15a declared together.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ErklaerungTestSupport.h"

namespace tavo_q71_2023 {
namespace {

using namespace validatortest;

const std::set<std::string> kRegeln = {"30150", "30160", "30170", "30240", "30250", "30260", "30312",
                                       "30317", "30321", "30331", "30367", "30371", "30381", "30901",
                                       "30902", "30903", "30925", "30926", "30927", "30928", "30929",
                                       "30930", "30931", "30932", "30933", "30934", "30935", "30936",
                                       "30942", "30943", "30948", "30949", "30951"};

// The smallest declaration that has a main form, holding nothing but the name. The case Leer
// expects no finding for it.
Erklaerung hauptvordruck()
{
    // It has no address and no method of taxation. The rules that would object to this, such as
    // 30094 and 30093, are not in kRegeln above, so the cases need not fill those fields.
    return Erklaerung().mit("E3000901", "Muster GmbH");
}

// Line 87 at the given total, carried into line 108.
Erklaerung summe87(const std::string& summe)
{
    // Writing the same text to both fields keeps 30150 and 30240 silent, but the items are left to
    // the caller: summe87("50,00") alone draws 30901. With items of 100,00 and 200,00 a total of
    // 300,00 passes and 301,00 draws 30317. To test a wrong carry-over, a case sets E3009901 again
    // afterwards, as with 999,00 against 1000,00.
    return hauptvordruck().mit("E3006901", summe).mit("E3009901", summe);
}

// A correction of input tax for land and buildings with its box, its reason and its
// amounts, the total deductible later carried into line 109.
Erklaerung berichtigung15a()
{
    // The parts depend on each other, so a case that changes one has to follow up the rest.
    // Raising the items to 200,00 + 300,00 means setting both E3008901 and E3010001 to 500,00;
    // with 201,00 in both and the item left at 200,00, only 30321 is expected. Without E3007801
    // the box lacks its reason (30931), and without E3010001 the total is not carried over
    // (30160). The column to be repaid stays empty here, and cases add it through E3008702,
    // E3008902 and E3009701.
    return hauptvordruck()
        .mit("E3007601", "1")
        .mit("E3007801", "X")
        .mit("E3008701", "200,00")
        .mit("E3008901", "200,00")
        .mit("E3010001", "200,00");
}

// The findings of a case are listed in run order, which need not follow the numbers:
// SonderVorsteuerOhneUmsaetze expects 30948, 30949 and 30951 before 30312. Its four items of 5,00
// add up to the 20,00 given to summe87, so no rule on the total joins in. BetraegeOhneKaesten
// keeps its sums right in the same way, with 100,00 + 1,00 + 1,00 = 102,00.
TEST(InputTaxRulesTest, EachDeclarationGivesItsFindingsInRunOrder)
{
    // Zero is treated as nothing declared: E3007001 at 0,00 draws no finding, while 20,00 without
    // input tax draws 30942. Where a rule links two fields, usually both directions are covered,
    // such as a box without amounts (30925) and amounts without the box (30926). The last case
    // repeats the two fields of ArtenOhneNutzungsaenderung and adds E3002301, after which 30934
    // and 30935 must stay silent.
    pruefeFaelle(kRegeln, {
        {"Leer", hauptvordruck(), {}},
        {"Summe87NichtUebertragen", hauptvordruck().mit("E3006201", "1000,00").mit("E3006901", "1000,00"),
         {"F 30150 /USt2A/Abz_VoSt/Tabelle/Abz_VoSt_Sum/USt_30150 E3006901"}},
        {"Summe87FalschUebertragen", summe87("1000,00").mit("E3006201", "1000,00").mit("E3009901", "999,00"),
         {"F 30240 /USt2A/Abz_VoSt/Tabelle/Abz_VoSt_Sum/USt_30240 E3009901"}},
        // An empty item counts as zero.
        {"Summe87", summe87("300,00").mit("E3006201", "100,00").mit("E3006601", "200,00"), {}},
        {"Summe87UmEinsDaneben", summe87("301,00").mit("E3006201", "100,00").mit("E3006601", "200,00"),
         {"F 30317 /USt2A/Abz_VoSt/Tabelle/Abz_VoSt_Sum/USt_30317 E3006901"}},
        {"Summe87Fehlt", hauptvordruck().mit("E3006401", "50,00"),
         {"F 30367 /USt2A/Abz_VoSt/Tabelle/Abz_VoSt_Sum/USt_30367 E3006901"}},
        {"Summe87OhnePosten", summe87("50,00"), {"F 30901 /USt2A/Abz_VoSt/Tabelle/Abz_VoSt_Sum/USt_30901 E3006901"}},
        // The items to be repaid are no part of the total deductible later.
        {"Summe101", berichtigung15a().mit("E3008701", "200,00").mit("E3008801", "300,00").mit("E3008501", "1")
             .mit("E3008901", "500,00").mit("E3010001", "500,00").mit("E3008702", "7,00")
             .mit("E3008902", "7,00").mit("E3009701", "7,00"),
         {}},
        {"Summe101UmEinsDaneben", berichtigung15a().mit("E3008901", "201,00").mit("E3010001", "201,00"),
         {"F 30321 /USt2A/Ber_VoSt_15a/VoSt_Ber_Betr/Tabelle/VoSt_Ber_Betr_Sum/USt_30321 E3008901"}},
        {"Summen101NichtUebertragen",
         berichtigung15a().ohne("E3010001").mit("E3008702", "1,00").mit("E3008902", "1,00"),
         {"F 30160 /USt2A/Ber_VoSt_15a/VoSt_Ber_Betr/Tabelle/VoSt_Ber_Betr_Sum/USt_30160 E3008901",
          "F 30170 /USt2A/Ber_VoSt_15a/VoSt_Ber_Betr/Tabelle/VoSt_Ber_Betr_Sum/USt_30170 E3008902"}},
        {"Summen101FalschUebertragen",
         berichtigung15a().mit("E3010001", "2,00").mit("E3008702", "1,00").mit("E3008902", "1,00")
             .mit("E3009701", "2,00"),
         {"F 30250 /USt2A/Ber_VoSt_15a/VoSt_Ber_Betr/Tabelle/VoSt_Ber_Betr_Sum/USt_30250 E3010001",
          "F 30260 /USt2A/Ber_VoSt_15a/VoSt_Ber_Betr/Tabelle/VoSt_Ber_Betr_Sum/USt_30260 E3009701"}},
        {"Summe101ZurueckFalsch",
         berichtigung15a().mit("E3008702", "1,00").mit("E3008902", "5,00").mit("E3009701", "5,00"),
         {"F 30331 /USt2A/Ber_VoSt_15a/VoSt_Ber_Betr/Tabelle/VoSt_Ber_Betr_Sum/USt_30331 E3008902"}},
        {"Summen101Fehlen",
         berichtigung15a().ohne("E3008901").ohne("E3010001").mit("E3008702", "1,00"),
         {"F 30371 /USt2A/Ber_VoSt_15a/VoSt_Ber_Betr/Tabelle/VoSt_Ber_Betr_Sum/USt_30371 E3008901",
          "F 30381 /USt2A/Ber_VoSt_15a/VoSt_Ber_Betr/Tabelle/VoSt_Ber_Betr_Sum/USt_30381 E3008902"}},
        {"Summen101OhnePosten",
         hauptvordruck().mit("E3008901", "1,00").mit("E3010001", "1,00").mit("E3008902", "1,00")
             .mit("E3009701", "1,00"),
         {"F 30902 /USt2A/Ber_VoSt_15a/VoSt_Ber_Betr/Tabelle/VoSt_Ber_Betr_Sum/USt_30902 E3008901",
          "F 30903 /USt2A/Ber_VoSt_15a/VoSt_Ber_Betr/Tabelle/VoSt_Ber_Betr_Sum/USt_30903 E3008902"}},
        {"Zeile88OhneVorsteuer", hauptvordruck().mit("E3007001", "20,00"),
         {"F 30942 /USt2A/Abz_VoSt/Tabelle/Erg_Ang/USt_2021_30942 E3007001"}},
        {"Zeile88Null", hauptvordruck().mit("E3007001", "0,00"), {}},
        {"Zeile80Null", summe87("0,00").mit("E3006301", "0,00"), {}},
        {"SonderVorsteuerOhneUmsaetze",
         summe87("20,00").mit("E3006301", "5,00").mit("E3006503", "5,00").mit("E3006502", "5,00")
             .mit("E3006801", "5,00"),
         {"H 30948 /USt2A/Abz_VoSt/Tabelle/USt_2024_30948 E3006503",
          "H 30949 /USt2A/Abz_VoSt/Tabelle/USt_2024_30949 E3006502",
          "H 30951 /USt2A/Abz_VoSt/Tabelle/USt_2024_30951 E3006801",
          "H 30312 /USt2A/Abz_VoSt/Tabelle/Abz_VoSt_Sum/USt_2022_30312 E3006301"}},
        {"SonderVorsteuerMitUmsaetzen",
         summe87("20,00").mit("E3006301", "5,00").mit("E3101402", "5,00").mit("E3006503", "5,00")
             .mit("E3102805", "5").mit("E3006502", "5,00").mit("E3102504", "5,00").mit("E3006801", "5,00")
             .mit("E3102304", "5,00"),
         {}},
        {"NegativeVorsteuerOhneMinderung", summe87("-50,00").mit("E3006601", "-50,00"),
         {"H 30943 /USt2A/Abz_VoSt/Tabelle/Erg_Ang/USt_2021_30943 E3007001"}},
        {"NegativeVorsteuerMitMinderung", summe87("-50,00").mit("E3006601", "-50,00").mit("E3007001", "50,00"), {}},
        {"Kasten90OhneBetraege", hauptvordruck().mit("E3007601", "1").mit("E3007801", "X"),
         {"H 30925 /USt2A/Ber_VoSt_15a/Aend_Verh/USt_30925 E3007601"}},
        {"BetraegeOhneKaesten",
         hauptvordruck().mit("E3008702", "100,00").mit("E3008802", "1,00").mit("E3008804", "1,00")
             .mit("E3008902", "102,00").mit("E3009701", "102,00"),
         {"H 30926 /USt2A/Ber_VoSt_15a/Aend_Verh/USt_30926 E3007601",
          "H 30928 /USt2A/Ber_VoSt_15a/Aend_Verh/USt_30928 E3008501",
          "H 30930 /USt2A/Ber_VoSt_15a/Aend_Verh/USt_30930 E3008601"}},
        {"KaestenOhneBetraege", hauptvordruck().mit("E3008501", "1").mit("E3008601", "1").mit("E3007803", "X"),
         {"H 30927 /USt2A/Ber_VoSt_15a/Aend_Verh/USt_30927 E3008501",
          "H 30929 /USt2A/Ber_VoSt_15a/Aend_Verh/USt_30929 E3008601"}},
        {"KastenOhneGrund", berichtigung15a().ohne("E3007801"),
         {"H 30931 /USt2A/Ber_VoSt_15a/Grund_Aend_Verh/USt_30931 E3007801"}},
        {"GrundOhneKasten", hauptvordruck().mit("E3007802", "X"),
         {"H 30932 /USt2A/Ber_VoSt_15a/Aend_Verh/USt_30932 E3007601"}},
        {"NutzungsaenderungOhneArt", berichtigung15a().ohne("E3007801").mit("E3007901", "X"),
         {"H 30933 /USt2A/Ber_VoSt_15a/Grund_Aend_Verh/Nutz_aend/USt_30933 E3008001"}},
        {"ArtenOhneNutzungsaenderung", hauptvordruck().mit("E3008001", "X").mit("E3008401", "X"),
         {"H 30934 /USt2A/Ber_VoSt_15a/Grund_Aend_Verh/Nutz_aend/USt_30934 E3007901",
          "H 30935 /USt2A/Ber_VoSt_15a/Grund_Aend_Verh/Nutz_aend/USt_30935 E3008402"}},
        {"TextOhneKasten", hauptvordruck().mit("E3008402", "Umbau"),
         {"H 30936 /USt2A/Ber_VoSt_15a/Grund_Aend_Verh/Nutz_aend/USt_30936 E3008401"}},
        {"KleinunternehmerOhneNutzungshinweise",
         hauptvordruck().mit("E3002301", "1000").mit("E3008001", "X").mit("E3008401", "X"), {}},
    });
}

}  // namespace
}  // namespace tavo_q71_2023
