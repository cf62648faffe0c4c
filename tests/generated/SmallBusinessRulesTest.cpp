// The rules of small businesses: once section B holds a value, the details a small
// business may not declare are refused; and a declaration must hold some tax-relevant
// value unless it is empty or its lines 117 and 119 are both zero.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ErklaerungTestSupport.h"

namespace tavo_q71_2023 {
namespace {

using namespace validatortest;

// Checks twelve rules by listing, for each small declaration, the findings it must yield. The
// cases start from an empty declaration or from the builder below, add the fields in question and
// go to pruefeFaelle with this set. One group needs a value in section B before anything is
// refused, the other deals with declarations that lack a tax-relevant value.
const std::set<std::string> kRegeln = {"30449", "30700", "30705", "30710", "30720", "30725",
                                       "30730", "30735", "30740", "30745", "30755", "30760"};

// The value 18000 in E3002301 opens section B and gives no finding by itself, so what a case
// reports comes from the fields it adds.
Erklaerung kleinunternehmer()
{
    return Erklaerung().mit("E3000901", "Muster GmbH").mit("E3002301", "18000");
}

TEST(SmallBusinessRulesTest, EachDeclarationGivesItsFindingsInRunOrder)
{
    // Ten forbidden details bring ten findings, most of them pointing at E3002401 although the
    // builder fills E3002301. For 30449 both E3011101 and E3011401 must be given as 0,00; the
    // first alone is still reported. The marker E3000601 also needs a basis, either a value in
    // section B or E3201101.
    pruefeFaelle(kRegeln, {
        {"NurAbschnittB", kleinunternehmer(), {}},
        {"OhneAbschnittBIstNichtsVerboten",
         Erklaerung()
             .mit("E3003303", "1000")
             .mit("E3006201", "10,00")
             .mit("E3007801", "X")
             .mit("E3105201", "5")
             .mit("E3200901", "Bank"),
         {}},
        {"Zeile22", Erklaerung().mit("E3002401", "17500").mit("E3003303", "1000"),
         {"F 30700 /USt2A/Kleinuntern/USt_30700 E3002401"}},
        {"NurSteuerZuZeile22", Erklaerung().mit("E3002401", "17500").mit("E3003304", "190,00"),
         {"F 30700 /USt2A/Kleinuntern/USt_30700 E3002401"}},
        // The Gesamt rule 30760 runs before the rules of the main form.
        {"AllesVerboteneAngegeben",
         kleinunternehmer()
             .mit("E3006201", "10,00")
             .mit("E3007801", "X")
             .mit("E3007901", "X")
             .mit("E3008701", "10,00")
             .mit("E3010602", "10,00")
             .mit("E3103801", "10")
             .mit("E3105201", "10")
             .mit("E3105301", "10")
             .mit("E3106001", "10")
             .mit("E3200901", "Bank"),
         {"F 30760 /USt2A/Kleinuntern/USt_30760 E3002401", "F 30705 /USt2A/Kleinuntern/USt_30705 E3002401",
          "F 30710 /USt2A/Kleinuntern/USt_30710 E3007801", "F 30720 /USt2A/Kleinuntern/USt_30720 E3002401",
          "F 30725 /USt2A/Kleinuntern/USt_30725 E3002401", "F 30730 /USt2A/Kleinuntern/USt_30730 E3002401",
          "F 30735 /USt2A/Kleinuntern/USt_30735 E3002401", "F 30740 /USt2A/Kleinuntern/USt_30740 E3105201",
          "F 30745 /USt2A/Kleinuntern/USt_30745 E3105301", "F 30755 /USt2A/Kleinuntern/USt_30755 E3106001"}},
        {"Leer", Erklaerung().mit("E3000901", "Muster GmbH"), {}},
        {"Zeile117OhneGrundlage", Erklaerung().mit("E3011101", "100,00"),
         {"F 30449 /USt2A/Kleinuntern/USt_30449 E3002301"}},
        {"Zeilen117und119Null", Erklaerung().mit("E3011101", "0,00").mit("E3011401", "0,00"), {}},
        {"Zeile117NullOhne119", Erklaerung().mit("E3011101", "0,00"),
         {"F 30449 /USt2A/Kleinuntern/USt_30449 E3002301"}},
        {"MerkerOhneGrundlage", Erklaerung().mit("E3000601", "1"), {"F 30449 /USt2A/Kleinuntern/USt_30449 E3002301"}},
        {"MerkerMitAbschnittB", kleinunternehmer().mit("E3000601", "1"), {}},
        {"MerkerMitAnlageUN", Erklaerung().mit("E3000601", "1").mit("E3201101", "2"), {}},
    });
}

}  // namespace
}  // namespace tavo_q71_2023
