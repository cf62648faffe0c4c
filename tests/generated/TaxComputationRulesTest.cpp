// The rules of the schema that computes the tax to be paid: totals of other sections
// carried into it unchanged, each subtotal equal to the lines above it and given exactly
// when they are, and the three result lines always filled.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ErklaerungTestSupport.h"

namespace tavo_q71_2023 {
namespace {

using namespace validatortest;

// Each id in this set is expected by at least one case below, so a rule added here also needs a
// case that makes it report. The set is handed to pruefeFaelle together with the cases, and the
// expected lists name no id outside it.
const std::set<std::string> kRegeln = {"30070", "30146", "30180", "30190", "30193", "30225", "30270", "30280",
                                       "30283", "30311", "30313", "30452", "30460", "30470", "30480", "30490",
                                       "30500", "30503", "30540", "30620", "30630", "30632", "30634", "30636",
                                       "30638", "30905", "30907", "30909", "30910", "30911", "30912", "30913",
                                       "30914", "30915"};

// Lines 117 to 119 at zero: nothing to compute, nothing missing.
Erklaerung nullErklaerung()
{
    // With the three result lines given, the rules that demand them (30070 for E3011101, 30915 for
    // E3011301, 30620 for E3011401) stay silent, and zero in each agrees with the empty lines
    // above. A case can then add a few fields with mit and expect just the findings these cause; a
    // result line dropped here would add its own finding to the cases built on this base.
    return Erklaerung().mit("E3011101", "0,00").mit("E3011301", "0,00").mit("E3011401", "0,00");
}

// A consistent schema carrying the taxable turnover's tax b through every subtotal down
// to line 119, without advance payments.
Erklaerung kette(const std::string& b)
{
    return Erklaerung()
        .mit("E3006001", b)
        .mit("E3009201", b)
        .mit("E3009801", b)
        .mit("E3010201", b)
        .mit("E3010601", b)
        .mit("E3011101", b)
        .mit("E3011301", "0,00")
        .mit("E3011401", b);
}

// The chain at 5000 with 1000 credited in line 116 and line 117 (and 119) at the given value.
Erklaerung mitAnrechnung(const std::string& zeile117)
{
    return kette("5000,00").mit("E3010602", "1000,00").mit("E3011101", zeile117).mit("E3011401", zeile117);
}

TEST(TaxComputationRulesTest, EachDeclarationGivesItsFindingsInRunOrder)
{
    pruefeFaelle(kRegeln, {
        {"NullErklaerung", nullErklaerung(), {}},
        {"Kette", kette("100,00"), {}},
        {"Ergebniszeilen", Erklaerung().mit("E3000901", "Muster GmbH"),
         {"F 30070 /USt2A/Berech_USt/Tabelle/Verbl_USt/USt_30070 E3011101",
          "F 30915 /USt2A/Berech_USt/Tabelle/Verbl_USt/USt_30915 E3011301",
          "F 30620 /USt2A/Berech_USt/Tabelle/Zahl_Erstatt/USt_30620 E3011401"}},
        {"Zeile106NichtUebertragen", nullErklaerung().mit("E3102601", "1500,00"),
         {"F 30146 /USt2A/Berech_USt/USt_30146 E3009502"}},
        {"Zeile106Abweichend",
         kette("1500,00").ohne("E3006001").ohne("E3009201").mit("E3102601", "1500,01").mit("E3009502", "1500,00"),
         {"F 30283 /USt2A/Berech_USt/USt_30283 E3009502"}},
        {"QuellenNichtUebertragen",
         nullErklaerung()
             .mit("E3101501", "1,00")
             .mit("E3102401", "1,00")
             .mit("E3102904", "1,00")
             .mit("E3202102", "1,00"),
         {"F 30225 /USt2A/Berech_USt/USt_30225 E3010602", "F 30180 /USt2A/Berech_USt/USt_30180 E3009401",
          "F 30190 /USt2A/Berech_USt/USt_30190 E3009501", "F 30193 /USt2A/Berech_USt/USt_30193 E3009602"}},
        {"QuellenAbweichend",
         kette("4,00")
             .mit("E3009401", "1,00").mit("E3101501", "2,00")
             .mit("E3009501", "1,00").mit("E3102401", "2,00")
             .mit("E3009602", "1,00").mit("E3102904", "2,00")
             .mit("E3010602", "1,00").mit("E3202102", "2,00")
             .mit("E3006001", "1,00").mit("E3009201", "1,00")
             .mit("E3011101", "3,00").mit("E3011401", "3,00"),
         {"F 30313 /USt2A/Berech_USt/USt_30313 E3010602", "F 30270 /USt2A/Berech_USt/USt_30270 E3009401",
          "F 30280 /USt2A/Berech_USt/USt_30280 E3009501", "F 30311 /USt2A/Berech_USt/USt_30311 E3009602"}},
        {"Zeile102OhneQuelle", kette("100,00").ohne("E3006001"), {"F 30452 /USt2A/Berech_USt/USt_30452 E3009201"}},
        {"SchemazeilenOhneQuelle",
         kette("100,00")
             .mit("E3009401", "0,00")
             .mit("E3009501", "0,00")
             .mit("E3009502", "0,00")
             .mit("E3009602", "0,00")
             .mit("E3009901", "0,00")
             .mit("E3010001", "0,00")
             .mit("E3009701", "0,00"),
         {"F 30460 /USt2A/Berech_USt/USt_30460 E3009901", "F 30470 /USt2A/Berech_USt/USt_30470 E3010001",
          "F 30480 /USt2A/Berech_USt/USt_30480 E3009701", "F 30490 /USt2A/Berech_USt/USt_30490 E3009401",
          "F 30500 /USt2A/Berech_USt/USt_30500 E3009501", "F 30503 /USt2A/Berech_USt/USt_30503 E3009502",
          "F 30540 /USt2A/Berech_USt/USt_30540 E3009602"}},
        {"Zwischensumme350",
         kette("350,00").mit("E3006001", "100,00").mit("E3009201", "100,00")
             .mit("E3101501", "200,00").mit("E3009401", "200,00")
             .mit("E3102601", "50,00").mit("E3009502", "50,00"),
         {}},
        {"Zwischensumme351",
         kette("350,00").mit("E3006001", "100,00").mit("E3009201", "100,00")
             .mit("E3101501", "200,00").mit("E3009401", "200,00")
             .mit("E3102601", "50,00").mit("E3009502", "50,00")
             .mit("E3009801", "351,00"),
         {"F 30630 /USt2A/Berech_USt/USt_30630 E3009801", "F 30632 /USt2A/Berech_USt/USt_30632 E3010201"}},
        // The empty line 109 counts as zero in the difference.
        {"Differenz107bis109",
         kette("700,00").mit("E3006001", "1000,00").mit("E3009201", "1000,00").mit("E3009801", "1000,00")
             .mit("E3006901", "300,00").mit("E3009901", "300,00"),
         {}},
        {"Differenz107bis109Falsch",
         kette("700,00").mit("E3006001", "1000,00").mit("E3009201", "1000,00").mit("E3009801", "1000,00")
             .mit("E3006901", "300,00").mit("E3009901", "300,00").mit("E3010201", "701,00"),
         {"F 30632 /USt2A/Berech_USt/USt_30632 E3010201", "F 30634 /USt2A/Berech_USt/USt_30634 E3010601"}},
        {"Zeile117Plus10", mitAnrechnung("4010,00"), {}},
        {"Zeile117Plus11", mitAnrechnung("4011,00"),
         {"F 30636 /USt2A/Berech_USt/Tabelle/Verbl_USt/USt_30636 E3011101"}},
        {"Zeile117Minus10", mitAnrechnung("3990,00"), {}},
        {"Zeile117Minus11", mitAnrechnung("3989,00"),
         {"F 30636 /USt2A/Berech_USt/Tabelle/Verbl_USt/USt_30636 E3011101"}},
        {"Zeile117FuenfOhneZeilen115und116", nullErklaerung().mit("E3011101", "5,00").mit("E3011401", "5,00"),
         {"F 30910 /USt2A/Berech_USt/Tabelle/Verbl_USt/USt_30910 E3011101"}},
        {"Zeile119FalschOhneZeilen117und118", Erklaerung().mit("E3011401", "7,00"),
         {"F 30070 /USt2A/Berech_USt/Tabelle/Verbl_USt/USt_30070 E3011101",
          "F 30915 /USt2A/Berech_USt/Tabelle/Verbl_USt/USt_30915 E3011301",
          "F 30911 /USt2A/Berech_USt/Tabelle/Zahl_Erstatt/USt_30911 E3011401"}},
        {"Zeile119Falsch", nullErklaerung().mit("E3011401", "7,00"),
         {"F 30638 /USt2A/Berech_USt/Tabelle/Zahl_Erstatt/USt_30638 E3011401"}},
        // Each subtotal is itself an operand of the next one.
        {"Zeile107OhneZeilen", nullErklaerung().mit("E3009801", "1,00").mit("E3010201", "1,00").mit("E3010601", "1,00"),
         {"F 30905 /USt2A/Berech_USt/USt_30905 E3009801"}},
        {"Zeile110OhneZeilen", nullErklaerung().mit("E3010201", "1,00").mit("E3010601", "1,00"),
         {"F 30907 /USt2A/Berech_USt/USt_30907 E3010201"}},
        {"Zeile115OhneZeilen", nullErklaerung().mit("E3010601", "1,00"),
         {"F 30909 /USt2A/Berech_USt/USt_30909 E3010601"}},
        {"ZeilenOhneZwischensummen",
         nullErklaerung()
             .mit("E3006001", "1,00").mit("E3009201", "1,00")
             .mit("E3008901", "1,00").mit("E3010001", "1,00")
             .mit("E3010301", "1,00"),
         {"F 30912 /USt2A/Berech_USt/USt_30912 E3009801", "F 30913 /USt2A/Berech_USt/USt_30913 E3010201",
          "F 30914 /USt2A/Berech_USt/USt_30914 E3010601"}},
    });
}

}  // namespace
}  // namespace tavo_q71_2023
