// One validation run over DatenImpl data: the formal errors with key, path and text,
// the value checks, the formal-check modes and the rule-kind suppression.

#include <gtest/gtest.h>

#include <thread>

#include "RuntimeFixture.h"
#include "korvelrules/engine/IDaten.h"
#include "korvelrules/engine/IndexConstants.h"
#include "korvelrules/engine/ValidierungsModus.h"
#include "korvelrules/runtime/CheckCommand.h"
#include "korvelrules/runtime/DatenImpl.h"
#include "korvelrules/runtime/IValidatorIntern.h"
#include "korvelrules/runtime/MainValidatorController.h"
#include "korvelrules/runtime/MetaDataValidierungIntern.h"
#include "korvelrules/runtime/ValidationCommand.h"

namespace runtimetest {
namespace {

struct Wert {
    std::string name;
    std::vector<long> indices;
    int usb;
    std::string text;
};

// Counts the rule-set calls and sees the rule context it was handed.
class ZaehlendeRegeln : public IValidatorIntern {
public:
    void init(RuntimeController*) override { ++inits; }
    void pruefeRegeln(RuntimeController* controller, const ValidierungsModus*) override
    {
        ++laeufe;
        // The cast yields null for a controller of another type. The stored command is then null
        // too, and the address comparison in the context test fails instead of reading a wrong
        // object.
        const auto* kontext = dynamic_cast<MainValidatorController*>(controller);
        command = kontext != nullptr ? kontext->getCommand() : nullptr;
        laufzustand = controller->getLaufzustand();
    }
    int inits = 0;
    int laeufe = 0;
    // Both pointers are borrowed from the run and may be used only as long as its
    // ValidationCommand lives.
    const CheckCommand* command = nullptr;
    const CheckRunState* laufzustand = nullptr;
};

// Performs a whole validation in its constructor, so a test can build a const Lauf and just look
// at the findings, the log and the run state. The command holds the addresses of its sibling
// members, hence a Lauf must not be copied or moved to another place.
struct Lauf {
    explicit Lauf(const std::vector<Wert>& werte, ValidierungsModus modus = ValidierungsModus())
        : modus_(modus), command(&regeln, &modus_, fixture().getRegelmengenMeta(), &logger)
    {
        for (const auto& w : werte) {
            const RtExternalIdentifier id(w.name, w.indices, w.usb);
            daten.addWert(&id, w.text);
        }
        command.execute(&daten, {}, &ergebnis);
    }

    ValidierungsModus modus_;
    DatenImpl daten;
    ErgebnisFacade ergebnis;
    RecordingLogger logger;
    ZaehlendeRegeln regeln;
    // Declared last so that the objects it points to are built before it and destroyed after it.
    ValidationCommand command;
};

// The tests below pin down three formal-check modes: 0 ends after the formal check, 1 goes on to
// the rules only if no formal error was found, and 2 runs them in spite of errors.
ValidierungsModus mitModus(int formalePruefung, int regelart = ValidierungsModus::kAlleRegeln)
{
    ValidierungsModus modus;
    modus.formalePruefungModus = formalePruefung;
    modus.regelart = regelart;
    return modus;
}

const std::string kListe = "/USt2A/Liste/E3100101";
// The rendered path shows the USB in the first brackets, the running number in the second and the
// line at the end. Container instances are left out, which is why instances 0 and 100 lead to this
// same path.
const std::string kListePfad = "/[]/[1]/USt2A[]/Liste[]/E3100101[1]";

// Every case breaks one condition and must give exactly one finding, so the checks on a value have
// to stop at the first failure. A new case needs input that is correct in all other respects. For
// the unknown field the expected path holds zeros, as its indices cannot be interpreted.
TEST(ValidationCommand, ReportsEachRuntimeFormalError)
{
    const struct {
        Wert wert;
        const char* key;
        std::string pfad;
        std::string text;
    } faelle[] = {
        {{kListe, {0, 1, 1}, -2, "1"}, "zuKleineLfdNummer", "/[]/[0]/USt2A[]/Liste[]/E3100101[1]",
         "Das Feld '$/[]/[0]/USt2A[]/Liste[]/E3100101[1]$' befindet sich auf einem Vordruck mit ungültiger Nummer."},
        {{kListe, {2, 1, 1}, -2, "1"}, "zuGrosseLfdNummer", "/[]/[2]/USt2A[]/Liste[]/E3100101[1]",
         "Laufende Nummer für das Feld '$/[]/[2]/USt2A[]/Liste[]/E3100101[1]$' ist größer als die maximal erlaubte "
         "laufende Nummer."},
        {{kListe, {1, 1, 0}, -2, "1"}, "zuKleineZeile", "/[]/[1]/USt2A[]/Liste[]/E3100101[0]",
         "Das Feld '$/[]/[1]/USt2A[]/Liste[]/E3100101[0]$' hat eine ungültige Zeilennummer."},
        {{kListe, {1, 1, 2}, -2, "1"}, "zuGrosseZeile", "/[]/[1]/USt2A[]/Liste[]/E3100101[2]",
         "Zeilenangabe für das Feld '$/[]/[1]/USt2A[]/Liste[]/E3100101[2]$' ist größer als die maximal erlaubte "
         "Zeilenangabe."},
        {{kListe, {1, 0, 1}, -2, "1"}, "zuKleineKontextnummer", kListePfad,
         "Die Instanznummer für Kontext '/USt2A/Liste' wurde mit 0 spezifiziert, es sind aber nur Zahlen größer 0 "
         "erlaubt."},
        {{kListe, {1, 100, 1}, -2, "1"}, "zuGrosseKontextnummer", kListePfad,
         "Die Instanznummer für Kontext '/USt2A/Liste' wurde mit 100 spezifiziert, es sind aber maximal 99 erlaubt."},
        {{kListe, {1, 1}, -2, "1"}, "falscheAnzahlIndices", "/[]/[1]/USt2A[]/Liste[]/E3100101[1]",
         "Für das Feld '/USt2A/Liste/E3100101' wurden 2 Indices spezifiziert, aber 3 Indices erwartet."},
        {{"/UN/E4000101", {1, 1}, 0, "a"}, "zuKleinerUsb", "/[0]/[1]/UN[]/E4000101[1]",
         "Das Feld '$/[0]/[1]/UN[]/E4000101[1]$' hat einen ungültigen USB."},
        {{"/UN/E4000101", {1, 1}, 6, "a"}, "zuGrosserUsb", "/[6]/[1]/UN[]/E4000101[1]",
         "Der angegebene USB für das Feld '$/[6]/[1]/UN[]/E4000101[1]$' ist größer als der maximal erlaubte USB."},
        {{"/UN/E4000101", {1, 1}, -2, "a"}, "keinUsbAngegeben", "/[]/[1]/UN[]/E4000101[1]",
         "Für das Feld '$/[]/[1]/UN[]/E4000101[1]$' wurde kein oder ein ungültiger USB angegeben."},
        {{"/USt2A/Allg/E3000601", {1, 1, 1}, 1, "1,00"}, "usbAngegebenBeiMaxUsbNull",
         "/[1]/[1]/USt2A[]/Allg[]/E3000601[1]",
         "Für das Feld '$/[1]/[1]/USt2A[]/Allg[]/E3000601[1]$' wurde ein USB angegeben, obwohl es auf einem Vordruck "
         "ohne USB liegt."},
        {{"/Vorsatz/ID", {1, 1}, -2, ""}, "feldLeer", "/[]/[1]/Vorsatz[]/ID[1]",
         "Der Wert des Feldes '$/[]/[1]/Vorsatz[]/ID[1]$' darf kein Leerstring sein."},
        {{"/Vorsatz/ID", {1, 1}, -2, std::string(100000, 'a')}, "wertZuLang", "/[]/[1]/Vorsatz[]/ID[1]",
         "Der Wert des Feldes '$/[]/[1]/Vorsatz[]/ID[1]$' überschreitet die maximal erlaubte Anzahl an Zeichen."},
        {{"/Vorsatz/ID", {1, 1}, -2, " 12"}, "fuehrendesBlank", "/[]/[1]/Vorsatz[]/ID[1]",
         "Der Wert des Feldes '$/[]/[1]/Vorsatz[]/ID[1]$' darf nicht mit einem Leerzeichen beginnen."},
        {{"/Vorsatz/ID", {1, 1}, -2, "12 "}, "nachfolgendesBlank", "/[]/[1]/Vorsatz[]/ID[1]",
         "Der Wert des Feldes '$/[]/[1]/Vorsatz[]/ID[1]$' darf nicht mit einem Leerzeichen enden."},
        {{"/USt2A/Gibtsnicht", {1, 1}, -2, "1"}, "feldUnbekannt", "/[]/[0]/USt2A[]/Gibtsnicht[0]",
         "Das Feld '$/[]/[0]/USt2A[]/Gibtsnicht[0]$' wird im angegebenen Veranlagungszeitraum bzw. bei der "
         "angegebenen Veranlagungsart nicht unterstützt."},
        {{"/Vorsatz/ID", {1, 1}, -2, "a\x01"}, "ZeichenNichtImZeichensatz", "/[]/[1]/Vorsatz[]/ID[1]",
         "Das Feld '$/[]/[1]/Vorsatz[]/ID[1]$' enthält ein oder mehrere ungültige Zeichen."},
    };
    for (const auto& fall : faelle) {
        const Lauf lauf({fall.wert});
        // Must be an ASSERT, because front() on an empty list is undefined behaviour.
        ASSERT_EQ(1u, lauf.ergebnis.getEintraege().size()) << fall.key;
        const ErgebnisEintrag& befund = lauf.ergebnis.getEintraege().front();
        EXPECT_EQ(0, befund.art) << fall.key;
        EXPECT_EQ("formalePruefung", befund.regelPfad);
        EXPECT_EQ(fall.key, befund.regelId);
        EXPECT_EQ(fall.text, befund.text) << fall.key;
        const auto& indices = befund.feld.getIndices();
        // The finding stores int indices while the identifier is built from long ones, so they are
        // converted before the path can be rendered.
        const RtExternalIdentifier feld(befund.feld.getName(), std::vector<long>(indices.begin(), indices.end()),
                                        befund.feld.getUsb());
        EXPECT_EQ(fall.pfad, lauf.daten.getPfad(&feld)) << fall.key;
    }
}

TEST(ValidationCommand, ValueChecksDecideWhatTheRulesSee)
{
    // Inside the run state a field goes by its bare name, whereas the input names it by path.
    const RtInternalIdentifier id("ID", {1, 1}, -2);
    {
        // Checks that end before the value is read leave the occurrence unregistered and unmarked.
        const Lauf lauf({{kListe, {1, 1}, -2, "1"}});
        // Asks with the two indices as given, since the count check fails before a third could
        // matter.
        EXPECT_FALSE(lauf.command.getState().hasWert(RtInternalIdentifier("E3100101", {1, 1}, -2)));
        EXPECT_TRUE(lauf.command.getState().getFehlerhafteFelder().empty());
    }
    {
        // A single blank is a leading blank, and the field counts as erroneous.
        const Lauf lauf({{"/Vorsatz/ID", {1, 1}, -2, " "}});
        // The blank stands at both ends of the value, yet only the leading one is reported.
        ASSERT_EQ(1u, lauf.ergebnis.getEintraege().size());
        EXPECT_EQ("fuehrendesBlank", lauf.ergebnis.getEintraege()[0].regelId);
        EXPECT_TRUE(lauf.command.getState().isMarkiert(id, false));
        EXPECT_FALSE(lauf.command.getState().hasWert(id));
        // Its enclosing containers are marked too, for callers that ask for them.
        const RtInternalIdentifier vorsatz("/Vorsatz", {1}, -2);
        EXPECT_TRUE(lauf.command.getState().isMarkiert(vorsatz, true));
        // The flag decides whether marks passed up from inner fields count. Without it /Vorsatz
        // remains usable although its ID is faulty; with it the container is ruled out.
        EXPECT_TRUE(lauf.command.getState().isVerwendbar(vorsatz, false));
        EXPECT_FALSE(lauf.command.getState().isVerwendbar(vorsatz, true));
    }
    {
        // A carriage return before a line feed is dropped before the format and the run state see the value.
        const Lauf lauf({{"/USt2A/Allg/E3001201", {1, 1, 1}, -2, "a\r\nb"}});
        EXPECT_TRUE(lauf.ergebnis.getEintraege().empty());
        const RtInternalIdentifier pflicht("E3001201", {1, 1, 1}, -2);
        // The format of this field permits line breaks, so "a\nb" is accepted. The raw value has
        // lost the carriage return as well, so it is not the text exactly as sent.
        EXPECT_EQ("a\nb", lauf.command.getState().getWert(pflicht));
        EXPECT_EQ("a\nb", lauf.command.getState().getRohwert(pflicht));
    }
    {
        // An unchecked text holds "X" whatever was sent.
        const Lauf lauf({{"/Vorsatz/Unterschrift", {1, 1}, -2, " \x01 beliebig "}});
        // The same text in /Vorsatz/ID would fail for its leading blank. Here neither the blanks
        // nor the control character lead to a finding.
        EXPECT_TRUE(lauf.ergebnis.getEintraege().empty());
        EXPECT_EQ("X", lauf.command.getState().getWert(RtInternalIdentifier("Unterschrift", {1, 1}, -2)));
    }
    {
        // The enclosing containers of a value are registered with "X".
        const Lauf lauf({{kListe, {1, 7, 1}, -2, "5"}});
        EXPECT_EQ("5", lauf.command.getState().getWert(RtInternalIdentifier("E3100101", {1, 7, 1}, -2)));
        // Containers are looked up by their full path and fields by their bare name. The index
        // list shortens with the depth: {1, 7, 1} for the field, {1, 7} for /USt2A/Liste and {1}
        // for /USt2A.
        EXPECT_EQ("X", lauf.command.getState().getWert(RtInternalIdentifier("/USt2A/Liste", {1, 7}, -2)));
        EXPECT_EQ("X", lauf.command.getState().getWert(RtInternalIdentifier("/USt2A", {1}, -2)));
        // The argument is a zero-based position in the index list, so 1 selects the container
        // instance. The answer is the highest number seen there, not the count of instances, of
        // which only one exists here.
        EXPECT_EQ(7, lauf.command.getState().getMaxIndex(1));
        EXPECT_TRUE(lauf.command.getState().hasVorkommen("USt2A"));
    }
}

// When two inputs lead to the same internal identifier, the run state keeps the first value and
// drops the later one without a finding. Values that the data give for a container take precedence
// over the "X" that is filled in for containers that are merely implied.
TEST(ValidationCommand, HandsValuesToTheRunStateFirstGivenWins)
{
    {
        // One field named by path and by name: the data give the path first, and its value stays.
        const Lauf lauf({{kListe, {1, 7, 1}, -2, "5"}, {"E3100101", {1, 7, 1}, -2, "6"}});
        EXPECT_TRUE(lauf.ergebnis.getEintraege().empty());
        EXPECT_EQ("5", lauf.command.getState().getWert(RtInternalIdentifier("E3100101", {1, 7, 1}, -2)));
    }
    {
        // A container the data give keeps its value; the ones above it are completed with "X",
        // also when the field inside it climbs no further than the given container.
        const Lauf lauf({{"/USt2A/Liste", {1, 7}, -2, "gegeben"}, {kListe, {1, 7, 1}, -2, "5"},
                         {"/USt2A/Liste/Pos/E3100201", {1, 3, 1, 1}, -2, "p"}});
        const CheckRunState& state = lauf.command.getState();
        EXPECT_EQ("gegeben", state.getWert(RtInternalIdentifier("/USt2A/Liste", {1, 7}, -2)));
        EXPECT_EQ("X", state.getWert(RtInternalIdentifier("/USt2A", {1}, -2)));
        EXPECT_EQ("X", state.getWert(RtInternalIdentifier("/USt2A/Liste/Pos", {1, 3, 1}, -2)));
        EXPECT_EQ("X", state.getWert(RtInternalIdentifier("/USt2A/Liste", {1, 3}, -2)));
        // Gaps are not filled: instances 3 and 7 exist, but instance 1 was neither given nor
        // implied by a field.
        EXPECT_FALSE(state.hasWert(RtInternalIdentifier("/USt2A/Liste", {1, 1}, -2)));
        // Both Liste instances lie under running number 1, so their common parent counts once.
        EXPECT_EQ(1, state.countVorkommen("USt2A", -2));
    }
    {
        // A container reached again after another repetition is registered once and keeps the
        // value the data give it.
        const Lauf lauf({{"/USt2A/Liste", {1, 1}, -2, "gegeben"}, {kListe, {1, 1, 1}, -2, "5"},
                         {kListe, {1, 2, 1}, -2, "6"}, {"/USt2A/Liste/E3100301", {1, 1, 1}, -2, "t"},
                         {"/USt2A/Liste/E3100301", {1, 2, 1}, -2, "u"}});
        const CheckRunState& state = lauf.command.getState();
        EXPECT_TRUE(lauf.ergebnis.getEintraege().empty());
        EXPECT_EQ("gegeben", state.getWert(RtInternalIdentifier("/USt2A/Liste", {1, 1}, -2)));
        EXPECT_EQ("X", state.getWert(RtInternalIdentifier("/USt2A/Liste", {1, 2}, -2)));
        EXPECT_EQ("u", state.getWert(RtInternalIdentifier("E3100301", {1, 2, 1}, -2)));
        // Instances 1 and 2 alternate in the input. Going back to instance 1 must not register it
        // again or replace "gegeben" with "X".
        EXPECT_EQ(2, state.getMaxIndex(1));
        EXPECT_EQ(1, state.countVorkommen("USt2A", -2));
    }
    {
        // USB numbers become internal numbers in key order, whatever order the data give.
        const Lauf lauf({{"/UN/E4000101", {1, 1}, 4, "vier"}, {"/UN/E4000101", {1, 2}, 2, "zwei"},
                         {"E4000101", {1, 1}, 4, "anders"}});
        const CheckRunState& state = lauf.command.getState();
        // USB numbers 2 and 4 are renumbered without gaps: 2 becomes 1 and 4 becomes 2. The value
        // given second therefore has the lower internal number.
        EXPECT_EQ("zwei", state.getWert(RtInternalIdentifier("E4000101", {1, 2}, 1)));
        // The third input names the same field without its path and also has USB 4, so "anders"
        // meets an occupied place and "vier" stays.
        EXPECT_EQ("vier", state.getWert(RtInternalIdentifier("E4000101", {1, 1}, 2)));
        // Findings must speak of the numbers the caller used, so the renumbering has to be
        // reversible: internal 2 leads back to 4.
        EXPECT_EQ(4, state.toExternalIdentifier(RtInternalIdentifier("E4000101", {1, 1}, 2)).getUsb());
        EXPECT_EQ("X", state.getWert(RtInternalIdentifier("/UN", {1}, 1)));
        // This is the highest internal number, so it is 2 although the data go up to 4.
        EXPECT_EQ(2, state.getMaxUsb());
    }
}

// The limit lies between 99999 and 100000 code points. The first text has 99999 umlauts and takes
// 199998 bytes, so a check that counted bytes would reject it as too long.
TEST(ValidationCommand, CountsCodePointsAgainstTheLengthLimit)
{
    std::string grenze;
    for (int i = 0; i < 99999; ++i) {
        grenze += "\xC3\xA4";
    }
    const Lauf genau({{"/USt2A/Allg/E3001201", {1, 1, 1}, -2, grenze}});
    ASSERT_FALSE(genau.ergebnis.getEintraege().empty());
    // The text still breaks the field's own maximum of 200, so a finding is expected, only not
    // this one. The non-empty check above protects the access to the first element.
    EXPECT_NE("wertZuLang", genau.ergebnis.getEintraege()[0].regelId);
    const Lauf zuLang({{"/USt2A/Allg/E3001201", {1, 1, 1}, -2, grenze + "a"}});
    ASSERT_EQ(1u, zuLang.ergebnis.getEintraege().size());
    EXPECT_EQ("wertZuLang", zuLang.ergebnis.getEintraege()[0].regelId);
    EXPECT_TRUE(zuLang.command.getState().isMarkiert(RtInternalIdentifier("E3001201", {1, 1, 1}, -2), false));
}

// Two occurrences of an unknown name give one finding. Its indices are set to zero, with their
// number kept, so it refers to the name and not to one of the occurrences.
TEST(ValidationCommand, ReportsAnUnknownNameOnce)
{
    const Lauf lauf({{"/USt2A/Gibtsnicht", {1, 1}, -2, "1"}, {"/USt2A/Gibtsnicht", {1, 2}, -2, "2"}});
    ASSERT_EQ(1u, lauf.ergebnis.getEintraege().size());
    EXPECT_EQ((std::vector<int>{0, 0}), lauf.ergebnis.getEintraege()[0].feld.getIndices());
    EXPECT_EQ(-2, lauf.ergebnis.getEintraege()[0].feld.getUsb());
}

TEST(ValidationCommand, FormalCheckModeDecidesWhetherRulesRun)
{
    const std::vector<Wert> fehlerhaft = {{"/Vorsatz/ID", {1, 1}, -2, " x"}};
    // This number leads to a warning and not to an error, which makes it the case that separates
    // the two in mode 1: the rules still run.
    const std::vector<Wert> testId = {{"/USt2A/Allg/E3000901", {1, 1, 1}, -2, "00234567895"}};
    const struct {
        int modus;
        std::vector<Wert> werte;
        int laeufe;
    } faelle[] = {{0, {}, 0}, {1, fehlerhaft, 0}, {1, testId, 1}, {1, {}, 1}, {2, fehlerhaft, 1}};
    for (const auto& fall : faelle) {
        const Lauf lauf(fall.werte, mitModus(fall.modus));
        EXPECT_EQ(fall.laeufe, lauf.regeln.laeufe) << fall.modus;
        // The rule set is initialised only when its rules are about to run, so both counters must
        // agree, also when they are 0.
        EXPECT_EQ(fall.laeufe, lauf.regeln.inits) << fall.modus;
        EXPECT_EQ(fall.laeufe == 1, lauf.logger.enthaelt("info: Starte alleRegeln")) << fall.modus;
    }
    const Lauf nurFormal({}, mitModus(0));
    EXPECT_TRUE(nurFormal.logger.enthaelt("info: Ende der Plausibilitaetspruefung, da nur formale Pruefung."));
    const Lauf mitFehler(fehlerhaft, mitModus(1));
    EXPECT_TRUE(mitFehler.logger.enthaelt("info: Ende der Plausibilitaetspruefung, da Fehlern in der formalen Pruefung"));
    const Lauf warnung(testId, mitModus(1));
    ASSERT_EQ(1u, warnung.ergebnis.getEintraege().size());
    EXPECT_EQ("testIDNummer", warnung.ergebnis.getEintraege()[0].regelId);
    EXPECT_EQ(1, warnung.command.getWarnungen());
    // A value that merely caused a warning is registered, unlike one with an error, and the rules
    // can read it.
    EXPECT_TRUE(warnung.command.getState().hasWert(RtInternalIdentifier("E3000901", {1, 1, 1}, -2)));
}

// The three inputs each cause one formal error: a leading blank, an unknown name and a text that
// is no amount. Kinds 0 and 3 report all three, kinds 1 and 2 report none. Mode 2 keeps the formal
// errors from ending the run.
TEST(ValidationCommand, RuleKindsWithoutErrorRulesSuppressFormalFindings)
{
    const std::vector<Wert> werte = {{"/Vorsatz/ID", {1, 1}, -2, " x"}, {"/USt2A/Gibtsnicht", {1}, -2, "1"},
                                     {"/USt2A/Allg/E3000601", {1, 1, 1}, -2, "abc"}};
    const struct {
        int regelart;
        std::size_t befunde;
    } faelle[] = {{0, 3}, {1, 0}, {2, 0}, {3, 3}};
    for (const auto& fall : faelle) {
        const Lauf lauf(werte, mitModus(2, fall.regelart));
        EXPECT_EQ(fall.befunde, lauf.ergebnis.getEintraege().size()) << fall.regelart;
        // The errors are still found: the values are not registered.
        EXPECT_FALSE(lauf.command.getState().hasWert(RtInternalIdentifier("ID", {1, 1}, -2)));
        EXPECT_FALSE(lauf.command.getState().hasWert(RtInternalIdentifier("E3000601", {1, 1, 1}, -2)));
        // Suppression affects the findings alone. The mark is still set, so a caller can tell that
        // the field was given but faulty.
        EXPECT_TRUE(lauf.command.getState().isMarkiert(RtInternalIdentifier("E3000601", {1, 1, 1}, -2), false));
    }
}

TEST(ValidationCommand, HandsTheRulesAContextOverTheRunState)
{
    const Lauf lauf({{"/USt2A/Allg/E3000601", {1, 1, 1}, -2, "12,50"}});
    // Compares addresses and not contents: the rules must work on the very command and run state
    // of this run, not on copies.
    EXPECT_EQ(&lauf.command, lauf.regeln.command);
    EXPECT_EQ(&lauf.command.getState(), lauf.regeln.laufzustand);
    EXPECT_EQ("12,50", lauf.command.getState().getWert(RtInternalIdentifier("E3000601", {1, 1, 1}, -2)));
}

// The threads share just the loaded form and the input, and both are only read. Each run has its
// own data, findings, logger and command, so a difference in the results would point to hidden
// state that changes in the form.
TEST(ValidationCommand, RunsOnSeveralThreadsOverOneForm)
{
    const std::vector<Wert> werte = {{"/USt2A/Allg/E3000601", {1, 1, 1}, -2, "12,50"},
                                     {"/USt2A/Allg/E3000801", {1, 1, 1}, -2, "BBB"},
                                     {"/USt2A/Allg/E3000701", {1, 1, 1}, -2, "31.12.2023"},
                                     {"/USt2A/Allg/E3000901", {1, 1, 1}, -2, "00234567895"},
                                     {"/Vorsatz/ID", {1, 1}, -2, " x"},
                                     {kListe, {1, 3, 1}, -2, "7"}};
    const auto zusammenfassung = [&werte] {
        const Lauf lauf(werte);
        std::string text;
        for (const auto& befund : lauf.ergebnis.getEintraege()) {
            text += befund.regelId + "|" + befund.text + "\n";
        }
        return text + lauf.command.getState().getWert(RtInternalIdentifier("E3000601", {1, 1, 1}, -2));
    };
    // The reference comes from a run on the main thread before the others start. The vector below
    // gets its full size at once, so no element moves while threads write.
    const std::string erwartet = zusammenfassung();
    std::vector<std::string> ergebnisse(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < ergebnisse.size(); ++t) {
        // t is captured by value because the loop goes on changing it. Each thread writes to its
        // own element, so no lock is needed, and the elements are read only after all joins.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                ergebnisse[t] = zusammenfassung();
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto& ergebnis : ergebnisse) {
        EXPECT_EQ(erwartet, ergebnis);
    }
}

TEST(ValidationCommand, FailuresOfTheRuleSetPassThrough)
{
    struct Werfend : IValidatorIntern {
        void init(RuntimeController*) override {}
        void pruefeRegeln(RuntimeController*, const ValidierungsModus* modus) override
        {
            // The text contains the kind that was asked for, which shows that the mode reaches the
            // rule set unchanged.
            throw std::runtime_error("Regelart " + std::to_string(modus->regelart) + " wird nicht unterstuetzt.");
        }
    } regeln;
    ValidierungsModus modus;
    modus.regelart = 7;
    DatenImpl daten;
    ErgebnisFacade ergebnis;
    // The logger may be null, and the run still gets as far as the rules. Null metadata, in
    // contrast, is refused by the constructor, as the last check shows.
    ValidationCommand command(&regeln, &modus, fixture().getRegelmengenMeta(), nullptr);
    EXPECT_THROW(command.execute(&daten, {}, &ergebnis), std::runtime_error);
    EXPECT_THROW(ValidationCommand(&regeln, &modus, nullptr, nullptr), std::invalid_argument);
}

TEST(ValidationCommand, LogsDurationsAtTraceLevelOnly)
{
    // Returns the level of the first line that contains the text: "trace: Die formale Pruefung
    // benoetigt ..." gives "trace". An empty result means that no line matched, so one helper
    // serves both the positive and the negative check.
    const auto zeileMit = [](const RecordingLogger& logger, const std::string& anfang) {
        for (const auto& zeile : logger.zeilen) {
            if (zeile.find(anfang) != std::string::npos) {
                return zeile.substr(0, zeile.find(':'));
            }
        }
        return std::string();
    };
    const Lauf mitTrace({});
    EXPECT_EQ("trace", zeileMit(mitTrace.logger, "Die Validierung der neuen Schnittstelle benoetigt "));
    EXPECT_EQ("trace", zeileMit(mitTrace.logger, "Die formale Pruefung benoetigt "));

    // Set up by hand, because the logger inside Lauf has all levels switched on and the run is
    // over once the constructor returns.
    ValidierungsModus modus;
    ZaehlendeRegeln regeln;
    RecordingLogger ohneTrace;
    ohneTrace.traceAn = false;
    DatenImpl daten;
    ErgebnisFacade ergebnis;
    ValidationCommand command(&regeln, &modus, fixture().getRegelmengenMeta(), &ohneTrace);
    command.execute(&daten, {}, &ergebnis);
    // Searches all lines whatever their level, so a duration that moved to info or debug would be
    // noticed too.
    EXPECT_EQ("", zeileMit(ohneTrace, "benoetigt"));
}

// Data whose iterator hands out a null identifier between two values.
class DatenMitLuecke : public DatenImpl {
public:
    class Iterator : public IDatenIterator {
    public:
        explicit Iterator(const DatenImpl& daten) : inneres_(daten) {}
        // At the gap the iterator counts as valid even if the inner one has reached its end,
        // otherwise a loop would stop there without meeting the null identifier.
        bool isValid() const override { return schritt_ == 1 || inneres_.isValid(); }
        void next() override
        {
            // Step 0 is the first value, step 1 the gap, and the rest follow the inner iterator.
            // The first call moves the inner iterator to the second value and enters the gap; the
            // second call only leaves the gap, so that value is not lost.
            if (schritt_++ != 1) {
                inneres_.next();
            }
        }
        const IIdentifier* getIdentifier() const override { return schritt_ == 1 ? nullptr : inneres_.getIdentifier(); }
        std::string getWert() const override { return schritt_ == 1 ? std::string() : inneres_.getWert(); }

    private:
        DatenIteratorImpl inneres_;
        int schritt_ = 0;
    };
    IDatenIterator* createIterator() const override { return new Iterator(*this); }
};

// A null identifier must not end the run or count as a formal error. The values before and after
// it are registered as usual, and only the log tells of the skipped entry.
TEST(ValidationCommand, SkipsANullIdentifierWithAWarning)
{
    DatenMitLuecke daten;
    const RtExternalIdentifier a("/Vorsatz/ID", {1, 1}, -2);
    const RtExternalIdentifier b("/Vorsatz/IDEhefrau", {1, 1}, -2);
    daten.addWert(&a, "a");
    daten.addWert(&b, "b");
    ValidierungsModus modus;
    ZaehlendeRegeln regeln;
    RecordingLogger logger;
    ErgebnisFacade ergebnis;
    ValidationCommand command(&regeln, &modus, fixture().getRegelmengenMeta(), &logger);
    command.execute(&daten, {}, &ergebnis);
    EXPECT_TRUE(ergebnis.getEintraege().empty());
    EXPECT_TRUE(command.getState().hasWert(RtInternalIdentifier("ID", {1, 1}, -2)));
    EXPECT_TRUE(command.getState().hasWert(RtInternalIdentifier("IDEhefrau", {1, 1}, -2)));
    // rfind with position 0 tests only the start of the line, so the word elsewhere in a message
    // does not count.
    const bool gewarnt = std::any_of(logger.zeilen.begin(), logger.zeilen.end(),
                                     [](const std::string& z) { return z.rfind("warn: ", 0) == 0; });
    EXPECT_TRUE(gewarnt);
}

} // namespace
} // namespace runtimetest

namespace runtimetest {
namespace {

// Sizes, bytes and numbers at the edge must end in an ordinary finding. An index of 1L << 40 would
// become 0 if cut to 32 bits and be reported as too small, so expecting zuGrosseKontextnummer
// shows that the range is checked on the full long value. These cases need a 64-bit long.
TEST(ValidationCommandHostile, ExtremeValuesEndAsFindingsNotCrashes)
{
    const std::string id = "/Vorsatz/ID";
    const struct {
        Wert wert;
        // Null means that the value is valid and no finding may appear.
        const char* key;
    } faelle[] = {
        {{id, {1, 1}, -2, std::string(10 * 1024 * 1024, 'a')}, "wertZuLang"},
        {{id, {1, 1}, -2, std::string("a\0b", 3)}, "ZeichenNichtImZeichensatz"},
        {{id, {1, 1}, -2, "\xEF\xBB\xBF" "abc"}, "ZeichenNichtImZeichensatz"},
        {{id, {1, 1}, -2, "\xF0\x9F\x98\x80"}, "ZeichenNichtImZeichensatz"},
        {{id, {1, 1}, -2, "\xE2\x82\xAC"}, nullptr},  // the euro sign is allowed
        {{id, {1, 1}, -2, "\xC3"}, "ZeichenNichtImZeichensatz"},
        {{id, {1, 1}, -2, "\r\n"}, "stringMitNewline"},  // a line feed once the carriage return is gone
        {{kListe, {1, 1L << 40, 1}, -2, "1"}, "zuGrosseKontextnummer"},
        {{kListe, {1, -(1L << 40), 1}, -2, "1"}, "zuKleineKontextnummer"},
        {{kListe, std::vector<long>(100000, 1), -2, "1"}, "falscheAnzahlIndices"},
        {{kListe, {}, -2, "1"}, "falscheAnzahlIndices"},
        {{"/UN/E4000101", {1, 1}, -2147483647 - 1, "a"}, "zuKleinerUsb"},
        {{"/UN/E4000101", {1, 1}, 2147483647, "a"}, "zuGrosserUsb"},
        {{"", {1}, -2, "a"}, "feldUnbekannt"},
        {{std::string(1024 * 1024, '/'), {1}, -2, "a"}, "feldUnbekannt"},
        {{"/USt2A/Liste", {1, 1L << 40}, -2, "a"}, "zuGrosseZeile"},
        {{"/USt2A/Allg/E3001201", {1, 1, 1}, -2, "a" + std::string(49990 * 2, '\r') + "b"}, "stringZuLang"},
        {{"/USt2A/Allg/E3001201", {1, 1, 1}, -2, [] {
              std::string crlf;
              // The text has 99982 characters before the carriage returns are dropped, so it stays
              // below the general limit that gives wertZuLang. With 49992 left it still exceeds
              // the field's maximum of 200, and the format reports it.
              for (int i = 0; i < 49990; ++i) {
                  crlf += "\r\n";
              }
              return "a" + crlf + "b";
          }()},
         "stringZuLang"},
    };
    for (const auto& fall : faelle) {
        const Lauf lauf({fall.wert});
        if (fall.key == nullptr) {
            EXPECT_TRUE(lauf.ergebnis.getEintraege().empty());
            continue;
        }
        ASSERT_EQ(1u, lauf.ergebnis.getEintraege().size()) << fall.key;
        EXPECT_EQ(fall.key, lauf.ergebnis.getEintraege()[0].regelId);
    }
}

// Instances 1 to 99 are valid and the other 99901 get a finding each, so there is no cap on the
// number of findings. The default mode runs the rules in spite of these errors.
TEST(ValidationCommandHostile, ManySiblingsAreCheckedOneByOne)
{
    std::vector<Wert> werte;
    for (long i = 1; i <= 100000; ++i) {
        werte.push_back({kListe, {1, i, 1}, -2, "1"});
    }
    const Lauf lauf(werte);
    EXPECT_EQ(100000u - 99u, lauf.ergebnis.getEintraege().size());
    // Rejected instances must not raise the maximum, or rules that loop up to it would visit
    // instances without values.
    EXPECT_EQ(99, lauf.command.getState().getMaxIndex(1));
    EXPECT_EQ(1, lauf.regeln.laeufe);
}

} // namespace
} // namespace runtimetest

namespace runtimetest {
namespace {

// Reaches the collected entries of the formal check, which it sorts without building the
// run state's identifiers.
class SammlungsSicht : public CheckCommand {
public:
    using CheckCommand::Gesammelt;
    using CheckCommand::Sammlung;
    using CheckCommand::vorInSchluesselordnung;
};

// The formal check sorts its collected entries with a comparison of its own, which has to give the
// same order as operator< on the identifiers. If the two drifted apart, lookups that rely on the
// order could miss values.
TEST(ValidationCommand, CollectedValuesSortAsTheirIdentifiers)
{
    // Names of equal and different lengths that differ in their first, middle and last byte,
    // index lists that are prefixes of each other, USB numbers on both sides of zero.
    static const std::string namen[] = {"E3100101", "E3100102", "F3100101", "E31001", "/USt2A", "/USt2B",
                                        "/USt2A/Liste", "", std::string("E31\0A101", 8)};
    const std::vector<std::vector<int>> indexListen = {{}, {1}, {2}, {1, 1}, {1, 2}, {2, 1}, {1, 1, 1}, {-5, 3}};
    const int usbs[] = {kKeineUsb, 0, 1, 7};
    SammlungsSicht::Sammlung sammlung;
    // Bound by reference to the static array, so the address passed to sammle does not belong to a
    // loop copy that would be gone before the comparison.
    for (const std::string& name : namen) {
        for (const auto& indices : indexListen) {
            for (const int usb : usbs) {
                sammlung.sammle(&name, indices.data(), indices.size(), usb, std::string("r"), std::string("w"),
                                nullptr, nullptr);
            }
        }
    }
    const auto& eintraege = sammlung.eintraege;
    // Compares all ordered pairs of the 9 * 8 * 4 = 288 combinations, so both directions are
    // tested, and also every entry against itself, where neither side may claim to come first.
    for (const auto& a : eintraege) {
        const RtInternalIdentifier idA = sammlung.identifierVon(a);
        for (const auto& b : eintraege) {
            ASSERT_EQ(idA < sammlung.identifierVon(b), SammlungsSicht::vorInSchluesselordnung(sammlung, a, b))
                << idA.getName() << " against " << sammlung.identifierVon(b).getName();
        }
    }
}

} // namespace
} // namespace runtimetest
