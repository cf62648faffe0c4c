/*
 * Runs the print engine in process on small templates and fake data, and checks the result code,
 * the log, the recorded texts and the calls made to the print classes. A test usually fills the
 * data of a Lauf, assembles the template from Vorlagenteile with baueVorlage() and hands it to
 * Lauf::drucke(). In the recorded text each printed piece ends with "|" and each page with "#".
 * The call list and the iterator counters live outside the Lauf and are shared between tests, so
 * the list is cleared when a Lauf is built and the step counter is reset where it is measured.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/print2/ObjectFactory.h"
#include "platform/print2/PrintService.h"
#include "print2/EngineTestSupport.h"
#include "print2/FakePrintDaten.h"
#include "print2/TestClasses.h"

using namespace testprint;
using tavo::host::HostLogger;
using tavo::host::ScopedLogging;
using tavo::print2::DruckAuftrag;
using tavo::print2::DruckProtokoll;
using tavo::print2::druckeNutzdatenblock;
using tavo::print2::ObjectAllocator;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Everything one print needs, kept together so that data, log and record outlive the call and can
// be examined after it. The order passed to the engine only points to these members.
struct Lauf {
    FakePrintDaten daten;
    tavo::print2::ObjectFactory factory;
    DruckProtokoll protokoll;
    HostLogger logger;
    bool vorschau = false;

    // The call list is global, so it is emptied here; a second Lauf in the same test therefore
    // discards the calls of the first. Classes used by a template but not registered here are
    // either the engine's own or deliberately unknown.
    Lauf()
    {
        aufrufe().clear();
        factory.registerClass("ProtokollAttendant", new ObjectAllocator<ProtokollAttendant>());
        factory.registerClass("ProtokollBedingung", new ObjectAllocator<ProtokollBedingung>());
        factory.registerClass("ProtokollFixierung", new ObjectAllocator<ProtokollFixierung>());
        factory.registerClass("RahmenElement", new ObjectAllocator<RahmenElement>());
    }

    // Prints one block of data and returns the engine's result code, 0 for success. By default no
    // PDF file is written and only the record is filled; tests about the file pass false and set
    // pdfFileName first. Log lines go to this Lauf's logger just for the duration of the call.
    int drucke(const std::string& vorlage, bool ohneDatei = true)
    {
        ScopedLogging logging(&logger, nullptr);
        DruckAuftrag a;
        a.daten = &daten;
        a.factory = &factory;
        a.druckvorlage = vorlage;
        a.protokoll = &protokoll;
        a.ohnePdfDatei = ohneDatei;
        a.vorschau = vorschau;
        return druckeNutzdatenblock(a);
    }
    std::string texte() const { return alleTexte(protokoll); }
};

// Builds the component section with the given list as the components to use, in that order. Only
// Erster carries a modus, which is the "M" in its beginLauf call, and Fehlt names a class that is
// not registered, so listing it tests the skipping.
std::string komponenten(const std::string& liste)
{
    return "<komponente name=\"FormatTemplateRenderer\" klassenname=\"FormatTemplateRendererIndexed\">"
           "<variable varname=\"benutzeKomponenten\" varstringwert=\"" + liste + "\"/></komponente>"
           "<komponente name=\"Erster\" klassenname=\"ProtokollAttendant\"><variable varname=\"modus\" varstringwert=\"M\"/></komponente>"
           "<komponente name=\"Formatierer\" klassenname=\"ProtokollAttendant\"/>"
           "<komponente name=\"Fehlt\" klassenname=\"GibtEsNicht\"/>";
}

}  // namespace

TEST(EngineRun, PrintsHeadingsAndValuesOfFilledBlocksOnlyAndWritesThePdf)
{
    Lauf lauf;
    TempDatei pdf("werte.pdf");
    lauf.daten.pdfFileName = pdf.pfad();
    lauf.daten.setze("/A/B/F1", "Wert eins");
    Vorlagenteile t;
    // Only F1 has a value. The second block has a field without data, so its heading must
    // disappear together with the field.
    t.laufdaten = "<vordruck name=\"A\" vorlageRef=\"keinDruck\">" + block("1", "Erster Block", feld("/A/B/F1", "Feld 1")) +
                  block("2", "Leerer Block", feld("/A/B/F2", "Feld 2")) + "</vordruck>";
    ASSERT_EQ(0, lauf.drucke(baueVorlage(t), false));
    EXPECT_THAT(lauf.texte(), HasSubstr("Erster Block|Feld 1|Wert eins|"));
    EXPECT_THAT(lauf.texte(), Not(HasSubstr("Leerer Block")));
    // rfind with start position 0 answers 0 only if the content begins with the PDF signature, and
    // it does not search the rest of the file.
    EXPECT_EQ(0u, pdf.inhalt().rfind("%PDF-", 0));
}

TEST(EngineRun, RefusesBrokenTemplatesWithALogLineAndWritesNothing)
{
    const std::string gut = baueVorlage(Vorlagenteile());
    // Expanded, b would be just 10 times 10 characters. The template is refused for having a
    // DOCTYPE at all, not for the size of the result.
    const std::string bombe = "<?xml version=\"1.0\"?><!DOCTYPE tavoprint [<!ENTITY a \"aaaaaaaaaa\">"
                              "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><tavoprint>&b;</tavoprint>";
    // Well-formed but 100000 elements deep, so a reader that recursed without a limit could
    // exhaust the stack before reporting anything.
    std::string tief = "<tavoprint>";
    for (int i = 0; i < 100000; ++i) tief += "<x>";
    for (int i = 0; i < 100000; ++i) tief += "</x>";
    tief += "</tavoprint>";
    // Each case gives a template and a part of the log line that must name its cause. The first
    // cuts the last five characters off a good template, so the closing tag is incomplete; the NUL
    // case puts a zero byte in the middle of an otherwise good one.
    const struct {
        const char* name;
        std::string vorlage;
        const char* meldung;
    } faelle[] = {
        {"nicht wohlgeformt", gut.substr(0, gut.size() - 5), "nicht wohlgeformt"},
        {"DOCTYPE", bombe, "DOCTYPE"},
        {"falsche Wurzel", "<?xml version=\"1.0\"?><druck/>", "statt 'tavoprint'"},
        {"NUL", gut.substr(0, 40) + std::string(1, '\0') + gut.substr(40), "NUL"},
        {"leer", "", "nicht wohlgeformt"},
        {"zu tief", tief, "Ebenen"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // A new Lauf for each case keeps the log lines apart, otherwise a message from an earlier
        // case could satisfy a later one.
        Lauf lauf;
        TempDatei pdf("kaputt.pdf");
        lauf.daten.pdfFileName = pdf.pfad();
        lauf.daten.setze("/A/B/F1", "x");
        EXPECT_EQ(610001001, lauf.drucke(fall.vorlage, false));
        // The file must be absent even though a writable path was set and writing was requested.
        EXPECT_FALSE(pdf.existiert());
        EXPECT_TRUE(hatZeile(lauf.logger, std::string("4 Druckvorlage unbrauchbar")));
        EXPECT_TRUE(hatZeile(lauf.logger, fall.meldung)) << lauf.logger.lines().back();
    }
}

TEST(EngineRun, CallsTheConfiguredAttendantsInOrderAndSkipsUnknownClasses)
{
    Lauf lauf;
    lauf.daten.setze("/A/B/F1", "eins");
    Vorlagenteile t;
    // The unknown component stands between the two known ones, to show that skipping it does not
    // cut off those listed after it.
    t.konfiguration = komponenten("Erster,Fehlt,Formatierer");
    t.laufdaten = "<vordruck name=\"A\" vorlageRef=\"keinDruck\">" + block("1", "Block", feld("/A/B/F1", "Feld")) + "</vordruck>";
    ASSERT_EQ(0, lauf.drucke(baueVorlage(t)));
    // Each event reaches Erster before Formatierer, the order of the list. The heading context
    // comes after beginBlock and before the first beginFeld, which is what lets an attendant
    // change the heading before it is printed.
    EXPECT_THAT(aufrufe(), ElementsAre("Erster:beginLauf:M", "Formatierer:beginLauf:", "Erster:beginVordruck:A:1",
                                       "Formatierer:beginVordruck:A:1", "Erster:beginBlock:1", "Formatierer:beginBlock:1",
                                       "Erster:kontext:Block", "Formatierer:kontext:Block",
                                       "Erster:beginFeld:/A/B/F1=eins", "Formatierer:beginFeld:/A/B/F1=eins",
                                       "Erster:endFeld", "Formatierer:endFeld", "Erster:endBlock",
                                       "Formatierer:endBlock", "Erster:endLauf", "Formatierer:endLauf"));
    EXPECT_TRUE(hatZeile(lauf.logger, "3 Klasse GibtEsNicht der Komponente Fehlt ist nicht registriert"));
    // The heading is printed after the first field's begin, with the text an
    // attendant rewrote; the value is the one the attendant formatted.
    EXPECT_THAT(lauf.texte(), HasSubstr("Block (ersetzt)|Feld|<eins>|"));
}

TEST(EngineRun, GroupsRepeatedBlocksByTheIndexOfTheContextsLastLevel)
{
    Lauf lauf;
    // There is one index for each level of the path, here four. The context /A/W/E has three
    // levels, so the third index decides the group: {1, 1, 2, 1} belongs to group 2. The second
    // group is stored first to show that the index and not the order of storing sets the sequence.
    lauf.daten.setze("/A/W/E/F", "zweite", {1, 1, 2, 1});
    lauf.daten.setze("/A/W/E/F", "erste", {1, 1, 1, 1});
    lauf.daten.setze("/A/W/E/G", "nur zwei", {1, 1, 2, 1});
    Vorlagenteile t;
    t.konfiguration = komponenten("Erster");
    t.laufdaten = "<vordruck name=\"A\" vorlageRef=\"keinDruck\"><wiederholungsblock kontext=\"/A/W/E\" max=\"99\">" +
                  block("w", "Wiederholung", feld("/A/W/E/F", "F") + feld("/A/W/E/G", "G")) + "</wiederholungsblock></vordruck>";
    ASSERT_EQ(0, lauf.drucke(baueVorlage(t)));
    std::vector<std::string> mzi;
    // Reduces the calls to the group limits and the fields between them.
    for (const auto& a : aufrufe()) {
        if (a.find("MZI") != std::string::npos || a.find("beginFeld") != std::string::npos) mzi.push_back(a);
    }
    EXPECT_THAT(mzi, ElementsAre("Erster:beginMZI:1", "Erster:beginFeld:/A/W/E/F=erste:mzi1", "Erster:endMZI:1",
                                 "Erster:beginMZI:2", "Erster:beginFeld:/A/W/E/F=zweite:mzi2",
                                 "Erster:beginFeld:/A/W/E/G=nur zwei:mzi2", "Erster:endMZI:2"));
    // Group 1 has no G, so only F is printed there, and the block heading is repeated for each
    // group.
    EXPECT_THAT(lauf.texte(), HasSubstr("Wiederholung|F|erste|Wiederholung|F|zweite|G|nur zwei|"));
    EXPECT_EQ(0, offeneIteratoren()) << "every iterator of the view is released when the print returns";
}

// The alternatives are built so that a wrong decision prints a telltale text. The recording
// condition answers "nein" and must stay unmet although it carries negiert="ja"; the engine passes
// that attribute on and leaves its meaning to the class. An unregistered condition counts as
// unmet. The field holds "x", so the negated check for a set value fails, and the length check
// sees 1 greater than 0 and prints "lang".
TEST(EngineRun, HandsConditionsAllAttributesAndNeverInvertsThem)
{
    Lauf lauf;
    lauf.daten.setze("/A/B/F1", "x");
    Vorlagenteile t;
    t.laufdaten = "<vordruck name=\"A\" vorlageRef=\"keinDruck\">" + block("1", "B", feld("/A/B/F1", "F", "wahl")) + "</vordruck>";
    t.formatvorlagen =
        "<bedingtevorlage id=\"wahl\"><alternativen>"
        "<alternative><bedingung auswerten=\"ProtokollBedingung\" negiert=\"ja\" antwort=\"nein\"/>"
        "<vorlage><HaruDruckText inhalt=\"negiert gedruckt\"/></vorlage></alternative>"
        "<alternative><bedingung auswerten=\"GibtEsNicht\"/><vorlage><HaruDruckText inhalt=\"fehlt gedruckt\"/></vorlage></alternative>"
        "<alternative><bedingung auswerten=\"Bedingung_istGesetzt\" varname=\"feld.wert\" negiert=\"ja\"/>"
        "<vorlage><HaruDruckText inhalt=\"leer\"/></vorlage></alternative>"
        "<alternative><bedingung auswerten=\"Bedingung_arithmetisch\" wert1=\"${feld.wert.laenge}\" operation=\"groesser\" wert2=\"0\"/>"
        "<vorlage><HaruDruckText inhalt=\"lang\"/></vorlage></alternative>"
        "<alternative><bedingung auswerten=\"Bedingung_istWahr\"/><vorlage/></alternative>"
        "</alternativen></bedingtevorlage>";
    ASSERT_EQ(0, lauf.drucke(baueVorlage(t)));
    // The attributes arrive complete, including auswerten itself, and the condition is asked
    // exactly once.
    EXPECT_THAT(aufrufe(), ElementsAre("bedingung:antwort=nein:auswerten=ProtokollBedingung:negiert=ja"));
    EXPECT_THAT(lauf.texte(), Not(HasSubstr("gedruckt")));
    EXPECT_THAT(lauf.texte(), Not(HasSubstr("leer")));
    EXPECT_THAT(lauf.texte(), HasSubstr("lang"));
    EXPECT_TRUE(hatZeile(lauf.logger, "3 Bedingungsklasse GibtEsNicht ist nicht registriert"));
}

TEST(EngineRun, PreparesTheFixationAndPublishesEveryExportVariable)
{
    Lauf lauf;
    lauf.daten.setze("/A/B/F1", "Erika");
    Vorlagenteile t;
    // The blank after the comma in the export list must not become part of the name: the class
    // receives "x", as the expected prepare call shows.
    t.fixierungen = "<fixierungsklasse klassenname=\"ProtokollFixierung\" exportvariablen=\"export.vorname, x\">"
                    "<variable varname=\"feldid.vorname\" varstringwert=\"/A/B/F1\"/></fixierungsklasse>";
    // Two stages of replacement meet here. The export variables are resolved when the global
    // variable is set, while the escaped page number stays a placeholder until the page is known.
    // The second name is not in the export list and is still published.
    t.globale = "<variable varname=\"k_gruss\" varstringwert=\"${export.vorname} / ${export.nichtGelistet} \\${haru.seitennummer}\"/>";
    t.ausgaben = "<ausgabe vorlageRef=\"kopf\"/>";
    t.formatvorlagen = "<vorlage id=\"kopf\"><HaruDruckText inhalt=\"${k_gruss}\"/></vorlage>";
    ASSERT_EQ(0, lauf.drucke(baueVorlage(t)));
    EXPECT_THAT(aufrufe(), ElementsAre("prepare:export.vorname:x:/A/B/F1", "finish"));
    EXPECT_THAT(lauf.texte(), HasSubstr("Vorname: Erika / auch da 1|"));
}

TEST(EngineRun, APrintExceptionOfAPrintClassAbortsWithItsMessageSourceAndLine)
{
    Lauf lauf;
    TempDatei pdf("abbruch.pdf");
    lauf.daten.pdfFileName = pdf.pfad();
    lauf.daten.setze("/A/B/F1", "x");
    Vorlagenteile t;
    // The value "wirf" makes the fixation class throw a PrintException. The engine must turn it
    // into a result code and one log line, so it never reaches the caller.
    t.fixierungen = "<fixierungsklasse klassenname=\"ProtokollFixierung\" exportvariablen=\"\">"
                    "<variable varname=\"feldid.vorname\" varstringwert=\"wirf\"/></fixierungsklasse>";
    EXPECT_EQ(610001001, lauf.drucke(baueVorlage(t), false));
    EXPECT_FALSE(pdf.existiert());
    EXPECT_TRUE(hatZeile(lauf.logger, "4 Der Druck wurde abgebrochen: Fixierung kaputt (Quelle tests/print2/TestClasses, Zeile 99)"));
}

TEST(EngineRun, RendersPageTemplatesOnTheirPagesWithPageNumbersResolvedLast)
{
    Lauf lauf;
    std::string felder;
    // Enough rows to fill more than one page, which the later check of the page count confirms.
    // Counting from 1000 gives ids of equal length, so none is the beginning of another.
    for (int i = 0; i < 120; ++i) {
        const std::string id = "/A/B/F" + std::to_string(1000 + i);
        lauf.daten.setze(id, "w" + std::to_string(i));
        felder += feld(id, "Feld " + std::to_string(i));
    }
    Vorlagenteile t;
    // The backslash delays both placeholders. The total number of pages is known only after the
    // last page exists, so they cannot be replaced while the rows are being laid out.
    t.globale = "<variable varname=\"k_seite\" varstringwert=\"Seite \\${haru.seitennummer} von \\${haru.seitengesamt}\"/>";
    // The range "1-" means from page 1 to the end. The second output has no range and appears on
    // the first page only.
    t.ausgaben = "<ausgabe vorlageRef=\"nummern\"><variable varname=\"druckbereich\" varstringwert=\"1-\"/></ausgabe>"
                 "<ausgabe vorlageRef=\"erste\"/>";
    t.formatvorlagen = "<vorlage id=\"nummern\"><HaruDruckText xpos=\"150\" ypos=\"10\" inhalt=\"${k_seite}\"/></vorlage>"
                       "<vorlage id=\"erste\"><HaruDruckText inhalt=\"nur vorne\"/></vorlage>";
    t.laufdaten = "<vordruck name=\"A\" vorlageRef=\"keinDruck\">" + block("1", "Block", felder) + "</vordruck>";
    ASSERT_EQ(0, lauf.drucke(baueVorlage(t)));
    ASSERT_GE(lauf.protokoll.seiten.size(), 2u);
    const std::string gesamt = std::to_string(lauf.protokoll.seiten.size());
    // Page templates are recorded ahead of the rows, in the order of the outputs, so the page
    // number is entry 0 and "nur vorne" entry 1.
    EXPECT_EQ("Seite 1 von " + gesamt, lauf.protokoll.seiten[0][0]);
    EXPECT_EQ("nur vorne", lauf.protokoll.seiten[0][1]);
    EXPECT_EQ("Seite 2 von " + gesamt, lauf.protokoll.seiten[1][0]);
    EXPECT_THAT(lauf.texte(), Not(HasSubstr("nur vorne|Feld 0|w0|#Seite 2")));
    EXPECT_THAT(lauf.texte(), HasSubstr("|w119|"));
    // A dollar sign in the record would be a placeholder that was never replaced.
    EXPECT_THAT(lauf.texte(), Not(HasSubstr("$")));
}

TEST(EngineRun, PrintsMultipleEntryCellsAtTheirColumnsWithHeadingsOncePerTable)
{
    Lauf lauf;
    lauf.daten.setze("/A/T/Z1a", "1a");
    lauf.daten.setze("/A/T/Z1b", "1b");
    lauf.daten.setze("/A/T/Z2b", "2b");
    Vorlagenteile t;
    t.konfiguration = komponenten("Erster");
    // The three rows cover the cases of a table: row 41 has both cells and a description, row 42
    // only its second cell, and row 43 no data, so it must not be printed at all.
    t.laufdaten = "<vordruck name=\"A\" vorlageRef=\"keinDruck\"><block name=\"T\" vorlageRef=\"keinDruck\">"
                  "<mehrspaltenbereich id=\"/A/T\" vorlageRef=\"keinDruck\"><ueberschriftenfolge>"
                  "<ueberschrift text=\"Spalte A\"/><ueberschrift text=\"Spalte B\"/></ueberschriftenfolge>"
                  "<mehrfachangabe zeilennummer=\"41\" vorlageRef=\"reihe\">"
                  "<angabe id=\"/A/T/Z1a\" vorlageRef=\"zelle\" position=\"1\"/><angabe id=\"/A/T/Z1b\" vorlageRef=\"zelle\" position=\"2\"/>"
                  "<statischerinhalt position=\"angabe_beschreibung\"><textvariable varname=\"angabe.beschreibung\" varstringwert=\"Zeile eins\"/></statischerinhalt>"
                  "</mehrfachangabe>"
                  "<mehrfachangabe zeilennummer=\"42\" vorlageRef=\"reihe\">"
                  "<angabe id=\"/A/T/Z2a\" vorlageRef=\"zelle\" position=\"1\"/><angabe id=\"/A/T/Z2b\" vorlageRef=\"zelle\" position=\"2\"/>"
                  "</mehrfachangabe>"
                  "<mehrfachangabe zeilennummer=\"43\" vorlageRef=\"reihe\"><angabe id=\"/A/T/Z3a\" vorlageRef=\"zelle\" position=\"1\"/></mehrfachangabe>"
                  "</mehrspaltenbereich></block></vordruck>";
    // The row template first refers to the headings. Their condition is true once within the
    // enclosing area, so the first printed row brings the headings and later rows fall through to
    // the empty alternative. The positions link the cells to their columns.
    t.formatvorlagen =
        "<vorlage id=\"zelle\"><HaruDruckText inhalt=\"[${feld.wert}]\"/></vorlage>"
        "<bedingtevorlage id=\"koepfe\"><alternativen>"
        "<alternative><bedingung auswerten=\"Bedingung_einmaligWahr\" sperrVariable=\"kopf\" sperrBereich=\"VATER\"/>"
        "<vorlage><HaruDruckSpalte position=\"1\" xpos=\"100\"/><HaruDruckSpalte position=\"2\" xpos=\"140\"/></vorlage></alternative>"
        "<alternative><bedingung auswerten=\"Bedingung_istWahr\"/><vorlage/></alternative></alternativen></bedingtevorlage>"
        "<vorlage id=\"reihe\"><verweis vorlageRef=\"koepfe\"/><HaruDruckZeile ypos=\"5\">"
        "<HaruDruckText inhalt=\"${zeilennummer} ${angabe.beschreibung}\"/>"
        "<HaruDruckSpalteDef position=\"1\" xpos=\"100\"/><HaruDruckSpalteDef position=\"2\" xpos=\"140\"/></HaruDruckZeile></vorlage>";
    ASSERT_EQ(0, lauf.drucke(baueVorlage(t)));
    // Row 42 shows a blank and nothing after it, so the description of row 41 does not carry over.
    // Its single cell is 2b, without an empty entry for the missing 2a.
    EXPECT_EQ("Spalte A|Spalte B|41 Zeile eins|[1a]|[1b]|42 |[2b]|#", lauf.texte());
    EXPECT_THAT(aufrufe(), ::testing::Contains("Erster:beginMehrfachangabe:1:2"));
}

TEST(EngineRun, ConvertsTextToCodePage1252AndMarksWhatItLacks)
{
    Lauf lauf;
    // The umlaut, the sharp s and the euro sign exist in code page 1252. The four-byte sequence is
    // a character outside it, and the last byte is not valid UTF-8. Neither may stop the print; a
    // warning is logged instead.
    lauf.daten.setze("/A/B/F1", "Grüße €5 \xF0\x9F\x98\x80 \xFF");
    Vorlagenteile t;
    t.laufdaten = "<vordruck name=\"A\" vorlageRef=\"keinDruck\">" + block("1", "B", feld("/A/B/F1", "F")) + "</vordruck>";
    ASSERT_EQ(0, lauf.drucke(baueVorlage(t)));
    EXPECT_TRUE(hatZeile(lauf.logger, "3 Zeichen ausserhalb der Codepage 1252"));
}

TEST(EngineRun, AnswersPdfErrorsWith610501004AndLeavesNoFileWithTheNoFileSwitch)
{
    Lauf lauf;
    lauf.daten.setze("/A/B/F1", "x");
    Vorlagenteile t;
    t.laufdaten = "<vordruck name=\"A\" vorlageRef=\"keinDruck\">" + block("1", "B", feld("/A/B/F1", "F")) + "</vordruck>";
    // The folder does not exist, so the PDF library can lay out the pages but the file cannot be
    // saved. This has its own result code, distinct from the one for an unusable template.
    lauf.daten.pdfFileName = "gibt/es/nicht/a.pdf";
    EXPECT_EQ(610501004, lauf.drucke(baueVorlage(t), false));
    EXPECT_TRUE(hatZeile(lauf.logger, "4 Die PDF-Datei \"gibt/es/nicht/a.pdf\" kann nicht geschrieben werden"));
    TempDatei pdf("ohne.pdf");
    lauf.daten.pdfFileName = pdf.pfad();
    // The same Lauf prints again, now with a writable path, so only the switch can be the reason
    // that no file appears.
    EXPECT_EQ(0, lauf.drucke(baueVorlage(t), true));
    EXPECT_FALSE(pdf.existiert());
}

TEST(EngineRun, SurvivesHostileValuesAndSiblings)
{
    Lauf lauf;
    // Ten megabytes without a blank offer no place to break the line at a word.
    lauf.daten.setze("/A/B/F1", std::string(10 * 1024 * 1024, 'x'));
    std::string langerText;
    // The opposite case: 20000 short words, 100000 characters in all, which wrap into a row taller
    // than a page.
    for (int i = 0; i < 20000; ++i) langerText += "Wort ";
    lauf.daten.setze("/A/B/F2", langerText);
    std::string felder = feld("/A/B/F1", "F1") + feld("/A/B/F2", "F2");
    // Fields without data print nothing, but the engine has to pass through all of these siblings
    // without recursing once for each.
    for (int i = 0; i < 100000; ++i) felder += "<feld id=\"/A/B/X\" vorlageRef=\"zeile\"/>";
    Vorlagenteile t;
    t.laufdaten = "<vordruck name=\"A\" vorlageRef=\"keinDruck\">" + block("1", "B", felder) + "</vordruck>";
    EXPECT_EQ(0, lauf.drucke(baueVorlage(t)));
    // The oversized row is reported as a warning, and the print still succeeds.
    EXPECT_TRUE(hatZeile(lauf.logger, "3 Eine Druckzeile ist hoeher als eine Seite"));
}

TEST(EngineRun, FindsEachOfManyOccurrencesOfAFieldWithoutWalkingFromTheFirst)
{
    const long anzahl = 5000;
    // Indices the data view's first-occurrence lookup finds, and ones only a
    // search of the whole block finds.
    const std::vector<std::vector<long>> formen = {{1, 1, 0}, {1, 0}};
    // The last index of the form is a placeholder that the loop below replaces with the number of
    // the occurrence, giving for example {1, 1, 7} or {1, 7}.
    for (const auto& form : formen) {
        Lauf lauf;
        for (long i = 1; i <= anzahl; ++i) {
            std::vector<long> indices = form;
            indices.back() = i;
            lauf.daten.setze("/A/B/F", "w" + std::to_string(i), indices);
        }
        lauf.daten.meta["/A/B/F"].kennzahl = "42";
        Vorlagenteile t;
        t.laufdaten = "<vordruck name=\"A\" vorlageRef=\"keinDruck\">" + block("1", "B", feld("/A/B/F", "F", "kz")) +
                      "</vordruck>";
        t.formatvorlagen = "<vorlage id=\"kz\"><HaruDruckText inhalt=\"${feld.kz}:${feld.wert}\"/></vorlage>";
        // Reset after the data is set up, so only the steps of the print itself are counted. The
        // counter is shared and would otherwise include the first form's steps.
        iteratorSchritte() = 0;
        EXPECT_EQ(0, lauf.drucke(baueVorlage(t)));
        // Every occurrence carries its field's metadata, so each was found in the data.
        const std::string texte = lauf.texte();
        // The first two, the middle and the last occurrence stand for the rest. The surrounding
        // bars keep w1 from matching w10.
        for (const long i : {1L, 2L, anzahl / 2, anzahl}) {
            EXPECT_THAT(texte, HasSubstr("|42:w" + std::to_string(i) + "|")) << i << " of " << form.size();
        }
        // Walking to each occurrence from the first costs anzahl^2 / 2 steps.
        EXPECT_LT(iteratorSchritte(), 20 * anzahl) << form.size();
    }
}

TEST(EngineRun, BoundsTemplatesThatReferToThemselvesOrFanOut)
{
    Lauf lauf;
    lauf.daten.setze("/A/B/F1", "x");
    // Each level of this template refers to itself ten times. Five levels hold 1 + 10 + 100 + 1000
    // + 10000 = 11111 texts and a sixth would add 100000, so a limit on depth alone would come too
    // late and the number of elements has to be limited.
    std::string zehn;
    for (int i = 0; i < 10; ++i) zehn += "<verweis vorlageRef=\"facher\"/>";
    Vorlagenteile t;
    t.laufdaten = "<vordruck name=\"A\" vorlageRef=\"keinDruck\">" + block("1", "B", feld("/A/B/F1", "F", "facher") +
                  feld("/A/B/F1", "F", "selbst")) + "</vordruck>";
    // The second template refers to itself once per level. It produces no elements that could be
    // counted, so only the depth limit ends it.
    t.formatvorlagen = "<vorlage id=\"facher\"><HaruDruckText inhalt=\"t\"/>" + zehn + "</vorlage>"
                       "<bedingtevorlage id=\"selbst\"><alternativen><alternative><bedingung auswerten=\"Bedingung_istWahr\"/>"
                       "<vorlage vorlageRef=\"selbst\"/></alternative></alternativen></bedingtevorlage>";
    // Both limits are reported as warnings and the print goes on: reaching the first must not keep
    // the second field from being handled.
    EXPECT_EQ(0, lauf.drucke(baueVorlage(t)));
    EXPECT_TRUE(hatZeile(lauf.logger, "3 Eine Formatvorlage erzeugt mehr als 20000 Elemente"));
    EXPECT_TRUE(hatZeile(lauf.logger, "3 Formatvorlage 'selbst' verweist zu tief"));
}

TEST(EngineRun, KeepsEveryHeadingOnThePageOfTheRowAfterIt)
{
    Lauf lauf;
    std::string bloecke;
    // Sixty blocks of a heading and two rows each, so that a page end is likely to fall near a
    // heading. Counting from 100 keeps the ids equally long.
    for (int b = 0; b < 60; ++b) {
        const std::string id = "/A/B" + std::to_string(100 + b) + "/F";
        lauf.daten.setze(id + "1", "w");
        lauf.daten.setze(id + "2", "w");
        bloecke += block(std::to_string(b), "Kopf " + std::to_string(b), feld(id + "1", "F1") + feld(id + "2", "F2"));
    }
    Vorlagenteile t;
    t.laufdaten = "<vordruck name=\"A\" vorlageRef=\"keinDruck\">" + bloecke + "</vordruck>";
    ASSERT_EQ(0, lauf.drucke(baueVorlage(t)));
    ASSERT_GE(lauf.protokoll.seiten.size(), 2u);
    for (const auto& seite : lauf.protokoll.seiten) {
        ASSERT_FALSE(seite.empty());
        // The last entry of a page must not begin with "Kopf ", as that heading would be separated
        // from its first row.
        EXPECT_NE(0u, seite.back().rfind("Kopf ", 0)) << "a page ends with the heading " << seite.back();
    }
}

TEST(EngineRun, AForcedBreakStartsAPageAndAnEmptyPageCanSaySo)
{
    Lauf lauf;
    lauf.daten.setze("/A/B/F1", "eins");
    Vorlagenteile t;
    t.ausgaben = "<ausgabe vorlageRef=\"leer\"><variable varname=\"druckbereich\" varstringwert=\"1-\"/></ausgabe>";
    // The trigger comes after the last row, so the forced break opens a page on which no row
    // follows.
    t.laufdaten = "<vordruck name=\"A\" vorlageRef=\"keinDruck\">" + block("1", "B", feld("/A/B/F1", "F")) +
                  "</vordruck><vorlagentrigger vorlageRef=\"umbruch\"/>";
    // The variable is set only while a page without content is rendered. On the first page the
    // template therefore falls through to the empty alternative and prints nothing.
    t.formatvorlagen = "<vorlage id=\"umbruch\"><HaruErstelleDokument neueSeite=\"ja\"/></vorlage>"
                       "<bedingtevorlage id=\"leer\"><alternativen><alternative>"
                       "<bedingung auswerten=\"Bedingung_istGesetzt\" varname=\"haru.leereSeite\"/>"
                       "<vorlage><HaruDruckText inhalt=\"frei\"/></vorlage></alternative>"
                       "<alternative><bedingung auswerten=\"Bedingung_istWahr\"/><vorlage/></alternative>"
                       "</alternativen></bedingtevorlage>";
    ASSERT_EQ(0, lauf.drucke(baueVorlage(t)));
    // The first page holds heading, label and value, and the second only the text of the page
    // template. The closing "#" shows that the empty page is kept.
    EXPECT_EQ("B|F|eins|#frei|#", lauf.texte());
}
