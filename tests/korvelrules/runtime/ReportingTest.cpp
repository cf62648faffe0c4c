// Reporting of findings: a hand-written rule set shaped like the generated one runs
// through a validation, and the placeholders of rule messages are expanded.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "RuleContextFixture.h"
#include "korvelrules/engine/IApplikationsBed.h"
#include "korvelrules/engine/KorvelRulesException.h"
#include "korvelrules/runtime/MetaDataValidierungIntern.h"
#include "korvelrules/runtime/MetaDatenartVZApp.h"
#include "korvelrules/runtime/MetaFeld.h"
#include "korvelrules/runtime/ValidationCommand.h"
#include "korvelrules/runtime/MainValidatorController.h"
#include "korvelrules/runtime/Meldungstext.h"
#include "korvelrules/runtime/RepetitionNotUniqueErrorCache.h"

namespace ctxtest {
namespace {

// The shape of every generated rule: name the rule, build the domain and references, test
// each state, report what is not WAHR, turn a runtime_error into a finding of the rule.
template <typename Bedingung>
void regel(RuntimeController& ctx, const char* pfad, int art, const char* feldName, const char* id,
           const char* text, int ebenen, Bedingung bedingung)
{
    // A named local, since the controller holds the current path by reference. It stands outside
    // the try block so that it is still alive when the handler at the end reports the exception.
    const std::string regelPfad(pfad);
    ctx.setAktuelleRegel(regelPfad, art, 0);
    // Slot 0 holds the USB number -2 and is followed by one index 1 per level, so ebenen 3 gives
    // {-2, 1, 1, 1}. The level count has to fit the number of indices of feldName, as the
    // finding's occurrence is taken from this state.
    std::vector<int> vorlage(static_cast<std::size_t>(ebenen) + 1, 1);
    vorlage[0] = -2;
    IterationDomain domain(vorlage, vorlage);
    // The try spans the whole walk, so an exception at one state ends the rule for the remaining
    // states and leaves one exception finding. Only runtime_error and its subclasses are caught;
    // other exceptions leave the rule.
    try {
        IterationStateIterator iterator = domain.iterator();
        IterationState state;
        while (iterator.hasNext()) {
            iterator.next(state);
            // Comparing with WAHR instead of FALSCH makes UNBESTIMMT a finding too. The missing
            // AbsName depends on this: isAngegeben answers UNBESTIMMT, not FALSCH, for a field
            // without a value.
            if (bedingung(ctx, state) != WAHR) {
                ctx.addMeldung(feldName, state, id, text);
            }
        }
    } catch (const std::runtime_error& e) {
        // The state that failed is out of scope here, so the finding is placed at the first state
        // of the domain.
        IterationState erster;
        domain.getIterationState(erster);
        ctx.addAusnahmeMeldung(feldName, erster, id, e);
    }
}

// A condition states what must hold, so WAHR means silence. The tests address findings by
// position, so the order of the rules here fixes the expected order there.
std::vector<Regelmenge::Regel> formRegeln()
{
    return {
        [](RuntimeController& ctx) {
            regel(ctx, "/Vorsatz/Vorsatzdaten_AbsName_Pflichtfeld_tavo", 0, "AbsName", "10100",
                  "Der Absendername muss im Feld $AbsName@-2@1@1$ angegeben werden.", 2,
                  [](RuntimeController& c, const IterationState& s) {
                      return c.isAngegeben(s, {feld("AbsName", 2)});
                  });
        },
        [](RuntimeController& ctx) {
            regel(ctx, "/FV/Summe_Liste", 0, "E3000601", "31001",
                  "Die Summe der Beträge in $E3300201@-2@1@1@1$ muss mit $E3000601@-2@1@1@1$ übereinstimmen.", 3,
                  [](RuntimeController& c, const IterationState& s) {
                      // The range runs to 99 although the test data fill two rows; rows without a
                      // value add nothing to the sum. With 4,00 and 5,00 the sum is 9, which is
                      // reported against 10,00 and accepted against 9,00.
                      const OXARationalNumber summe = c.summe(s, {feldBereich("E3300201", 3, 1, 1, 99)});
                      const OXARationalNumber gesamt = c.getZahl(s, feld("E3000601", 3));
                      return c.vergleiche(1, summe, gesamt);
                  });
        },
        [](RuntimeController& ctx) {
            regel(ctx, "/USt2A/Datum_Zukunft", 1, "E3000701", "30100", "Das Datum liegt in der Zukunft.", 3,
                  [](RuntimeController& c, const IterationState& s) {
                      // The outcome hangs on the day getHeute returns: the tests need one for
                      // which 01.01.2025 is reported and 15.03.2024 is not.
                      return c.vergleicheDatum(0, c.getDatum(s, feld("E3000701", 3)), c.getHeute());
                  });
        },
        [](RuntimeController& ctx) {
            regel(ctx, "/USt2A/Fehlerhafter_Operator", 0, "E3000801", "30200", "nie", 3,
                  [](RuntimeController& c, const IterationState& s) {
                      // Operator 7 is unknown to vergleiche, which throws whatever the field
                      // holds. The message text "nie" is therefore not used; the finding carries
                      // the text of the exception.
                      return c.vergleiche(7, c.getZahl(s, feld("E3000601", 3)), OXARationalNumber("1"));
                  });
        },
        [](RuntimeController& ctx) {
            regel(ctx, "/USt2A/Info", 2, "E3000801", "30300", "Info zu $E3000801@-2@1@1@1$: $E3000801@-2@1@1@1.Wert$",
                  3, [](RuntimeController& c, const IterationState& s) {
                      // Demanding an empty field turns the rule round: it reports when E3000801
                      // has a value, which its message then quotes through the .Wert placeholder.
                      return c.isAlleLeer(s, {feld("E3000801", 3)});
                  });
        },
    };
}

TEST(ReportingTest, FindingsOfAHandWrittenRuleSetReachTheResultSink)
{
    // The data break each rule in its own way: AbsName is absent, 4 + 5 is not 10, the date is too
    // late and E3000801 is filled. The operator rule fails without help from the data.
    Lauf lauf({{"/USt2A/Allg/E3000601", {1, 1, 1}, "10,00"},
               {"/USt2A/Allg/E3000701", {1, 1, 1}, "01.01.2025"},
               {"/USt2A/Allg/E3000801", {1, 1, 1}, "Text"},
               {"/FV/Liste/E3300201", {1, 1, 1}, "4,00"},
               {"/FV/Liste/E3300201", {1, 2, 1}, "5,00"}});
    lauf.pruefe(formRegeln());
    const std::vector<Befund> befunde = lauf.befunde.regelBefunde();
    // An ASSERT, because the lines below index into the vector and must not run on a shorter one.
    ASSERT_EQ(befunde.size(), 5u);

    EXPECT_EQ(befunde[0].art, 0);
    EXPECT_EQ(befunde[0].regelPfad, "/Vorsatz/Vorsatzdaten_AbsName_Pflichtfeld_tavo");
    EXPECT_EQ(befunde[0].regelId, "10100");
    // A field placeholder without .Wert is replaced by the path of the occurrence with the dollar
    // signs left around it, so the expected text puts them back by hand.
    EXPECT_EQ(befunde[0].text, "Der Absendername muss im Feld $" +
                                   lauf.daten.getPfad(&befunde[0].feld) + "$ angegeben werden.");
    EXPECT_EQ(befunde[0].feld, RtExternalIdentifier("/Vorsatz/AbsName", {1, 1}, -2));

    // 4 + 5 differs from 10.
    EXPECT_EQ(befunde[1].regelId, "31001");
    const RtExternalIdentifier liste("/FV/Liste/E3300201", {1, 1, 1}, -2);
    const RtExternalIdentifier gesamt("/USt2A/Allg/E3000601", {1, 1, 1}, -2);
    EXPECT_EQ(befunde[1].text, "Die Summe der Beträge in $" + lauf.daten.getPfad(&liste) +
                                   "$ muss mit $" + lauf.daten.getPfad(&gesamt) + "$ übereinstimmen.");
    // The finding sits on the total, the field name handed to regel, although the message mentions
    // the list first.
    EXPECT_EQ(befunde[1].feld, gesamt);

    EXPECT_EQ(befunde[2].art, 1) << "a hint";
    EXPECT_EQ(befunde[2].text, "Das Datum liegt in der Zukunft.");

    EXPECT_EQ(befunde[3].art, 0);
    EXPECT_EQ(befunde[3].regelId, "30200");
    EXPECT_EQ(befunde[3].text, "Es trat ein Fehler beim Auswerten der Datenprüfung auf: "
                               "Fehlerhafte Codeerzeugung: Unbekannter Vergleichsoperator <7>");
    EXPECT_EQ(befunde[3].feld, RtExternalIdentifier("/USt2A/Allg/E3000801", {1, 1, 1}, -2));

    // The rule after the failing one still ran.
    EXPECT_EQ(befunde[4].art, 2) << "an info";
    const RtExternalIdentifier text("/USt2A/Allg/E3000801", {1, 1, 1}, -2);
    EXPECT_EQ(befunde[4].text, "Info zu $" + lauf.daten.getPfad(&text) + "$: Text");
}

TEST(ReportingTest, RulesStaySilentWhenTheirConditionsHold)
{
    // E3000801 is left out on purpose: any value there would make the info rule report. The sum
    // now fits, 4 + 5 = 9.
    Lauf lauf({{"/Vorsatz/AbsName", {1, 1}, "Muster GmbH"},
               {"/USt2A/Allg/E3000601", {1, 1, 1}, "9,00"},
               {"/USt2A/Allg/E3000701", {1, 1, 1}, "15.03.2024"},
               {"/FV/Liste/E3300201", {1, 1, 1}, "4,00"},
               {"/FV/Liste/E3300201", {1, 2, 1}, "5,00"}});
    lauf.pruefe(formRegeln());
    const std::vector<Befund> befunde = lauf.befunde.regelBefunde();
    ASSERT_EQ(befunde.size(), 1u);
    EXPECT_EQ(befunde[0].regelId, "30200") << "only the broken rule reports";
}

// The current rule's path is held by reference, so a temporary must not compile.
template <typename C, typename = void>
struct NimmtTemporaerenPfad : std::false_type {};
// Chosen only if the call with a temporary string is well formed; otherwise substitution fails
// quietly and the primary template answers false. The match also relies on setAktuelleRegel
// returning void, because the second parameter defaults to void.
template <typename C>
struct NimmtTemporaerenPfad<C, decltype(std::declval<C&>().setAktuelleRegel(std::string(), 0, 0))>
    : std::true_type {};
static_assert(!NimmtTemporaerenPfad<RuntimeController>::value, "a temporary rule path would dangle");
static_assert(!NimmtTemporaerenPfad<MainValidatorController>::value, "a temporary rule path would dangle");

// Path and identifier of a finding are the rule's and occurrence's of that very finding,
// however long the ones before it were.
TEST(ReportingTest, EachFindingCarriesItsOwnRulePathAndIdentifier)
{
    Lauf lauf({});
    lauf.pruefe({[](RuntimeController& ctx) {
        // Both strings live until the lambda ends, past the findings that use them. The paths are
        // compared after that, so the sink needs its own copies.
        const std::string erste("/R/1");
        const std::string zweite("/R/2");
        ctx.setAktuelleRegel(erste, 0, 0);
        // USB number 3 in slot 0 must show up in the identifier, while the second finding carries
        // -2. A value carried over from the finding before would be noticed.
        ctx.addMeldung("E3000801", IterationState({3, 1, 1, 1}, std::string()), "1", "t");
        ctx.setAktuelleRegel(zweite, 1, 0);
        ctx.addMeldung("AbsName", zustand(2), "2", "t");
        EXPECT_EQ(static_cast<MainValidatorController&>(ctx).getRegelPfad(), "/R/2");
    }});
    ASSERT_EQ(lauf.befunde.alle.size(), 2u);
    EXPECT_EQ(lauf.befunde.alle[0].regelPfad, "/R/1");
    EXPECT_EQ(lauf.befunde.alle[0].feld, RtExternalIdentifier("/USt2A/Allg/E3000801", {1, 1, 1}, 3));
    EXPECT_EQ(lauf.befunde.alle[1].regelPfad, "/R/2");
    EXPECT_EQ(lauf.befunde.alle[1].feld, RtExternalIdentifier("/Vorsatz/AbsName", {1, 1}, -2));
}

// A finding names its field's occurrence in the state as the run state's external form of
// it, with the state's USB number under flag 0: whether or not the state holds a semantic
// placeholder, is empty or numbers the USB. A field number handed along changes nothing:
// neither the field's own, nor another field's, nor one outside the tables.
TEST(ReportingTest, FindingsNameTheOccurrenceAsTheRunStateDoes)
{
    const std::vector<IterationState> zustaende = {
        IterationState({-2, 1, 1}, ""),        IterationState({3, 1, 7}, ""), IterationState({0, 2}, ""),
        IterationState({-2, 1, -6, 1}, "Wert"), IterationState({-6, 1, 1}, ""), IterationState(),
        IterationState({-2}, "")};
    // The pairs point into zustaende, which is const and so cannot reallocate under them.
    const std::vector<std::pair<const char*, const IterationState*>> faelle = {
        {"E3000801", &zustaende[0]}, {"E3000801", &zustaende[1]}, {"AbsName", &zustaende[2]},
        {"E3300201", &zustaende[3]}, {"E3000801", &zustaende[4]}, {"E3000801", &zustaende[5]},
        {"E4000101", &zustaende[6]}};
    // A new Lauf for each flag, so that the findings counted below start at zero.
    for (int flag : {0, 1}) {
        Lauf lauf({{"/FV/Liste/E3300201", {1, 1, 1}, "12,50"}});
        std::vector<RtExternalIdentifier> soll;
        lauf.pruefe({[&](RuntimeController& ctx) {
            const std::string pfad("/R");
            ctx.setAktuelleRegel(pfad, 0, flag);
            for (const auto& [feld, state] : faelle) {
                RtExternalIdentifier ext = ctx.getCheckRunState()->toExternalIdentifier(
                    occurrenceInState(feld, *state, SemanticIndexSpec(), std::string()));
                // Under flag 0 the state's first slot replaces the USB number of the external
                // form. The empty state has no first slot to read and keeps what the conversion
                // gave.
                if (flag == 0 && !state->getIndices().empty()) {
                    ext.setUsb(state->getIndices().front());
                }
                soll.push_back(ext);
                ctx.addMeldung(feld, *state, "1", Meldungstext("t"));
                ctx.addMeldung(feld, *state, "2", "t");
                const auto* meta = dynamic_cast<const MetaDataValidierungIntern*>(ctx.getCheckRunState()->getMetaDaten());
                // Within the lambda a failed ASSERT leaves only the lambda, not the test. The
                // count check after the run then fails as well, because findings are missing.
                ASSERT_NE(meta, nullptr);
                const int eigene = meta->getApp().getFeldNachName(feld)->getNummer();
                // Tries the field's own number, both neighbours, a negative one and 1048576. All
                // five must lead to the same occurrence, since the name decides and not the
                // number.
                for (int nummer : {eigene, eigene + 1, eigene - 1, -1, 1 << 20}) {
                    ctx.addMeldung(feld, nummer, *state, "3", Meldungstext("t"));
                }
            }
        }});
        // Writes an identifier as name, USB number and indices joined by @, so USB -2 with indices
        // 1 and 7 ends in "@-2@1@7" and a mismatch can be read in the output.
        const auto text = [](const RtExternalIdentifier& id) {
            std::string t = id.getName() + "@" + std::to_string(id.getUsb());
            for (long i : id.getIndices()) {
                t += "@" + std::to_string(i);
            }
            return t;
        };
        // Seven findings for each case: one with a cut text, one with a plain string and five with
        // field numbers. Case i fills positions 7 * i to 7 * i + 6, so case 2 owns 14 to 20, while
        // soll has a single entry for it.
        constexpr std::size_t je = 7;
        ASSERT_EQ(lauf.befunde.alle.size(), je * faelle.size());
        for (std::size_t i = 0; i < faelle.size(); ++i) {
            for (std::size_t k = 0; k < je; ++k) {
                EXPECT_EQ(text(lauf.befunde.alle[je * i + k].feld), text(soll[i])) << flag << " " << i << " " << k;
            }
        }
    }
}

TEST(ReportingTest, DebugLinesNameTheKindOfFinding)
{
    Lauf lauf({});
    lauf.logger.debugAn = true;
    lauf.pruefe({[](RuntimeController& ctx) {
        const std::string pfad("/R");
        // Kind 5 stands for a value beyond the known ones: it is logged as an info and stored as
        // kind 2.
        for (int art : {0, 1, 5}) {
            ctx.setAktuelleRegel(pfad, art, 0);
            ctx.addMeldung("E3000801", zustand(3), "1", "t");
        }
    }});
    std::vector<std::string> arten;
    for (const auto& zeile : lauf.logger.zeilen) {
        // Keeps the lines that start with the prefix and cuts them at the first colon, so the
        // check does not depend on the details logged after it.
        if (zeile.rfind("Fuege ", 0) == 0) {
            arten.push_back(zeile.substr(0, zeile.find(':')));
        }
    }
    EXPECT_EQ(arten, (std::vector<std::string>{"Fuege Fehler ein", "Fuege Hinweis ein", "Fuege Info ein"}));
    ASSERT_EQ(lauf.befunde.alle.size(), 3u);
    EXPECT_EQ(lauf.befunde.alle[2].art, 2);
}

// ---- placeholders ----------------------------------------------------------------

std::string gerendert(Lauf& lauf, const IterationState& state, const std::string& text)
{
    // The cast is unchecked and relies on berechne handing the function a MainValidatorController.
    return lauf.berechne<std::string>([&](RuntimeController& ctx) {
        return static_cast<MainValidatorController&>(ctx).renderText(state, text);
    });
}

TEST(PlaceholderTest, DollarsIndicesAndArithmetic)
{
    Lauf lauf({{"/USt2A/Allg/E3000601", {1, 1, 1}, "12,50"}});
    // Slot 0 is the USB number, so "#0" means the slot after it: 1 here and 4 in drei, while "#1"
    // means 2 and 7.
    const IterationState zwei({-2, 1, 2}, "");
    const IterationState drei({-2, 4, 7}, "");
    struct Fall {
        IterationState state;
        std::string text;
        std::string erwartet;
    };
    // In the rows with a sign the number before it does not pick the index; zwei contributes its 2
    // each time. 2 + 1 gives 3 and 2 - 1 gives 1, while 2 - 5 would be negative and gives 0. The
    // long sum is 99999999999999999999 + 2, too large for a 64-bit integer.
    const std::vector<Fall> faelle = {
        {zwei, "ohne Platzhalter", "ohne Platzhalter"},
        {zwei, "a$$b", "a$b"},
        {zwei, "$#3-5$", "0"},
        {zwei, "$#0+1$", "3"},
        {zwei, "$#0-1$", "1"},
        {zwei, "$#0-99999999999999999999$", "0"},
        {zwei, "x $#99999999999999999999+99999999999999999999$", "x 100000000000000000001"},
        {drei, "Zeile $#1$ von $#0$", "Zeile 7 von 4"},
        // An index beyond the state renders "?".
        {drei, "$#2$ $#5$", "? ?"},
        {drei, "$ #Usb $", "0"},
        {IterationState({-2, 1}, ""), "$#LfdNr.AnlageNBez$", "steuerpflichtige Person/Ehemann/Person A"},
        {IterationState({-2, 2}, ""), "$#LfdNr.AnlageNBez$", "Ehefrau/Person B"},
        {IterationState({-2, 3}, ""), "$#LfdNr.AnlageNBez$", "?"},
        {IterationState(), "$#LfdNr.AnlageNBez$ $#0+1$ $#1$", "? ? ?"},
        // A field reference in an index placeholder gives its last index.
        {drei, "$#E3000601@-2@1@e$", "7"},
        // Values: the raw value, or the format's zero value for a field without one.
        {zwei, "$E3000601@-2@1@1@1.Wert$", "12,50"},
        {zwei, "$E3000602@-2@1@1@1.Wert$", "0,00"},
        {zwei, "$E3000801@-2@1@1@1.Wert$", ""},
        // An odd number of '$' treats the last piece as a placeholder.
        {zwei, "Rest $#0+1", "Rest 3"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(gerendert(lauf, f.state, f.text), f.erwartet) << f.text;
    }
}

TEST(PlaceholderTest, FieldPlaceholdersKeepAFieldMarker)
{
    Lauf lauf({});
    // The "e" in the second index position takes the 5 from the same position of the state {-2, 1,
    // 5, 1}. The blanks inside the dollar signs vanish, the signs themselves stay.
    const RtExternalIdentifier ext("/FV/Liste/E3300201", {1, 5, 1}, -2);
    EXPECT_EQ(gerendert(lauf, IterationState({-2, 1, 5, 1}, ""), "Feld $ E3300201@-2@1@e@1 $."),
              "Feld $" + lauf.daten.getPfad(&ext) + "$.");
    // A malformed reference is a failure of the rule, not of the run.
    EXPECT_THROW(gerendert(lauf, zustand(3), "$E3300201@-2@x$"), std::runtime_error);
}

// Parsed placeholder texts are kept between findings: the occurrence must still come from
// each finding's own state, a malformed text fail every time, and texts beyond the kept
// ones render as before.
TEST(PlaceholderTest, KeptPlaceholderTextsFollowEachState)
{
    Lauf lauf({{"/FV/Liste/E3300201", {1, 1, 1}, "12,50"}, {"/FV/Liste/E3300201", {1, 2, 1}, "7,00"}});
    const auto pfad = [&](long zeile) {
        const RtExternalIdentifier ext("/FV/Liste/E3300201", {1, zeile, 1}, -2);
        return "$" + lauf.daten.getPfad(&ext) + "$";
    };
    // The second round meets texts that have been seen before and must give the same answers, the
    // exception included. Within a round one text is rendered with rows 5 and 6, so a kept result
    // instead of a kept parse would show.
    for (int runde = 0; runde < 2; ++runde) {
        EXPECT_EQ(gerendert(lauf, IterationState({-2, 1, 5, 1}, ""), "$E3300201@-2@1@e@1$"), pfad(5));
        EXPECT_EQ(gerendert(lauf, IterationState({-2, 1, 6, 1}, ""), "$E3300201@-2@1@e@1$"), pfad(6));
        EXPECT_EQ(gerendert(lauf, IterationState({-2, 1, 1, 1}, ""), "$E3300201@-2@1@e@1.Wert$"), "12,50");
        EXPECT_EQ(gerendert(lauf, IterationState({-2, 1, 2, 1}, ""), "$E3300201@-2@1@e@1.Wert$"), "7,00");
        // Row 3 has no value in the data, so the zero value of the format appears.
        EXPECT_EQ(gerendert(lauf, IterationState({-2, 1, 3, 1}, ""), "$E3300201@-2@1@e@1.Wert$"), "0,00");
        EXPECT_EQ(gerendert(lauf, IterationState({-2, 4, 7}, ""), "$#E3000601@-2@1@e$"), "7");
        EXPECT_THROW(gerendert(lauf, zustand(3), "$E3300201@-2@x$"), std::runtime_error);
    }
    // Each row number makes a different text, which pushes the number of texts past what is kept.
    // ASSERT stops at the first mismatch instead of printing thousands.
    for (long zeile = 1; zeile <= 5000; ++zeile) {
        const std::string text = "$E3300201@-2@1@" + std::to_string(zeile) + "@1$";
        ASSERT_EQ(gerendert(lauf, zustand(3), text), pfad(zeile)) << text;
    }
    // After the flood, one text from before it and one from near its end must still render
    // correctly.
    EXPECT_EQ(gerendert(lauf, IterationState({-2, 1, 5, 1}, ""), "$E3300201@-2@1@e@1$"), pfad(5));
    EXPECT_EQ(gerendert(lauf, zustand(3), "$E3300201@-2@1@4999@1$"), pfad(4999));
    // A long text is parsed each time and not kept.
    const std::string lang = "$E3300201@-2@1@" + std::string(300, '0') + "7@1$";
    // The index is written as 300 zeros and a 7 and must still be read as 7. The repeated call
    // shows that the second rendering does not differ from the first.
    EXPECT_EQ(gerendert(lauf, zustand(3), lang), pfad(7));
    EXPECT_EQ(gerendert(lauf, zustand(3), lang), pfad(7));
}

TEST(PlaceholderTest, HostileMessageTextsStayBounded)
{
    Lauf lauf({});
    const std::string vieleDollar(100000, '$');
    // Each pair of dollar signs yields one, so 100000 become 50000.
    EXPECT_EQ(gerendert(lauf, zustand(3), vieleDollar), std::string(50000, '$'));
    const std::string langerText(10 * 1024 * 1024, 'x');
    EXPECT_EQ(gerendert(lauf, zustand(3), langerText).size(), langerText.size());
    // The explicit lengths keep the zero byte, at which a plain C string would end. The
    // placeholder adds 1 to the state's index 1, hence the 2.
    EXPECT_EQ(gerendert(lauf, zustand(3), std::string("a\0b$#0+1$", 9)), std::string("a\0b2", 4));
}

// A text cut into its pieces beforehand renders as the whole text does, placeholder by
// placeholder, or fails with the same exception; and a finding reports the same.
TEST(PlaceholderTest, TextsCutBeforehandRenderAsTheWholeText)
{
    Lauf lauf({{"/USt2A/Allg/E3000601", {1, 1, 1}, "12,50"}, {"/FV/Liste/E3300201", {1, 2, 1}, "7,00"}});
    const std::vector<IterationState> zustaende = {IterationState({-2, 1, 2}, ""), IterationState({3, 4, 7}, ""),
                                                   IterationState({-2, 1, 5, 1}, ""), IterationState()};
    const std::vector<std::string> texte = {
        "", "ohne Platzhalter", "$", "$$", "a$$b", "$$$", "Rest $#0+1", "$#3-5$ $#0+1$ $#1$ $#9$",
        "$#LfdNr.AnlageNBez$", "$ #Usb $ und $#Usb$", "$#E3000601@-2@1@e$",
        // Fixed occurrences, plain and with blanks, beside ones that follow the state.
        "Feld $E3000601@-2@1@1@1$.", "$ E3000601@-2@1@1@1 $", "$E3300201@-2@1@2@1$ $E3300201@-2@1@e@1$",
        "$E3300201@3@1@2@1$", "$E3300201@-2@1@1-3@1$", "$E3000601@-2@1@1@1.Wert$ $E3300201@-2@1@e@1.Wert$",
        "$E3000602@-2@1@1@1.Wert$", "$E3000601@-2@1@1@1->art$", "$index(E3000601).Wert$", "$ $",
        // Malformed references fail when the finding is reported.
        "vorher $E3300201@-2@x$", "$E3000601@-2@1@1@1$ $@@$", std::string("a\0b$#0+1$", 9),
        // Hostile shapes: many '$', a huge placeholder, a byte-order mark and four-byte characters.
        std::string(1001, '$'), "$" + std::string(100000, '9') + "$",
        "\xEF\xBB\xBF$E3000601@-2@1@1@1$ \xF0\x9F\x98\x80 $#0+1$\xF0\x9F\x98\x80"};
    // The prefix keeps a rendered text apart from an exception message with the same wording.
    // Failures are compared by their message.
    const auto ergebnis = [](const std::function<std::string()>& f) {
        try {
            return "= " + f();
        } catch (const std::exception& e) {
            return std::string("! ") + e.what();
        }
    };
    for (const std::string& text : texte) {
        // Cut once and then rendered with every state, so the pieces must not hold on to anything
        // from an earlier state.
        const Meldungstext geschnitten(text);
        EXPECT_EQ(geschnitten.getText(), text);
        for (const IterationState& state : zustaende) {
            const auto [ganz, stuecke] = lauf.berechne<std::pair<std::string, std::string>>([&](RuntimeController& c) {
                auto& ctx = static_cast<MainValidatorController&>(c);
                // The order in which the two arguments are evaluated is unspecified, so neither
                // rendering may depend on the other having run first.
                return std::make_pair(ergebnis([&] { return ctx.renderText(state, text); }),
                                      ergebnis([&] { return ctx.renderText(state, geschnitten); }));
            });
            EXPECT_EQ(stuecke, ganz) << text;
        }
    }
    // As findings, the USB placeholder taking the reported field's numbering included.
    const auto befunde = [&](bool vorab) {
        // Each pass gets its own Lauf, so log lines and findings of one pass cannot leak into the
        // other. Debug output is on because the log lines are compared too.
        Lauf l({{"/USt2A/Allg/E3000601", {1, 1, 1}, "12,50"}});
        l.logger.debugAn = true;
        l.pruefe({[&](RuntimeController& ctx) {
            const std::string pfad("/R");
            ctx.setAktuelleRegel(pfad, 0, 0);
            for (const std::string& text : texte) {
                try {
                    if (vorab) {
                        ctx.addMeldung("E3000601", IterationState({3, 1, 1}, ""), "1", Meldungstext(text));
                    } else {
                        ctx.addMeldung("E3000601", IterationState({3, 1, 1}, ""), "1", text);
                    }
                } catch (const std::runtime_error& e) {
                    // Malformed texts take the same way as in a real rule and end as an exception
                    // finding, which keeps them in the comparison.
                    ctx.addAusnahmeMeldung("E3000601", IterationState({3, 1, 1}, ""), "1", e);
                }
            }
        }});
        std::vector<std::string> result = l.logger.zeilen;
        for (const Befund& b : l.befunde.alle) {
            result.push_back(b.text + " @" + std::to_string(b.feld.getUsb()));
        }
        return result;
    };
    const std::vector<std::string> mitText = befunde(false);
    EXPECT_EQ(befunde(true), mitText);
    // Guards against two equal but empty lists. One finding per text would only reach
    // texte.size(), so log lines must be present as well.
    EXPECT_GT(mitText.size(), texte.size());
}

TEST(RepetitionCacheTest, BothMembersOfAPairAreKnown)
{
    RepetitionNotUniqueErrorCache cache;
    EXPECT_FALSE(cache.enthaelt({1, 2}));
    cache.registriere({1, 2}, {1, 5});
    EXPECT_TRUE(cache.enthaelt({1, 2}));
    EXPECT_TRUE(cache.enthaelt({1, 5}));
    // A list that is merely the beginning of both registered ones is no hit; the whole index list
    // has to match.
    EXPECT_FALSE(cache.enthaelt({1}));
}

TEST(ApplicationConditionTest, ConditionsDecideAndTheirFailuresBecomeValidatorExceptions)
{
    struct Bedingung : IApplikationsBed {
        bool antwort = true;
        bool wirft = false;
        bool isErfuellt(IDaten*, const IIdentifier* feld, std::set<const IIdentifier*>&,
                        const std::set<const IIdentifier*>& formalFehler, ILogger*) override
        {
            // Throws before anything is recorded, so gesehen and fehler keep the values of the
            // last call that answered.
            if (wirft) {
                throw std::runtime_error("kaputt");
            }
            gesehen = feld != nullptr ? feld->getName() : "";
            fehler = formalFehler.size();
            return antwort;
        }
        std::string gesehen;
        std::size_t fehler = 0;
    };
    Bedingung bedingung;
    // The leading blank makes the value fail the formal check, which gives the condition exactly
    // one entry in formalFehler.
    Lauf lauf({{"/USt2A/Allg/E3000601", {1, 1, 1}, " 1,00"}});
    std::vector<std::string> ergebnisse;
    Regelmenge regeln({[&](RuntimeController& ctx) {
        auto& main = static_cast<MainValidatorController&>(ctx);
        const std::string pfad("/R/1");
        // Must come before the checks, as both exception messages quote this path.
        main.setAktuelleRegel(pfad, 0, 0);
        const RtInternalIdentifier id("E3000801", {1, 1, 1}, -2);
        ValidType out = UNBESTIMMT;
        // The result is the reverse of the answer: a condition that is met gives FALSCH, one that
        // is not met gives WAHR.
        main.pruefeApplikationsBedingung(out, "Bed", id);
        ergebnisse.push_back(name(out));
        bedingung.antwort = false;
        main.pruefeApplikationsBedingung(out, "Bed", id);
        ergebnisse.push_back(name(out));
        // "Fehlt" is not in the map passed to the command and fails without reaching the
        // condition. "Bed" is found and throws a runtime_error, which arrives here as a
        // ValidatorException with the original message inside.
        for (const char* bedName : {"Fehlt", "Bed"}) {
            bedingung.wirft = true;
            try {
                main.pruefeApplikationsBedingung(out, bedName, id);
                ergebnisse.push_back("keine Ausnahme");
            } catch (const ValidatorException& e) {
                ergebnisse.push_back(e.what());
            }
        }
    }});
    ValidationCommand command(&regeln, &lauf.modus, form().getRegelmengenMeta(), &lauf.logger);
    // The command is run directly in order to hand over the map of conditions. The map holds plain
    // pointers, so bedingung has to outlive the call.
    command.execute(&lauf.daten, {{"Bed", &bedingung}}, &lauf.befunde);
    const std::vector<std::string> erwartet = {
        "FALSCH", "WAHR", "Applikationsbedingung 'Fehlt' für Regel '/R/1' fehlt",
        "Applikationsbedingung 'Bed' in Regel '/R/1' wirft Exception: 'kaputt'."};
    EXPECT_EQ(ergebnisse, erwartet);
    // The identifier was built with the short name, yet the condition sees the full path: it is
    // handed the external form.
    EXPECT_EQ(bedingung.gesehen, "/USt2A/Allg/E3000801");
    EXPECT_EQ(bedingung.fehler, 1u);
}

} // namespace
} // namespace ctxtest
