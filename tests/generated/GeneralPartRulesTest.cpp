// The rules of the main form's general part: corrected return, company name and
// addresses, residence abroad and fiscal representative against the attachments, the
// duration of the business, method of taxation, set-off, supplementary statements and
// the adviser.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ErklaerungTestSupport.h"

namespace tavo_q71_2023 {
namespace {

using namespace validatortest;

// The rule numbers this test is about, kept as text and handed to pruefeFaelle with the cases.
// Each of the 22 numbers occurs in at least one expected finding below, so each rule has a case in
// which it fires; a number added here needs such a case too. The set sorts its entries, but that
// is not the order of the findings: the case OhneHauptvordruck expects 30094 before 30093.
const std::set<std::string> kRegeln = {"30002", "30011", "30081", "30086", "30087", "30088", "30089", "30092",
                                       "30093", "30094", "30095", "30096", "30097", "30098", "30675", "30676",
                                       "30917", "30937", "30938", "30939", "30944", "30945"};

// A main form that none of these rules finds fault with: name, street address, method of
// taxation and a first period of the business that is not the whole year.
Erklaerung hauptvordruck()
{
    // Returned by value, so each case changes a declaration of its own with mit and ohne. Most of
    // these fields keep a certain rule silent: without E3000901 the cases expect 30096, without
    // E3001203 they expect 30097, without E3001207 30675, without E3002203 30093 and without
    // E3001401 30089. The period starts on 01.03 because 01.01-31.12 would draw 30676. A value
    // changed here shifts the expected findings of nearly all cases, so a new case should make its
    // change on its own copy.
    return Erklaerung()
        .mit("E3000901", "Muster GmbH")
        .mit("E3001101", "Hauptstr.")
        .mit("E3001203", "1")
        .mit("E3001206", "10115")
        .mit("E3001207", "Berlin")
        .mit("E3002203", "1")
        .mit("E3001401", "01.03-31.12");
}

// A row holds a name, the declaration and the expected findings in run order, where an empty list
// means that none of the rules may fire. One row adds a fourth value, the year 2024: the
// declaration without a period then expects nothing, while the same declaration without that value
// expects 30089. A finding reads as one text, for example "F 30081
// /USt2A/Allg/Dauer_Unt_Eig/USt_30081 E3001501": a letter F or H, the rule number, the path ending
// in the rule's own name, and the field it is reported on.
TEST(GeneralPartRulesTest, EachDeclarationGivesItsFindingsInRunOrder)
{
    // Many cases come in pairs around a limit. With E3001701 set, an amount of -150,00 in E3011401
    // passes, while 0,00 and 150,00 both draw 30011, so zero does not count as a refund; if
    // E3000601 is set as well, 30002 is expected in place of 30011. A second period may start on
    // the day the first one ends: 30.06 after 01.03-30.06 passes, 29.06 draws 30081. For the
    // address, the post office box with its postcode replaces the street address completely, but
    // half of either one draws 30095, 30097 or 30675.
    pruefeFaelle(kRegeln, {
        {"Unauffaellig", hauptvordruck(), {}},
        // The Gesamt rules run without a main form too: those that test for it keep silent,
        // the others find its fields empty.
        {"OhneHauptvordruck", Erklaerung(),
         {"F 30094 /USt2A/Allg/Unternehmen/Adr/USt_30094 E3001101", "F 30093 /USt2A/Allg/Best_Art/USt_30093 E3002203"}},
        {"NurAnlageUN", Erklaerung().mit("E3200901", "Bank"),
         {"F 30094 /USt2A/Allg/Unternehmen/Adr/USt_30094 E3001101",
          "F 30088 /USt2A/Allg/Im_Ausl_ans_Unt/USt_30088 E3001402", "F 30093 /USt2A/Allg/Best_Art/USt_30093 E3002203"}},
        {"AnlageUNOhneAuslandsmerker", hauptvordruck().mit("E3200901", "Bank"),
         {"F 30088 /USt2A/Allg/Im_Ausl_ans_Unt/USt_30088 E3001402"}},
        {"AuslandsmerkerOhneAnlageUN", hauptvordruck().mit("E3001402", "1"),
         {"F 30087 /USt2A/Allg/Im_Ausl_ans_Unt/USt_30087 E3001402"}},
        {"AuslandsmerkerMitAnlageUN", hauptvordruck().mit("E3001402", "1").mit("E3200901", "Bank"), {}},
        {"AnlageFVOhneFiskalvertreter", hauptvordruck().mit("E3300201", "Vertretene AG"),
         {"F 30939 /USt2A/Allg/Fiskalvertr/USt_2020_30939 E3001801"}},
        {"FiskalvertreterOhneAnlageFV", hauptvordruck().mit("E3001801", "1"),
         {"F 30938 /USt2A/Allg/Fiskalvertr/USt_2020_30938 E3001801"}},
        {"FiskalvertreterMitAnlageFV", hauptvordruck().mit("E3001801", "1").mit("E3300201", "Vertretene AG"), {}},
        {"VerrechnungBeiErstattung", hauptvordruck().mit("E3001701", "1").mit("E3011401", "-150,00"), {}},
        {"VerrechnungOhneErstattungNull", hauptvordruck().mit("E3001701", "1").mit("E3011401", "0,00"),
         {"F 30011 /USt2A/Allg/Verrech/USt_2022_30011 E3001701"}},
        {"VerrechnungBeiZahllast", hauptvordruck().mit("E3001701", "1").mit("E3011401", "150,00"),
         {"F 30011 /USt2A/Allg/Verrech/USt_2022_30011 E3001701"}},
        {"VerrechnungBeiZahllastBerichtigt",
         hauptvordruck().mit("E3001701", "1").mit("E3011401", "150,00").mit("E3000601", "1"),
         {"H 30002 /USt2A/Ber_Erkl/USt_2024_30002 E3000601"}},
        {"GanzesJahr", hauptvordruck().mit("E3001401", "01.01-31.12"),
         {"H 30676 /USt2A/Allg/Dauer_Unt_Eig/USt_30676 E3001401"}},
        {"AbFebruar", hauptvordruck().mit("E3001401", "01.02-31.12"), {}},
        {"ZweiterZeitraumAmEndeDesErsten",
         hauptvordruck().mit("E3001401", "01.03-30.06").mit("E3001501", "30.06-31.12"), {}},
        {"ZweiterZeitraumVorDemEndeDesErsten",
         hauptvordruck().mit("E3001401", "01.03-30.06").mit("E3001501", "29.06-31.12"),
         {"F 30081 /USt2A/Allg/Dauer_Unt_Eig/USt_30081 E3001501"}},
        {"NurZweiterZeitraum", hauptvordruck().ohne("E3001401").mit("E3001501", "01.07-31.12"),
         {"F 30086 /USt2A/Allg/Dauer_Unt_Eig/USt_30086 E3001501"}},
        {"OhneZeitraumImLaufendenJahr", hauptvordruck().ohne("E3001401"),
         {"H 30089 /USt2A/Allg/Dauer_Unt_Eig/USt_30089 E3001401"}},
        {"OhneZeitraumNachAblauf", hauptvordruck().ohne("E3001401"), {}, 2024},
        {"StrasseOhneHausnummer", hauptvordruck().ohne("E3001203"),
         {"H 30097 /USt2A/Allg/Unternehmen/Adr/USt_30097 E3001203"}},
        {"HausnummerzusatzOhneHausnummer", hauptvordruck().ohne("E3001203").mit("E3001204", "a"),
         {"F 30092 /USt2A/Allg/Unternehmen/Adr/USt_30092 E3001203",
          "H 30097 /USt2A/Allg/Unternehmen/Adr/USt_30097 E3001203"}},
        {"PostfachOhnePostleitzahl", hauptvordruck().mit("E3001404", "1234"),
         {"F 30095 /USt2A/Allg/Unternehmen/Adr/USt_30095 E3001403"}},
        {"PostleitzahlOhnePostfach", hauptvordruck().mit("E3001403", "10001"),
         {"F 30095 /USt2A/Allg/Unternehmen/Adr/USt_30095 E3001403"}},
        {"NurPostfachadresse",
         hauptvordruck()
             .ohne("E3001101")
             .ohne("E3001203")
             .ohne("E3001206")
             .ohne("E3001207")
             .mit("E3001403", "10001")
             .mit("E3001404", "1234"),
         {}},
        {"OhneAdresse", hauptvordruck().ohne("E3001101").ohne("E3001203").ohne("E3001206").ohne("E3001207"),
         {"F 30094 /USt2A/Allg/Unternehmen/Adr/USt_30094 E3001101"}},
        {"StrasseOhneOrt", hauptvordruck().ohne("E3001207"),
         {"F 30675 /USt2A/Allg/Unternehmen/Adr/USt_30675 E3001101"}},
        {"NurOrt", hauptvordruck().ohne("E3001101").ohne("E3001203").ohne("E3001206"),
         {"F 30675 /USt2A/Allg/Unternehmen/Adr/USt_30675 E3001101"}},
        {"OhneNamen", hauptvordruck().ohne("E3000901"), {"F 30096 /USt2A/Allg/Unternehmen/USt_30096 E3000901"}},
        {"ErgaenzendeAngabenOhneMerker", hauptvordruck().mit("E3002202", "Siehe Anlage"),
         {"F 30917 /USt2A/Allg/Erg_Ang_Erkl/USt_30917 E3002201"}},
        {"MerkerOhneErgaenzendeAngaben", hauptvordruck().mit("E3002201", "1"),
         {"F 30917 /USt2A/Allg/Erg_Ang_Erkl/USt_30917 E3002201"}},
        {"ErgaenzendeAngabenMitMerker", hauptvordruck().mit("E3002201", "1").mit("E3002202", "Siehe Anlage"),
         {"H 30937 /USt2A/Allg/Erg_Ang_Erkl/USt_2020_30937 E3002201"}},
        {"OhneBesteuerungsart", hauptvordruck().ohne("E3002203"),
         {"F 30093 /USt2A/Allg/Best_Art/USt_30093 E3002203"}},
        {"KleinunternehmerOhneBesteuerungsart", hauptvordruck().ohne("E3002203").mit("E3002401", "5000"), {}},
        {"KleinunternehmerMitBesteuerungsart", hauptvordruck().mit("E3002301", "5000"),
         {"H 30098 /USt2A/Allg/Best_Art/USt_2019_30098 E3002203"}},
        {"MandantennummerOhneMitwirkenden", hauptvordruck().mit("E3002506", "4711"),
         {"F 30944 /USt2A/Mitwirk/Bearb/USt_2021_30944 E3002501",
          "H 30945 /USt2A/Mitwirk/Bearb/USt_2021_30945 E3002602"}},
        {"MandantennummerOhneOrtDesMitwirkenden",
         hauptvordruck()
             .mit("E3002506", "4711")
             .mit("E3002501", "Steuerkanzlei")
             .mit("E3002503", "Ring 2")
             .mit("E3002602", "1"),
         {"F 30944 /USt2A/Mitwirk/Bearb/USt_2021_30944 E3002501"}},
        {"MandantennummerMitMitwirkendem",
         hauptvordruck()
             .mit("E3002506", "4711")
             .mit("E3002501", "Steuerkanzlei")
             .mit("E3002503", "Ring 2")
             .mit("E3002504", "10117 Berlin")
             .mit("E3002602", "1"),
         {}},
    });
}

}  // namespace
}  // namespace tavo_q71_2023
