// The rules of the attachments UN and FV: bank details, the representative's address,
// the statement on the refund of input tax and the creditable amounts of UN; every
// represented entrepreneur of FV declared completely or not at all, and the totals.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ErklaerungTestSupport.h"

namespace tavo_q71_2023 {
namespace {

using namespace validatortest;

// Findings of other rules are filtered out before the comparison, so a case says nothing about
// them. A rule whose id is not in this set could fail in a case without the test noticing.
const std::set<std::string> kRegeln = {"30348", "30418", "30545", "30610", "30612", "30613", "30614", "30615",
                                       "30616", "30617", "30673", "30674", "30680", "30684", "30685", "30686",
                                       "30950", "31000", "31001", "31002", "31003", "31004"};

// The cases built on this IBAN expect no finding although they give no BIC, while the Swiss, San
// Marino and Monaco IBANs without one expect 30612.
const char* const kIbanDE = "DE89370400440532013000";

// The base of the cases: without further fields it has neither a UN nor an FV element, and none of
// the rules in kRegeln reports on it.
Erklaerung hauptvordruck()
{
    // mit() returns a reference to the temporary, which the return by value copies before the
    // temporary is destroyed.
    return Erklaerung().mit("E3000901", "Muster GmbH");
}

// An attachment UN that states that no refund of input tax is applied for.
Erklaerung un()
{
    // Without this value, rule 30673 would report in the UN cases as well, as the case
    // UNOhneAussage shows.
    return hauptvordruck().mit("E3201101", "2");
}

// UN with a bank named, the given IBAN and the entrepreneur as the account holder.
Erklaerung bank(const std::string& iban)
{
    // The X in E3200904 keeps rule 30614 quiet, which reports when a bank is named without a
    // holder. The order of the calls does not matter, since xml() writes the fields in the order
    // of the field table.
    return un().mit("E3200901", "Musterbank").mit("E3201001", iban).mit("E3200904", "X");
}

// UN with the representative's full street address and the box of line 7.
Erklaerung vollmacht()
{
    // Complete, so that taking out one field gives one finding: without E3201302 the hint 30684,
    // without E3201404 the error 30685, without E3201301 the error 30680.
    return un()
        .mit("E3201301", "X")
        .mit("E3201501", "Steuerberatung Muster")
        .mit("E3201601", "Nebenstr.")
        .mit("E3201302", "5")
        .mit("E3201403", "10115")
        .mit("E3201404", "Berlin");
}

// Most cases differ from a helper's declaration in only a field or two, so that a finding can be
// traced to that change. The amounts show the pattern: 100,00 + 50,00 against a total of 150,00
// passes, against 151,00 it gives 30348.
TEST(AttachmentRulesTest, UNDeclarationsGiveTheirFindingsInRunOrder)
{
    // An expected line ends in the bare field name, which erwartet() expands to the full
    // occurrence. The lists are compared as a whole, so number and order count: UNOhneAussage
    // needs 30673 before 30614. An empty list demands that no rule of kRegeln reports.
    pruefeFaelle(kRegeln, {
        {"OhneAnlagen", hauptvordruck(), {}},
        {"UNMitAussage", un(), {}},
        {"UNOhneAussage", hauptvordruck().mit("E3200901", "Musterbank"),
         {"F 30673 /UN/VoSt_Verguet_BZSt/USt_30673_UN E3201101", "F 30614 /UN/Allg/Bank/USt_30614_UN E3200904"}},
        {"IBANAusDeutschlandOhneBIC", bank(kIbanDE), {}},
        {"IBANAusDerSchweizOhneBIC", bank("CH9300762011623852957"),
         {"F 30612 /UN/Allg/Bank/USt_30612_UN E3201001"}},
        {"IBANAusSanMarinoOhneBIC", bank("SM86U0322509800000000270100"),
         {"F 30612 /UN/Allg/Bank/USt_30612_UN E3201001"}},
        {"IBANAusMonacoOhneBIC", bank("MC5811222000010123456789030"),
         {"F 30612 /UN/Allg/Bank/USt_30612_UN E3201001"}},
        {"IBANAusDerSchweizMitBIC", bank("CH9300762011623852957").mit("E3201002", "UBSWCHZH80A"), {}},
        {"BICOhneIBAN", bank(kIbanDE).ohne("E3201001").mit("E3201002", "DEUTDEFF"),
         {"F 30612 /UN/Allg/Bank/USt_30612_UN E3201001"}},
        {"KontonummerUndIBAN", bank(kIbanDE).mit("E3200902", "532013000"),
         {"F 30610 /UN/Allg/Bank/USt_30610_UN E3200902"}},
        {"OhneGeldinstitut", bank(kIbanDE).ohne("E3200901"), {"F 30613 /UN/Allg/Bank/USt_30613_UN E3200901"}},
        {"InhaberAufZweiWegen", bank(kIbanDE).mit("E3200905", "Max Muster"),
         {"F 30615 /UN/Allg/Bank/USt_30615_UN E3200904"}},
        {"AndererInhaber", bank(kIbanDE).ohne("E3200904").mit("E3200905", "Max Muster"), {}},
        {"Vollmacht", vollmacht(), {}},
        {"ZusatzOhneHausnummer", un().mit("E3201303", "a"), {"F 30616 /UN/Allg/Vollm/USt_30616_UN E3201302"}},
        {"StrasseOhneHausnummer", vollmacht().ohne("E3201302"), {"H 30684 /UN/Allg/Vollm/USt_30684_UN E3201302"}},
        {"PostfachOhnePostleitzahl", un().mit("E3201301", "X").mit("E3201501", "Muster").mit("E3201503", "12345"),
         {"F 30617 /UN/Allg/Vollm/USt_30617_UN E3201503"}},
        {"KastenOhneAnschrift", un().mit("E3201401", "X"), {"F 30674 /UN/Allg/Vollm/USt_30674_UN E3201501"}},
        {"AnschriftOhneKasten", vollmacht().ohne("E3201301"), {"F 30680 /UN/Allg/Vollm/USt_30680_UN E3201301"}},
        {"StrassenanschriftUnvollstaendig", vollmacht().ohne("E3201404"),
         {"F 30685 /UN/Allg/Vollm/USt_30685_UN E3201501"}},
        {"NameOhneAnschrift", un().mit("E3201301", "X").mit("E3201501", "Muster"),
         {"F 30686 /UN/Allg/Vollm/USt_30686_UN E3201601"}},
        {"AnrechenbareBetraege", un().mit("E3201902", "100,00").mit("E3202002", "50,00").mit("E3202102", "150,00"),
         {}},
        {"AnrechenbareBetraegeUmEinsDaneben",
         un().mit("E3201902", "100,00").mit("E3202002", "50,00").mit("E3202102", "151,00"),
         {"F 30348 /UN/Anrech_Betr/USt_30348_UN E3202102"}},
        {"SummeDerAnrechenbarenFehlt", un().mit("E3201902", "100,00"),
         {"F 30418 /UN/Anrech_Betr/USt_30418_UN E3202102"}},
        {"SummeDerAnrechenbarenOhneBetraege", un().mit("E3202102", "5,00"),
         {"F 30950 /UN/Anrech_Betr/USt_30950_UN E3202102"}},
        {"Zeile116OhneSumme", un().mit("E3010602", "5,00"), {"F 30545 /UN/Anrech_Betr/USt_30545_UN E3202102"}},
    });
}

// A represented entrepreneur: name, address and total; nullptr leaves a field out.
struct Unternehmer {
    const char* name;
    const char* anschrift;
    const char* summe;
};

// The attachment FV with the given entrepreneurs in order and the total of the totals.
std::string fv(const std::vector<Unternehmer>& liste, const char* summe)
{
    // Written by hand because Erklaerung holds one value per field name and so cannot repeat an
    // Einz element. The values go in unescaped and must therefore not contain characters such as &
    // or <.
    std::string out = "<FV><Aufst_aller_vertr_Unt>";
    for (const Unternehmer& u : liste) {
        // The element is written even if all three fields are left out, so the position in the
        // list stays the index that a finding names.
        out += "<Einz>";
        if (u.name != nullptr) {
            out += std::string("<E3300201>") + u.name + "</E3300201>";
        }
        if (u.anschrift != nullptr) {
            out += std::string("<E3300202>") + u.anschrift + "</E3300202>";
        }
        if (u.summe != nullptr) {
            out += std::string("<E3300204>") + u.summe + "</E3300204>";
        }
        out += "</Einz>";
    }
    // Without a total the whole Sum element is left out, not written empty; the case SummeFehlt
    // relies on this for 31003.
    if (summe != nullptr) {
        out += std::string("<Sum><E3300301>") + summe + "</E3300301></Sum>";
    }
    return out + "</Aufst_aller_vertr_Unt></FV>";
}

// The finding of rule 31000 on entrepreneur i.
std::string unvollstaendig(int i)
{
    // After the -2 comes one index per level of the path: FV, Aufst_aller_vertr_Unt, Einz,
    // E3300201. Only the Einz index varies, so entrepreneur 2 ends in @-2@1@1@2@1. The reported
    // field is E3300201 even when another one is missing, such as the total in ZweiterOhneSumme.
    return "F 31000 /FV/Aufst_aller_vertr_Unt/Einz/USt_2020_31000_FV /FV/Aufst_aller_vertr_Unt/Einz/E3300201@-2@1@1@" +
           std::to_string(i) + "@1";
}

// The stated total differs from the sum of the entrepreneurs' totals, as with 301 against 100 +
// 200. Like the next three, this constant holds the full occurrence, because the FV test does not
// pass its lines through erwartet().
const char* const kSummeFalsch =
    "F 31002 /FV/Aufst_aller_vertr_Unt/USt_2020_31002_FV /FV/Aufst_aller_vertr_Unt/Sum/E3300301@-2@1@1@1@1";
// An entrepreneur is declared, but the total of the totals is missing.
const char* const kSummeFehlt =
    "F 31003 /FV/Aufst_aller_vertr_Unt/USt_2020_31003_FV /FV/Aufst_aller_vertr_Unt/Sum/E3300301@-2@1@1@1@1";
// The reverse: a total is given although no entrepreneur is declared.
const char* const kSummeOhnePosten =
    "F 31004 /FV/Aufst_aller_vertr_Unt/USt_2020_31004_FV /FV/Aufst_aller_vertr_Unt/Sum/E3300301@-2@1@1@1@1";
// The finding names the first Einz although the attachment holds none.
const char* const kFVLeer =
    "F 31001 /FV/Aufst_aller_vertr_Unt/USt_2020_31001_FV /FV/Aufst_aller_vertr_Unt/Einz/E3300201@-2@1@1@1@1";

// Compares directly instead of through pruefeFaelle, which takes only Erklaerung objects and could
// not carry the FV text.
TEST(AttachmentRulesTest, FVDeclarationsGiveTheirFindingsInRunOrder)
{
    // The totals 100, 200 and 300 make every partial sum differ, so a wrongly counted entrepreneur
    // shows up as an extra 31002. In ZweiterOhneSumme 100 + 300 gives 400, and in
    // ErsterUndDritterUnvollstaendig 200 + 300 gives 500, so only 31000 reports there.
    const Unternehmer a{"Alpha AG", "Hauptstr. 1, Berlin", "100"};
    const Unternehmer b{"Beta KG", "Nebenstr. 2, Bonn", "200"};
    const Unternehmer c{"Gamma SE", "Ring 3, Köln", "300"};
    const struct {
        const char* name;
        std::string fv;
        std::vector<std::string> befunde;
    } faelle[] = {
        {"Vollstaendig", fv({a, b}, "300"), {}},
        {"SummeUmEinsDaneben", fv({a, b}, "301"), {kSummeFalsch}},
        {"SummeFehlt", fv({a}, nullptr), {kSummeFehlt}},
        // Entrepreneur 1 with nothing passes 31000; the attachment holds no entry at all.
        {"NurSumme", fv({}, "5"), {kFVLeer, kSummeOhnePosten}},
        // The total counts only the entrepreneurs present.
        {"ZweiterOhneSumme", fv({a, {"Beta KG", "Nebenstr. 2, Bonn", nullptr}, c}, "400"), {unvollstaendig(2)}},
        {"ErsterUndDritterUnvollstaendig", fv({{"Alpha AG", nullptr, nullptr}, b, {nullptr, nullptr, "300"}}, "500"),
         {unvollstaendig(1), unvollstaendig(3)}},
    };
    for (const auto& fall : faelle) {
        std::vector<std::string> soll(fall.befunde.begin(), fall.befunde.end());
        // The FV element is appended behind the finished main form, whose elements xml() has
        // already closed.
        EXPECT_EQ(befundeDer(kRegeln, pruefe(hauptvordruck().xml() + fall.fv, ValidierungsModus::kAlleRegeln)), soll)
            << fall.name;
    }
}

// The first 99 entries are complete and their totals of 1 add up to the stated 99, so they give no
// finding themselves.
TEST(AttachmentRulesTest, EntrepreneursBeyondTheMaximumAreNotVisited)
{
    std::vector<Unternehmer> liste(99, Unternehmer{"Alpha AG", "Hauptstr. 1, Berlin", "1"});
    // The hundredth entry has only a name. If it were visited, 31000 would report it with index
    // 100, so the empty result shows that the rules stop before it.
    liste.push_back({"Omega AG", nullptr, nullptr});
    const std::vector<Befund> alle = pruefe(hauptvordruck().xml() + fv(liste, "99"), ValidierungsModus::kAlleRegeln);
    EXPECT_EQ(befundeDer(kRegeln, alle), std::vector<std::string>{});
}

}  // namespace
}  // namespace tavo_q71_2023
