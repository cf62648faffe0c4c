/*
 * Runs the validator as a whole: header data built as XML, or values handed in directly, pass the
 * formal check and the rules, and the tests compare what reaches the sink and the log. Kopf
 * supplies a complete header in which a case removes or replaces fields, pruefe runs the result,
 * and regelBefunde cuts the findings down to the header rules so that other rules do not disturb
 * the comparison. Senke collects findings and can throw from its hook, while Protokoll collects
 * error and trace lines. Many comparisons include the order, because the rules run in fixed lists.
 */
#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ValidatorTestSupport.h"
#include "korvelrules/engine/RtExternalIdentifier.h"

namespace tavo_q71_2023 {
namespace {

using namespace validatortest;

// The header data of a declaration, one element per field. A field left out is
// available without a value, which the mandatory-field rules report; an empty element
// would be a formal error instead.

struct Kopf {
    // The defaults give a header without any finding of the header rules, so each finding in a
    // case comes from what the case changes. The map is sorted by name, which makes the element
    // order in the XML alphabetical and independent of the order of the mit calls.
    std::map<std::string, std::string> werte{
        {"Unterfallart", "50"},         {"Vorgang", "01"},      {"StNr", "1121081508150"},
        {"Zeitraum", "2023"},           {"AbsName", "Muster GmbH"}, {"AbsStr", "Hauptstr. 1"},
        {"AbsPlz", "10115"},            {"AbsOrt", "Berlin"},   {"Copyright", "Q71 Software"},
        {"OrdNrArt", "S"},              {"Bundesfinanzamtsnummer", "1121"}, {"Bescheid", "2"},
    };

    // Adds the field or overwrites its default. The result refers to this object, so on a
    // temporary it is usable only within the same expression; the cases either call xml() at once
    // or copy the header.
    Kopf& mit(const std::string& name, const std::string& wert)
    {
        werte[name] = wert;
        return *this;
    }
    // Removes the element altogether, which is how a case makes a mandatory field missing. A name
    // that is not in the map is ignored.
    Kopf& ohne(const std::string& name)
    {
        werte.erase(name);
        return *this;
    }

    // Sorts the fields into two strings in one pass, since four of them belong in a nested group
    // while the map holds them flat. The values are inserted as they are, without escaping, so a
    // value with markup characters would change the structure of the document.
    std::string xml() const
    {
        static const char* const kGruppe[] = {"Bescheid", "ArtRueckuebermittlung", "SchluesselRueckuebermittlung",
                                              "AdresseRueckuebermittlung"};
        std::string kopf = "<Vorsatz>";
        std::string gruppe;
        for (const auto& [name, wert] : werte) {
            const std::string element = "<" + name + ">" + wert + "</" + name + ">";
            const bool inGruppe = std::find(std::begin(kGruppe), std::end(kGruppe), name) != std::end(kGruppe);
            (inGruppe ? gruppe : kopf) += element;
        }
        // Without any of the four fields the group element is left out as well. Removing Bescheid
        // from the default header therefore drops the whole group, and rule 10438 is still
        // expected to report the path below it.
        if (!gruppe.empty()) {
            kopf += "<Rueckuebermittlung>" + gruppe + "</Rueckuebermittlung>";
        }
        return kopf + "</Vorsatz>";
    }
};

// The findings of the 16 rules of the header data; the other rules of the form (those
// of the main form and the attachments) have tests of their own.
std::vector<Befund> regelBefunde(const std::vector<Befund>& alle)
{
    // The header cases below expect each of these ids at least once. Findings of the formal check
    // carry an error key in place of a rule number and are dropped here too, so a test about them
    // must look at the unfiltered list.
    static const std::set<std::string> kKopfRegeln = {
        "10079", "10080", "10100", "10110", "10130", "10423", "10425", "10427",
        "10433", "10434", "10435", "10436", "10437", "10438", "109000004", "109000005"};
    std::vector<Befund> result;
    // Copying keeps the order in which the findings arrived, and the callers that compare whole
    // lists depend on it.
    std::copy_if(alle.begin(), alle.end(), std::back_inserter(result),
                 [](const Befund& b) { return kKopfRegeln.count(b.regelId) == 1; });
    return result;
}

// ---- facade and exports ---------------------------------------------------------

TEST(ValidatorTest, ExportedValidatorsShareTheMetadataAndReleaseNullIsANoOp)
{
    // The two validators are separate objects, yet they must return the same metadata pointer and
    // not just equal content. Each created validator is handed back through the matching release
    // function, which must also accept a null pointer.
    const QYValidator_tavo_q71_2023* a = ErzeugeQYValidator_tavo_q71_2023();
    const QYValidator_tavo_q71_2023* b = ErzeugeQYValidator_tavo_q71_2023();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a, b);
    EXPECT_NE(a->getMeta(), nullptr);
    EXPECT_EQ(a->getMeta(), b->getMeta());
    EXPECT_EQ(a->getMeta()->getName(), "tavo_Q71_2023_51.0.0");
    ReleaseQYValidator_tavo_q71_2023(a);
    ReleaseQYValidator_tavo_q71_2023(b);
    ReleaseQYValidator_tavo_q71_2023(nullptr);
}

TEST(ValidatorTest, ConcurrentFirstCallsBuildTheRuleSetOnce)
{
    const QYValidator_tavo_q71_2023* validator = ErzeugeQYValidator_tavo_q71_2023();
    // One slot per thread, allocated before the threads start: each thread writes only its own
    // element and the vector never grows meanwhile, so the writes need no lock.
    std::vector<const IMetaDatenartVZApp*> gesehen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < gesehen.size(); ++i) {
        // The index is captured by value because the loop goes on changing it while the thread
        // runs; by reference, threads could write to the wrong slot.
        threads.emplace_back([&gesehen, validator, i] { gesehen[i] = validator->getMeta(); });
    }
    for (std::thread& t : threads) {
        // All threads must have ended before the slots are read, and a thread object destroyed
        // while still joinable would terminate the program.
        t.join();
    }
    for (const IMetaDatenartVZApp* meta : gesehen) {
        EXPECT_EQ(meta, gesehen.front());
    }
    ReleaseQYValidator_tavo_q71_2023(validator);
}

// ---- selection by rule kind ---------------------------------------------------------

TEST(ValidatorTest, RuleKindSelectsTheRulesAndRefusesUnknownKinds)
{
    // A missing sender name breaks exactly one header rule, 10100, which is an error. That makes
    // the effect of the rule kind visible: the finding is either there or not.
    const std::string leererName = Kopf().ohne("AbsName").xml();
    EXPECT_TRUE(regelBefunde(pruefe(leererName, ValidierungsModus::kKeineRegeln)).empty());
    // The header rules are all errors: hints alone find nothing, errors and all alike.
    EXPECT_TRUE(regelBefunde(pruefe(leererName, ValidierungsModus::kHinweisregeln)).empty());
    EXPECT_EQ(ids(regelBefunde(pruefe(leererName, ValidierungsModus::kFehlerregeln))),
              std::vector<std::string>{"10100"});
    EXPECT_EQ(ids(regelBefunde(pruefe(leererName, ValidierungsModus::kAlleRegeln))),
              std::vector<std::string>{"10100"});

    // An unknown kind is not silently treated as one of the known ones. The exception is written
    // to the log once, with the name of the function in front, and then reaches the caller
    // unchanged, so both places are checked.
    Protokoll protokoll;
    try {
        pruefe(leererName, 5, nullptr, &protokoll);
        ADD_FAILURE() << "rule kind 5 was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Regelart 5 wird nicht unterstuetzt.");
    }
    ASSERT_EQ(protokoll.fehlerZeilen.size(), 1u);
    EXPECT_EQ(protokoll.fehlerZeilen[0],
              "Unerwarteter Fehler in Validator_tavo_q71_2023::checkAll(): Regelart 5 wird nicht unterstuetzt.");
}

// ---- formal check ---------------------------------------------------------------------

struct FormalFall {
    // The name only labels a failed case in the test output; the content is XML, either a whole
    // header or a part of the main form.
    const char* name;
    std::string inhalt;
    const char* schluessel;  // the error key, nullptr for a good value
    // Only the beginning of the message is compared, because the text goes on with the path of the
    // field. An empty beginning matches any text, so such a case checks just the key.
    const char* textAnfang;
};

// Formal errors reach the sink when the run selects error rules (kinds 0 and 3); the
// formal-check mode 0 then stops the run before the rules.
TEST(ValidatorTest, FormalCheckGivesOneFindingPerBadValue)
{
    const std::string vorsatz = Kopf().xml();
    // Wraps a value for E3002301 in its enclosing elements. The result starts with the main form's
    // element, by which the loop below recognises that a header has to be put in front.
    const auto ust = [](const std::string& wert) {
        return "<USt2A><Kleinuntern><Tabelle><E3002301>" + wert + "</E3002301></Tabelle></Kleinuntern></USt2A>";
    };
    // The pairs lie directly on both sides of a limit: 22000 passes and 22001 is too large. The
    // sender name with the sharp s is split into two literals because a hexadecimal escape takes
    // in every hex digit that follows, so the letter e would otherwise become part of the byte.
    // The non-breaking space C2 A0 is valid UTF-8 but still refused, so the check concerns the
    // permitted characters and not just the encoding.
    const FormalFall faelle[] = {
        {"KleinunternehmerHoechstwert", ust("22000"), nullptr, ""},
        {"KleinunternehmerUeberHoechstwert", ust("22001"), "zahlZuGross",
         "Der im Feld '$"},
        {"TabulatorImNamen", Kopf().mit("AbsName", "Muster\tGmbH").xml(), "ZeichenNichtImZeichensatz", "Das Feld '$"},
        {"GeschuetztesLeerzeichen", Kopf().mit("AbsName", "Muster\xC2\xA0GmbH").xml(), "ZeichenNichtImZeichensatz",
         "Das Feld '$"},
        {"EuroUndEszett", Kopf().mit("AbsName", "Stra\xC3\x9F" "e \xE2\x82\xAC").xml(), nullptr, ""},
        {"OrdnungsnummernartX", Kopf().mit("OrdNrArt", "X").xml(), "stringFalschesMuster",
         "Aktuell werden nur die Werte \"S\" für Steuernummer und \"O\" für Ordnungsbegriff"},
        {"OrdnungsnummernartO", Kopf().mit("OrdNrArt", "O").ohne("StNr").xml(), nullptr, ""},
        {"UnterfallartAnders", Kopf().mit("Unterfallart", "51").xml(), "stringFalschesMuster",
         "Bei der Umsatzsteuererklärung ist die Unterfallart \"50\" im Feld '$"},
        {"VorgangAnders", Kopf().mit("Vorgang", "02").xml(), "stringFalschesMuster",
         "Bei der Umsatzsteuererklärung ist im Feld '$"},
        {"FuehrendeNull", ust("0123"), "zahlHatFuehrendeNullen", ""},
    };
    for (const FormalFall& fall : faelle) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Header cases bring their own header and must not get a second one.
        const std::string inhalt = fall.inhalt.rfind("<USt2A>", 0) == 0 ? vorsatz + fall.inhalt : fall.inhalt;
        std::vector<Befund> befunde =
            pruefe(inhalt, ValidierungsModus::kAlleRegeln, nullptr, nullptr, ValidierungsModus::kNurFormalePruefung);
        // The tax number and tax-office number are checked against tax-office data that
        // this run has none of; only the field under test matters here.
        befunde.erase(std::remove_if(befunde.begin(), befunde.end(),
                                     [](const Befund& b) {
                                         // The comparison is by prefix because the reported field
                                         // carries its occurrence after the path, as in
                                         // /Vorsatz/AbsName@-2@1@1.
                                         return b.feld.rfind("/Vorsatz/StNr", 0) == 0 ||
                                                b.feld.rfind("/Vorsatz/Bundesfinanzamtsnummer", 0) == 0;
                                     }),
                      befunde.end());
        if (fall.schluessel == nullptr) {
            EXPECT_TRUE(befunde.empty()) << fall.name << ": " << (befunde.empty() ? "" : befunde[0].text);
            continue;
        }
        // Ends the test if the count is wrong, since the checks after it read the first finding.
        ASSERT_EQ(befunde.size(), 1u) << fall.name;
        EXPECT_EQ(befunde[0].art, 'F') << fall.name;
        EXPECT_EQ(befunde[0].regelPfad, "formalePruefung") << fall.name;
        EXPECT_EQ(befunde[0].regelId, fall.schluessel) << fall.name;
        EXPECT_EQ(befunde[0].text.rfind(fall.textAnfang, 0), 0u) << fall.name << ": " << befunde[0].text;
    }
}

// ---- header rules -----------------------------------------------------------------------

struct KopfFall {
    // Labels the case in the output, as the comparison itself shows only rule ids and fields.
    const char* name;
    Kopf kopf;
    std::vector<std::string> erwartet;  // "id field" in reporting order
};

TEST(ValidatorTest, HeaderRulesReportTheirCases)
{
    // The field after the rule id is the path, then -2, then one index per level, so Bescheid
    // inside its group has one index more than a plain header field. Some rules depend on two
    // fields: with OrdNrArt S a missing tax number gives 10433, with O a present one gives 10434.
    // Bescheid 2 together with an address or a key gives 10437, while 1 with both gives nothing.
    const KopfFall faelle[] = {
        {"VollstaendigerKopf", Kopf(), {}},
        {"AbsenderNameLeer", Kopf().ohne("AbsName"), {"10100 /Vorsatz/AbsName@-2@1@1"}},
        {"AbsenderStrasseLeer", Kopf().ohne("AbsStr"), {"10110 /Vorsatz/AbsStr@-2@1@1"}},
        {"AbsenderOrtLeer", Kopf().ohne("AbsOrt"), {"10130 /Vorsatz/AbsOrt@-2@1@1"}},
        {"UnterfallartLeer", Kopf().ohne("Unterfallart"), {"10425 /Vorsatz/Unterfallart@-2@1@1"}},
        {"VorgangLeer", Kopf().ohne("Vorgang"), {"10427 /Vorsatz/Vorgang@-2@1@1"}},
        {"CopyrightLeer", Kopf().ohne("Copyright"), {"10435 /Vorsatz/Copyright@-2@1@1"}},
        {"BundesfinanzamtsnummerLeer", Kopf().ohne("Bundesfinanzamtsnummer"),
         {"10436 /Vorsatz/Bundesfinanzamtsnummer@-2@1@1"}},
        {"OrdNrArtLeer", Kopf().ohne("OrdNrArt"), {"10423 /Vorsatz/OrdNrArt@-2@1@1"}},
        {"SteuernummerFehlt", Kopf().ohne("StNr"), {"10433 /Vorsatz/StNr@-2@1@1"}},
        {"NeuaufnahmeMitSteuernummer", Kopf().mit("OrdNrArt", "O"), {"10434 /Vorsatz/OrdNrArt@-2@1@1"}},
        {"NeuaufnahmeOhneSteuernummer", Kopf().mit("OrdNrArt", "O").ohne("StNr"), {}},
        {"BescheidNeinMitAdresse", Kopf().mit("AdresseRueckuebermittlung", "info@beispiel.de"),
         {"10437 /Vorsatz/Rueckuebermittlung/Bescheid@-2@1@1@1"}},
        {"BescheidNeinMitSchluessel", Kopf().mit("SchluesselRueckuebermittlung", "geheim"),
         {"10437 /Vorsatz/Rueckuebermittlung/Bescheid@-2@1@1@1"}},
        {"BescheidJaMitBeidem",
         Kopf().mit("Bescheid", "1").mit("AdresseRueckuebermittlung", "info@beispiel.de")
             .mit("SchluesselRueckuebermittlung", "geheim"),
         {}},
        {"BescheidLeer", Kopf().ohne("Bescheid"), {"10438 /Vorsatz/Rueckuebermittlung/Bescheid@-2@1@1@1"}},
        {"ZeitraumAnderesJahr", Kopf().mit("Zeitraum", "2022"), {"109000005 /Vorsatz/Zeitraum@-2@1@1"}},
        {"ZeitraumLeer", Kopf().ohne("Zeitraum"), {"109000004 /Vorsatz/Zeitraum@-2@1@1"}},
        {"IdNummer", Kopf().mit("ID", "86095742719"), {"10079 /Vorsatz/ID@-2@1@1"}},
        {"IdNummerEhefrau", Kopf().mit("IDEhefrau", "86095742719"), {"10080 /Vorsatz/IDEhefrau@-2@1@1"}},
    };
    for (const KopfFall& fall : faelle) {
        std::vector<std::string> gefunden;
        // The whole list is compared for each case, so a second header rule reporting the same gap
        // would fail the case as well.
        for (const Befund& b : regelBefunde(pruefe(fall.kopf.xml(), ValidierungsModus::kAlleRegeln))) {
            gefunden.push_back(b.regelId + " " + b.feld);
        }
        EXPECT_EQ(gefunden, fall.erwartet) << fall.name;
    }
}

TEST(ValidatorTest, FindingTextsNameTheFieldByItsPrintablePath)
{
    const std::vector<Befund> befunde = regelBefunde(pruefe(Kopf().ohne("AbsName").xml(), 3));
    // The checks after this line index the first finding, so an empty result has to stop the test
    // here.
    ASSERT_EQ(befunde.size(), 1u);
    EXPECT_EQ(befunde[0].art, 'F');
    EXPECT_EQ(befunde[0].regelPfad, "/Vorsatz/Vorsatzdaten_AbsName_Pflichtfeld_tavo");
    EXPECT_EQ(befunde[0].regelId, "10100");
    // The placeholder becomes the data's printable path of the occurrence between '$'.
    EXPECT_EQ(befunde[0].text, "Der Absendername muss im Feld $/[]/[1]/Vorsatz[]/AbsName[1]$ angegeben werden.");
}

// A new registration that gives only the header data, every field of it empty: the
// Gesamt rules run first, then the header entity's own, each list in its order.
TEST(ValidatorTest, EmptyHeaderOfANewRegistrationGivesTheFindingsInRunOrder)
{
    Kopf kopf;
    // Drops all defaults, after which only the two fields set next remain. OrdNrArt keeps 10423
    // silent, and O combined with a tax number makes 10434 report, so the header's own list has
    // something to show after the Gesamt rules.
    kopf.werte.clear();
    kopf.mit("OrdNrArt", "O").mit("StNr", "1121081508150");
    const std::vector<std::string> erwartet = {
        // Gesamt errors
        "10100", "10110", "10130", "10425", "10427", "109000004", "10435", "10436", "10438",
        // Vorsatz errors
        "10434",
    };
    // The order is that of the rule lists and not of the numbers: 109000004 comes before 10435,
    // and 10434 comes last because its list runs second.
    EXPECT_EQ(ids(regelBefunde(pruefe(kopf.xml(), ValidierungsModus::kAlleRegeln))), erwartet);
}

// ---- failures inside a rule -------------------------------------------------------

TEST(ValidatorTest, RuntimeErrorInARuleBecomesItsFindingAndTheRunGoesOn)
{
    Senke senke;
    // The hook throws only for the first report of 10100. The finding that replaces it carries the
    // same rule id and passes through the same hook, so without this flag it would be refused too
    // and never reach the list.
    bool geworfen = false;
    senke.vorher = [&geworfen](const Befund& b) {
        if (!geworfen && b.regelId == "10100") {
            geworfen = true;
            throw std::runtime_error("Senke voll");
        }
    };
    // The town is removed as well so that a later rule, 10130, has something to report; its
    // finding proves that the failure stayed within the one rule.
    const std::vector<Befund> befunde =
        regelBefunde(pruefe(Kopf().ohne("AbsName").ohne("AbsOrt").xml(), 3, &senke));
    ASSERT_EQ(befunde.size(), 2u);
    EXPECT_EQ(befunde[0].regelId, "10100");
    EXPECT_EQ(befunde[0].feld, "/Vorsatz/AbsName@-2@1@1");
    EXPECT_EQ(befunde[0].text, "Es trat ein Fehler beim Auswerten der Datenprüfung auf: Senke voll");
    EXPECT_EQ(befunde[1].regelId, "10130") << "the next rule of the list still runs";
}

TEST(ValidatorTest, OtherExceptionsInARuleEndTheRunAfterTheErrorLine)
{
    {
        // A logic_error is not a runtime_error, so it is not turned into a finding. The run writes
        // one error line with the exception's text and lets the exception through with its type
        // intact.
        Senke senke;
        senke.vorher = [](const Befund& b) {
            if (b.regelId == "10100") {
                throw std::logic_error("kaputt");
            }
        };
        Protokoll protokoll;
        EXPECT_THROW(pruefe(Kopf().ohne("AbsName").xml(), 3, &senke, &protokoll), std::logic_error);
        ASSERT_EQ(protokoll.fehlerZeilen.size(), 1u);
        EXPECT_EQ(protokoll.fehlerZeilen[0], "Unerwarteter Fehler in Validator_tavo_q71_2023::checkAll(): kaputt");
    }
    {
        // A thrown int has no message to quote, so the log line has a fixed text instead. The
        // caller still receives the int itself.
        Senke senke;
        senke.vorher = [](const Befund& b) {
            if (b.regelId == "10100") {
                throw 42;
            }
        };
        Protokoll protokoll;
        EXPECT_THROW(pruefe(Kopf().ohne("AbsName").xml(), 3, &senke, &protokoll), int);
        ASSERT_EQ(protokoll.fehlerZeilen.size(), 1u);
        EXPECT_EQ(protokoll.fehlerZeilen[0], "Unbekannte exception in Validator_tavo_q71_2023::checkAll().");
    }
}

// ---- timing ------------------------------------------------------------------------

TEST(ValidatorTest, TimingLinesFollowTheListOrder)
{
    Protokoll protokoll;
    // The timing lines are trace output, so tracing is switched on before the run to have them
    // collected.
    protokoll.traceAn = true;
    pruefe(Kopf().xml(), ValidierungsModus::kFehlerregeln, nullptr, &protokoll);
    std::vector<std::string> namen;
    for (const std::string& zeile : protokoll.traceZeilen) {
        // A timing line has the form name, colon, blank, duration and the ending of nine
        // characters. The size is tested before the subtraction because it is unsigned and would
        // wrap around on a shorter line. Trace lines of another form are skipped.
        const auto ende = zeile.find(": ");
        if (zeile.rfind("mvk_", 0) == 0 && ende != std::string::npos &&
            zeile.size() > 9 && zeile.compare(zeile.size() - 9, 9, " microsec") == 0) {
            namen.push_back(zeile.substr(0, ende));
        }
    }
    // Only the header rules, in their lists' order; other rules may run between them.
    const std::vector<std::string> erwartet = {
        "mvk_Vorsatzdaten_AbsName_Pflichtfeld_tavo(0)", "mvk_Vorsatzdaten_AbsStr_Pflichtfeld_tavo(0)",
        "mvk_Vorsatzdaten_AbsOrt_Pflichtfeld_tavo(0)",  "mvk_Vorsatzdaten_Unterfallart_Pflichtfeld(0)",
        "mvk_Vorsatzdaten_Vorgang_Pflichtfeld(0)",      "mvk_Vorsatzdaten_Zeitraum_Pflichtfeld(0)",
        "mvk_Vorsatzdaten_Copyright_Pflichtfeld(0)",    "mvk_Vorsatzdaten_OrdNrArt_Pflichtfeld(0)",
        "mvk_Bundesfinanzamtsnummer_Pflicht(0)",        "mvk_Rueckuebermittlung_Bescheid_Pflichtfeld(0)",
        "mvk_Vorsatzdaten_ID_nicht_erlaubt",            "mvk_Vorsatzdaten_IDEhefrau_nicht_erlaubt",
        "mvk_Vorsatzdaten_Zeitraum_VZ",                 "mvk_Vorsatzdaten_OrdNrArt_NeuaufnahmeStNr",
        "mvk_Vorsatzdaten_OrdNrArt_Steuernummer",       "mvk_Rueckuebermittlung_Bescheid_nicht_gewuenscht",
    };
    // Keeping only the expected names leaves their relative order and any repetition intact. A
    // header rule that runs twice, is missing or changes place therefore fails the comparison,
    // while other rules in between have no effect.
    std::vector<std::string> kopf;
    std::copy_if(namen.begin(), namen.end(), std::back_inserter(kopf), [&erwartet](const std::string& n) {
        return std::find(erwartet.begin(), erwartet.end(), n) != erwartet.end();
    });
    EXPECT_EQ(kopf, erwartet);
}

// Without header data the rules of the entity Vorsatz do not run, but the Gesamt rules
// do, and they miss every mandatory header field.
TEST(ValidatorTest, WithoutHeaderOnlyTheGesamtRulesRun)
{
    // The trace is needed besides the findings, because a rule that ran and found nothing looks
    // the same in the sink as one that did not run.
    Protokoll protokoll;
    protokoll.traceAn = true;
    const std::vector<Befund> befunde = regelBefunde(
        pruefe("<USt2A><Kleinuntern><Tabelle><E3002301>100</E3002301></Tabelle></Kleinuntern></USt2A>", 3, nullptr,
               &protokoll));
    // The colon is part of the search text, so a name matches only in full and not as the
    // beginning of a longer rule name.
    const auto lief = [&protokoll](const std::string& name) {
        return std::any_of(protokoll.traceZeilen.begin(), protokoll.traceZeilen.end(),
                           [&name](const std::string& z) { return z.rfind(name + ":", 0) == 0; });
    };
    EXPECT_TRUE(lief("mvk_Vorsatzdaten_AbsName_Pflichtfeld_tavo(0)"));
    EXPECT_FALSE(lief("mvk_Vorsatzdaten_ID_nicht_erlaubt"));
    std::vector<std::string> kopfBefunde;
    for (const Befund& b : befunde) {
        if (b.feld.rfind("/Vorsatz/", 0) == 0) {
            kopfBefunde.push_back(b.regelId);
        }
    }
    // Ten ids, all from the Gesamt list; 10433 and 10434 belong to the header entity's list and
    // are absent. 10423 stands between 10435 and 10436, which is its place in the run and matches
    // the timing test above.
    const std::vector<std::string> erwartet = {"10100",     "10110", "10130", "10425", "10427",
                                               "109000004", "10435", "10423", "10436", "10438"};
    EXPECT_EQ(kopfBefunde, erwartet);
}

// ---- hostile input -------------------------------------------------------------------

// Values at the extremes, also those no payload reader delivers (handed in directly):
// each gives its one formal error on the field, and the rules still run.
TEST(ValidatorTest, ExtremeValuesGiveOneFormalFindingEach)
{
    struct Fall {
        const char* name;
        std::string wert;
        const char* schluessel;
    };
    // The NUL case passes its length of 3, since a string built from the bare literal would end
    // before the NUL. The byte sequences cover a valid four-byte character, a sequence cut off
    // after its first byte, bytes that cannot occur in UTF-8, an encoded surrogate half and a
    // leading byte order mark. The first value has 10 * 1024 * 1024 = 10485760 characters and is
    // refused for its length.
    const Fall faelle[] = {
        {"ZehnMegabyte", std::string(10 * 1024 * 1024, 'a'), "wertZuLang"},
        {"VierByteZeichen", "\xF0\x9D\x84\x9E", "ZeichenNichtImZeichensatz"},
        {"NulByte", std::string("a\0b", 3), "ZeichenNichtImZeichensatz"},
        {"AbgeschnittenesUtf8", "\xC3", "ZeichenNichtImZeichensatz"},
        {"KeinUtf8", "\xFF\xFE", "ZeichenNichtImZeichensatz"},
        {"Ersatzzeichenhaelfte", "\xED\xA0\x80", "ZeichenNichtImZeichensatz"},
        {"Bytereihenfolgemarke", "\xEF\xBB\xBFMuster", "ZeichenNichtImZeichensatz"},
    };
    // One validator serves all cases, while data, sink and log are created anew in each round, so
    // no finding carries over from one value to the next.
    static const QYValidator_tavo_q71_2023 validator;
    for (const Fall& fall : faelle) {
        DatenImpl daten;
        const RtExternalIdentifier id("/Vorsatz/AbsName", {1, 1}, -2);
        // The value is put straight into the data object under its identifier, bypassing the XML
        // that most of these strings could not be written in. The identifier is passed by address
        // and stays alive until the check has finished.
        daten.addWert(&id, fall.wert);
        Senke senke;
        Protokoll protokoll;
        const ValidierungsModus m = modus(ValidierungsModus::kAlleRegeln);
        validator.checkAll(&daten, {}, &senke, &m, &protokoll);
        ASSERT_FALSE(senke.befunde.empty()) << fall.name;
        // The formal check runs before the rules, so its finding is expected first in the
        // unfiltered list.
        EXPECT_EQ(senke.befunde[0].regelId, fall.schluessel) << fall.name;
        EXPECT_EQ(senke.befunde[0].feld, "/Vorsatz/AbsName@-2@1@1") << fall.name;
        // Counts over all findings, so a value that broke several formal conditions at once must
        // still be reported just once.
        const auto formale = std::count_if(senke.befunde.begin(), senke.befunde.end(),
                                           [](const Befund& b) { return b.regelPfad == "formalePruefung"; });
        EXPECT_EQ(formale, 1) << fall.name;
        // AbsName counts as given (erroneous), so 10100 keeps silent; 10110 misses AbsStr.
        EXPECT_EQ(ids(regelBefunde(senke.befunde)).front(), "10110") << fall.name;
    }
}

TEST(ValidatorTest, HundredThousandRepetitionsAreRefusedBeyondTheirMaximum)
{
    // The elements are joined into one string and sent through the same path as ordinary input,
    // with a complete header in front. The value F is the same in each repetition, so the number
    // of repetitions is what differs from a small declaration.
    std::string fv = "<FV><Aufst_aller_vertr_Unt>";
    for (int i = 0; i < 100000; ++i) {
        fv += "<Einz><E3300201>F</E3300201></Einz>";
    }
    fv += "</Aufst_aller_vertr_Unt></FV>";
    const std::vector<Befund> befunde = pruefe(Kopf().xml() + fv, ValidierungsModus::kAlleRegeln);
    // The @ after the path ends the field name, so only findings on this very field count,
    // whatever occurrence they name.
    const auto zuGross = std::count_if(befunde.begin(), befunde.end(), [](const Befund& b) {
        return b.regelPfad == "formalePruefung" && b.feld.rfind("/FV/Aufst_aller_vertr_Unt/Einz/E3300201@", 0) == 0;
    });
    // With 100000 repetitions and a maximum of 99, the expected count is 99901. The check
    // therefore neither stops at the first surplus element nor sums them up in one finding.
    EXPECT_EQ(zuGross, 100000 - 99) << "one finding per repetition above 99";
}

}  // namespace
}  // namespace tavo_q71_2023
