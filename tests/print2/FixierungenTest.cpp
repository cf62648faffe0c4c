/*
 * Runs the fixation step that turns a declaration into the variables a template prints, and checks
 * the exported variables, the global ones and the log. Most tests use Lauf: its constructor sets
 * up a complete plain case, the test alters block, transmission data or class variables, and
 * prepare() then builds the data view, registers it as a service in the state and runs
 * UStQ71Vorbereitung. exp() and glob() read the results afterwards. Other tests call single
 * BaseFixation2 methods directly with hand-made maps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "comp/tavooxa2/OXAErklDaten.h"
#include "comp/tavooxa2/OXAIdentifier.h"
#include "comp/tavooxa2/print/PrintDaten.h"
#include "comp/tavooxa2/print/fixations/BaseFixation2.h"
#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"
#include "host/ControlData.h"
#include "host/HostLogger.h"
#include "host/LandesDaten.h"
#include "platform/print2/DataSetServiceTAVODataImpl.h"
#include "platform/print2/FormatState.h"
#include "platform/print2/PrintException.h"
#include "platform/print2/PrintKeys.h"
#include "platform/tavoapi/IPrintDaten.h"
#include "print2/EngineTestSupport.h"
#include "util/TavoDate.h"
#include "ustq71/UStQ71Vorbereitung.h"

namespace p2 = tavo::print2;
using tavo::host::HostLogger;
using tavo::host::ScopedLogging;
using tavo::oxa2::OXAIdentifier;
using p2::businesslogic::BaseFixation2;
using testprint::hatZeile;

namespace {

// The value "1" in this field makes a run count as one with an adviser; the two paths below are
// cooperation fields that hold the adviser's data.
const char* const kBerater = "/USt2A/Mitwirk/Mitwirk_Erkl/E3002602";
const char* const kBeraterName = "/USt2A/Mitwirk/Bearb/E3002501";
const char* const kBeraterTelefon = "/USt2A/Mitwirk/Kontakt/E3002505";

const tavo_q71_2023::QYValidator_tavo_q71_2023& validator()
{
    // Built once on first use and shared by all runs. As a static it outlives every PrintDaten
    // that gets its address.
    static tavo_q71_2023::QYValidator_tavo_q71_2023 v;
    return v;
}

// One block printed as the engine prepares it: the global variables the
// engine sets, the class variables of the embedded template.
struct Lauf {
    // The order of the members matters: daten gets the addresses of block, control and land, and
    // the service in state gets that of daten. Members are destroyed in reverse order, so each
    // user goes before what it points to.
    tavo::oxa2::OXAErklDaten block;
    tavo::host::ControlData control;
    tavo::host::Uebertragungsdaten* uebertragung = nullptr;
    tavo::host::LandesDaten land;
    std::unique_ptr<tavo::oxa2::PrintDaten> daten;
    p2::FormatState state;
    // klassen is the input of the fixation, exporte receives its output.
    p2::SimplyTypedMap klassen;
    p2::SimplyTypedMap exporte;
    HostLogger logger;

    Lauf()
    {
        auto u = std::make_unique<tavo::host::Uebertragungsdaten>();
        // The raw pointer has to be taken before the move, which leaves u null. It lets tests
        // change the transmission data that control then holds.
        uebertragung = u.get();
        control.setUebertragungsdaten(std::move(u));
        // With these defaults a run yields the office name "Finanzamt 2893 BW", the tax number
        // "93081/50815" and the document type "KE". Tests override single values before prepare().
        block.setEmpfaengerId("F");
        block.setEmpfaenger("2893");
        block.setOrdNrArt("S");
        block.setStNr("2893008150815");
        block.setZeitraum("2023");
        block.setUnterfallart("50");
        block.setVorgang("01");
        setze("/USt2A/Allg/Unternehmen/E3000901", "Muster Elektro GmbH");
        p2::FormatStateVariables& g = state.global();
        g.setStringVariable("tavo.betriebsmodus", "2");
        g.setStringVariable("tavo.print.tavoPrintVersion", "2, 3, 0, 0");
        g.setIntVariable(p2::getTAVOPRINT2_CONTEXT_PRINT_MODE(), p2::PRINT_MODE_LIVE);
        // Some of these variables are printable texts, others are paths whose field value gets
        // printed: "feldid.stpfl1.nachname" leads to E3000901 and so to "Muster Elektro GmbH". The
        // path for the first name has no value unless a test sets one.
        for (const auto& [n, v] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"1030_lang", "Lang 1030."},
                 {"1030_kurz", "Kurz 1030."},
                 {"1030_unterschriftlinie", "Datum, Unterschrift"},
                 {"1031_lang", "Erster Satz. Zweiter Satz."},
                 {"1031_kurz", "Kurz 1031."},
                 {"feldid.stpfl1.vorname", "/USt2A/Allg/Unternehmen/E3000902"},
                 {"feldid.stpfl1.nachname", "/USt2A/Allg/Unternehmen/E3000901"},
                 {"prefix.steuernummer", "Steuernummer "},
                 {"prefix.ordnungsbegriff", "Ordnungsbegriff "},
                 {"mitwirkung.telefon.feldid", kBeraterTelefon},
                 {"mitwirkung.telefon.prefixWennNumerisch", "Telefon: "},
                 {"ordnungsbegriff.text.stb_erste_seite_druck", "siehe Seite 2 ff."},
                 {"mitwirkung.berater", "Ein Berater hat mitgewirkt."},
                 {"block103031_beschreibung_zusatz", "Kein Berater hat mitgewirkt."}}) {
            klassen.setStringVariable(n, v);
        }
    }

    void setze(const std::string& pfad, const std::string& wert)
    {
        const OXAIdentifier id(pfad, true);
        block.addWert(&id, wert);
    }

    void prepare()
    {
        // The view is built only here, after the test has made its changes to the block and the
        // settings.
        daten = std::make_unique<tavo::oxa2::PrintDaten>(&block, 0, 1, &validator(), &control, "x.pdf", &land);
        state.setService(p2::DataSetServiceTAVODataImpl::getDataSetServiceName(),
                         new p2::DataSetServiceTAVODataImpl(daten.get()));
        // Ties the logger to this scope, so that it collects what the fixation logs; the tests
        // search its lines afterwards.
        ScopedLogging logging(&logger, nullptr);
        tavo::ustq71::UStQ71Vorbereitung fixierung;
        fixierung.prepare(&state, {"export.meta.programmversion"}, klassen, exporte);
    }

    std::string exp(const std::string& name) const
    {
        // "<unset>" keeps a variable that was never exported apart from one exported as an empty
        // string. The tests rely on both.
        std::string w;
        return exporte.getStringVariable(name, w) ? w : "<unset>";
    }
    std::string glob(const std::string& name) const
    {
        std::string w;
        return state.global().getStringVariable(name, w) ? w : "<unset>";
    }
};

// One row of the document type table: after the name come four inputs, then four expected results.
// The rows are filled by position, so a new member has to be added to each of them in the same
// place.
struct TypFall {
    const char* name;
    bool berater;
    bool authentifiziert;
    bool ohneDokumenttyp;
    bool beraterFeld;  // one cooperation field holds a value
    const char* typ;
    const char* ende;  // export.mitwirkung.ende
    const char* zusatz;
    // True where the view must return no Kennzahl for the sales field.
    bool ohneKennzahl;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the name of a failing row
// instead of its raw bytes.
void PrintTo(const TypFall& f, std::ostream* os) { *os << f.name; }

class Dokumenttyp : public ::testing::TestWithParam<TypFall> {};

// An adviser gives "FZD", authenticated or not. Without one, an authenticated dispatch gives
// "FZDoMStB" and any other "KE". ohneDokumenttyp overrides all of this with an empty type.
TEST_P(Dokumenttyp, FollowsAdviserAndDispatch)
{
    const TypFall& f = GetParam();
    Lauf l;
    if (f.berater) {
        l.setze(kBerater, "1");
    }
    if (f.beraterFeld) {
        l.setze(kBeraterName, "Berater");
    }
    l.uebertragung->authentifiziert = f.authentifiziert;
    l.control.settings().ohneDokumenttyp = f.ohneDokumenttyp;
    l.prepare();
    EXPECT_EQ(l.exp("export.dokument.typ"), f.typ);
    EXPECT_EQ(l.exp("export.mitwirkung.ende"), f.ende);
    EXPECT_EQ(l.exp("export.block103031.beschreibung.zusatz"), f.zusatz);
    EXPECT_EQ(l.exp("export.mitwirkung.berater"), f.berater ? "Ein Berater hat mitgewirkt." : "<unset>");
    // Asked of the view after prepare(), since the answer follows the document type: both FZD
    // types lose the Kennzahl, while "KE" and the suppressed type keep it.
    const OXAIdentifier umsatz("/USt2A/Umsaetze/Tabelle/Ums_allg/E3003303", true);
    EXPECT_EQ(l.daten->getKennzahl(&umsatz).empty(), f.ohneKennzahl);
    if (f.beraterFeld) {
        // The adviser's name must land in exactly one of two variables: the one ending in ".ende"
        // for the FZD types, the plain one for "KE" and the suppressed type. Checking that the
        // other is unset catches a value exported twice.
        const bool ende = std::string(f.typ) != "KE" && std::string(f.typ) != "";
        EXPECT_EQ(l.exp("export.mitwirkung.nachname.ende"), ende ? "Berater" : "<unset>");
        EXPECT_EQ(l.exp("export.mitwirkung.nachname"), ende ? "<unset>" : "Berater");
    }
}

// For "FZDoMStB" the type alone does not set export.mitwirkung.ende; it takes a cooperation value,
// as the Empty and WithData rows show. The row names become part of the test names, so they must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fixierung, Dokumenttyp,
    ::testing::Values(TypFall{"KE", false, false, false, true, "KE", "<unset>", "Kein Berater hat mitgewirkt.", false},
                      TypFall{"FZD", true, false, false, false, "FZD", "ja", "", true},
                      TypFall{"FZDwithData", true, true, false, true, "FZD", "ja", "", true},
                      TypFall{"adviserFieldNotOne", false, false, false, false, "KE", "<unset>",
                              "Kein Berater hat mitgewirkt.", false},
                      TypFall{"FZDoMStBEmpty", false, true, false, false, "FZDoMStB", "<unset>",
                              "Kein Berater hat mitgewirkt.", true},
                      TypFall{"FZDoMStBWithData", false, true, false, true, "FZDoMStB", "ja",
                              "Kein Berater hat mitgewirkt.", true},
                      TypFall{"suppressed", true, true, true, true, "", "<unset>", "", false}),
    [](const ::testing::TestParamInfo<TypFall>& i) { return std::string(i.param.name); });

TEST(Fixierung, AdviserDataGoToTheEndVariablesInTheirOrder)
{
    Lauf l;
    // Sets the adviser field so that the office data below move to the variables ending in
    // ".ende". The two values differ, so mixing up their targets would show.
    l.setze(kBerater, "1");
    l.setze("/USt2A/Mitwirk/Kanzlei/E3002506", "M-17");
    l.setze("/USt2A/Mitwirk/Kanzlei/E3002509", "BK");
    l.prepare();
    EXPECT_EQ(l.exp("export.mitwirkung.mandantennummer.ende"), "M-17");
    EXPECT_EQ(l.exp("export.mitwirkung.bearbeiterk.ende"), "BK");
    EXPECT_EQ(l.exp("export.mitwirkung.mandantennummer"), "<unset>");
}

TEST(Fixierung, TaxNumberInDisplayFormOrOrderKeyOrFileReference)
{
    struct Fall {
        const char* art;
        const char* seite1;
        const char* seite1Sb;
        const char* seite2ff;
    };
    // "S" turns 2893008150815 into 93081/50815: the leading 28 and the fifth digit drop out,
    // leaving 93 and 081 before the slash and 50815 after it. "O" keeps the number as it stands
    // but shows it only from page 2 on; page 1 carries the reference text and the sb variant a
    // single blank. "A" prints the file reference as entered, and "X" exports nothing.
    for (const Fall& f : {Fall{"S", "Steuernummer 93081/50815", "Steuernummer 93081/50815", "Steuernummer 93081/50815"},
                          Fall{"O", "Ordnungsbegriff siehe Seite 2 ff.", " ", "Ordnungsbegriff 2893008150815"},
                          Fall{"A", "Aktenzeichen: 28/123/4567", "Aktenzeichen: 28/123/4567",
                               "Aktenzeichen: 28/123/4567"},
                          Fall{"X", "<unset>", "<unset>", "<unset>"}}) {
        Lauf l;
        l.block.setOrdNrArt(f.art);
        l.setze("/Vorsatz/Aktenzeichen", "28/123/4567");
        l.prepare();
        EXPECT_EQ(l.exp("steuernummer_oder_ordnungsbegriff_seite1"), f.seite1) << f.art;
        EXPECT_EQ(l.exp("steuernummer_oder_ordnungsbegriff_seite1_sb"), f.seite1Sb) << f.art;
        EXPECT_EQ(l.exp("steuernummer_oder_ordnungsbegriff_seite2ff"), f.seite2ff) << f.art;
    }
    // A run of an unknown kind without a file reference, to check that the gap is also logged.
    Lauf ohne;
    ohne.block.setOrdNrArt("X");
    ohne.prepare();
    EXPECT_TRUE(hatZeile(ohne.logger, "4 Weder Steuernummer oder Einheitswert-Aktenzeichen noch Ordnungsbegriff"));
}

TEST(Fixierung, OrderKeyWithoutFirstPageTextShowsTheNumber)
{
    Lauf l;
    l.block.setOrdNrArt("O");
    // The reference to page 2 is optional: without its text, page 1 shows the same number as the
    // later pages.
    l.klassen.removeVariable("ordnungsbegriff.text.stb_erste_seite_druck");
    l.prepare();
    EXPECT_EQ(l.exp("steuernummer_oder_ordnungsbegriff_seite1"), "Ordnungsbegriff 2893008150815");
}

TEST(Fixierung, AdviserTelephoneGetsThePrefixOnlyAsAPlainNumber)
{
    struct Fall {
        const char* nummer;
        bool berater;
        const char* variable;
        const char* erwartet;
    };
    // "0761123456" is all digits and gets the prefix; "0761 / 123456" contains blanks and a slash
    // and is printed as entered. An adviser changes only the target variable, not this rule.
    for (const Fall& f : {Fall{"0761123456", false, "export.mitwirkung.aufbereiteteTelefonNr", "Telefon: 0761123456"},
                          Fall{"0761 / 123456", false, "export.mitwirkung.aufbereiteteTelefonNr", "0761 / 123456"},
                          Fall{"0761123456", true, "export.mitwirkung.aufbereiteteTelefonNr.ende",
                               "Telefon: 0761123456"}}) {
        Lauf l;
        l.setze(kBeraterTelefon, f.nummer);
        if (f.berater) {
            l.setze(kBerater, "1");
        }
        l.prepare();
        EXPECT_EQ(l.exp(f.variable), f.erwartet) << f.nummer;
    }
    // A run without any telephone field must leave a note in the log.
    Lauf ohne;
    ohne.prepare();
    EXPECT_TRUE(hatZeile(ohne.logger, "(Telefonnummer im Bereich Mitwirkung) wurden nicht gefunden."));
}

TEST(Fixierung, HeaderDataOfTheDeclaration)
{
    Lauf l;
    l.block.setTeleNummer("K7Q");
    l.block.setCopyright("(c) Muster");
    l.block.setID("04452397687");
    // The prefix goes into the file name unchanged between year and tax number: "2023" + "../" +
    // "2893008150815" + "_" + "04452397687" + "_Preview.pdf".
    l.uebertragung->dateinamenPraefix = "../";
    // Affects the file name only. The print mode checked below comes from the global variable set
    // in Lauf and stays "LIVE".
    l.control.settings().vorschau = true;
    l.prepare();
    EXPECT_EQ(l.exp("export.meta.veranlagungszeitraum"), "2023");
    // The short form is the last two characters of the period.
    EXPECT_EQ(l.exp("export.meta.veranlagungszeitraum.kurzform"), "23");
    EXPECT_EQ(l.exp("export.meta.finanzamtname"), "Finanzamt 2893 BW");
    EXPECT_EQ(l.exp("export.meta.telenummer"), "K7Q");
    EXPECT_EQ(l.exp("export.meta.vorgang"), "01");
    EXPECT_EQ(l.exp("export.meta.unterfallart"), "50");
    EXPECT_EQ(l.exp("export.meta.copyright"), "(c) Muster");
    EXPECT_EQ(l.exp("export.steuernamen"), "Muster Elektro GmbH");
    // Kept as the host expects it; the engine never writes to it.
    EXPECT_EQ(l.exp("tavoprint.output.filename"), "2023../2893008150815_04452397687_Preview.pdf");
    EXPECT_EQ(l.exp("export.druckmodus"), "LIVE");
    EXPECT_EQ(l.exp("export.druckmodus.hinweis"), " ");
    // Written to the global variables, not to exporte, hence glob(). The "2" set in Lauf stands
    // for "client".
    EXPECT_EQ(l.glob("export.tavoprint.betriebsmodus"), "client");
    EXPECT_EQ(l.glob("export.steuerfall.istSigniert"), "nein");
    // Without an authenticated dispatch the short text of 1030 is used.
    EXPECT_EQ(l.exp("export.block103031.beschreibung"), "Kurz 1030.");
    EXPECT_EQ(l.exp("export.block1030.unterschriftlinie"), "Datum, Unterschrift");
    const std::string version = l.exp("export.meta.programmversion");
    // "2, 3, 0, 0" from Lauf becomes "2.3.0". Only the start and the end are compared; the part
    // between them is left open.
    EXPECT_THAT(version, ::testing::StartsWith("gedruckt mit TAVO-Print 2.3.0/"));
    EXPECT_THAT(version, ::testing::EndsWith(" 41.2.4"));
}

TEST(Fixierung, ReceiverThatIsNoTaxOfficePrintsTheNumber)
{
    Lauf l;
    // Only the kind of receiver differs from the default run, yet no office name is found. The
    // bare number takes its place and the log says so.
    l.block.setEmpfaengerId("L");
    l.prepare();
    EXPECT_EQ(l.exp("export.meta.finanzamtname"), "2893");
    EXPECT_TRUE(hatZeile(l.logger, "4 Kann Namen fuer Finanzamt mit Nr=2893 nicht ermitteln - vermerke Nummer"));
}

TEST(Fixierung, TransmissionTimeOnlyWhenItIsAMoment)
{
    Lauf l;
    // Read as year, month, day, hour, minute and second: 2024 02 01 09 30 05. The issue date
    // follows this date too.
    l.uebertragung->uebertragungszeitpunkt = "20240201093005";
    l.prepare();
    EXPECT_EQ(l.exp("export.meta.datenuebermittlung.datum"), "01.02.2024");
    EXPECT_EQ(l.exp("export.meta.datenuebermittlung.zeit"), "09:30:05");
    EXPECT_EQ(l.exp("export.meta.ausfertigungsdatum"), "01.02.2024");

    // In turn: too short, month 13, 30 February, a letter in the seconds, a minus sign that makes
    // up the right length, and hour 24 with minute 60. Each must leave both variables unset rather
    // than half filled.
    for (const char* kaputt : {"2024", "20241301093005", "20240230093005", "2024020109300x", "-2024020109300",
                               "20240201246000"}) {
        Lauf k;
        k.uebertragung->uebertragungszeitpunkt = kaputt;
        k.prepare();
        EXPECT_EQ(k.exp("export.meta.datenuebermittlung.datum"), "<unset>") << kaputt;
        EXPECT_EQ(k.exp("export.meta.datenuebermittlung.zeit"), "<unset>") << kaputt;
        EXPECT_TRUE(hatZeile(k.logger, "3 Uebermittlungszeitpunkt ist kein Zeitpunkt")) << kaputt;
        // The issue date falls back to the computer's date.
        EXPECT_EQ(k.exp("export.meta.ausfertigungsdatum"), tavo::util::TavoDate().format("%d.%m.%Y"));
    }
}

TEST(Fixierung, TestMarkerAndSignature)
{
    // A case is a test case as soon as the marker holds something other than zeros: "000000000"
    // gives "nein", "700000004" gives "ja", and so does "1". The marker itself is exported
    // unchanged, even when empty.
    for (const auto& [marker, testfall] : std::initializer_list<std::pair<const char*, const char*>>{
             {"", "nein"}, {"0", "nein"}, {"000000000", "nein"}, {"1", "ja"}, {"700000004", "ja"}}) {
        Lauf l;
        l.uebertragung->testmerker = marker;
        l.uebertragung->authentifiziert = true;
        l.prepare();
        EXPECT_EQ(l.exp("export.steuerfall.istTestfall"), testfall) << marker;
        EXPECT_EQ(l.exp("datensatz.testmerker"), marker);
        EXPECT_EQ(l.glob("export.steuerfall.istSigniert"), "ja");
    }
    // A signature state already in the global variables wins: "nein" stays although the dispatch
    // is authenticated.
    Lauf frueher;
    frueher.state.global().setStringVariable("export.steuerfall.istSigniert", "nein");
    frueher.uebertragung->authentifiziert = true;
    frueher.prepare();
    EXPECT_EQ(frueher.glob("export.steuerfall.istSigniert"), "nein");
}

TEST(Fixierung, OperatingModeFromTheEngine)
{
    // The null entry stands for a missing variable, which counts as "client" but is logged. A
    // value that is present but unknown, numeric or not, gives "unbekannt" instead.
    for (const auto& [modus, erwartet] : std::initializer_list<std::pair<const char*, const char*>>{
             {"1", "server"}, {"2", "client"}, {"7", "unbekannt"}, {"abc", "unbekannt"}, {nullptr, "client"}}) {
        Lauf l;
        if (modus == nullptr) {
            l.state.global().removeVariable("tavo.betriebsmodus");
        } else {
            l.state.global().setStringVariable("tavo.betriebsmodus", modus);
        }
        l.prepare();
        EXPECT_EQ(l.glob("export.tavoprint.betriebsmodus"), erwartet);
        if (modus == nullptr) {
            EXPECT_TRUE(hatZeile(l.logger, "3 Betriebsmodus per Variable tavo.betriebsmodus NICHT angegeben"));
        }
    }
}

TEST(Fixierung, PrintModeTexts)
{
    struct Fall {
        int modus;
        const char* name;
        const char* hinweis;
    };
    // Mode 0 is a known mode named "UNKNOWN", whereas numbers outside 0 to 3, negative ones
    // included, are "UNGUELTIG". The hint for "LIVE" is a single blank, not an empty string.
    for (const Fall& f : {Fall{0, "UNKNOWN", "Unbekannter Druckmodus"}, Fall{1, "PREVIEW", "*** Vorschau ***"},
                          Fall{2, "LIVE", " "}, Fall{3, "DEBUG", "*** Debugversion ***"},
                          Fall{9, "UNGUELTIG", "Ungueltiger Druckmodus"}, Fall{-1, "UNGUELTIG", "Ungueltiger Druckmodus"}}) {
        BaseFixation2 b;
        p2::SimplyTypedMap e;
        b.exportDruckmodus(f.modus, e);
        std::string name;
        std::string hinweis;
        e.getStringVariable("export.druckmodus", name);
        e.getStringVariable("export.druckmodus.hinweis", hinweis);
        EXPECT_EQ(name, f.name) << f.modus;
        EXPECT_EQ(hinweis, f.hinweis) << f.modus;
    }
}

TEST(Fixierung, VersionTexts)
{
    BaseFixation2 b;
    // The parts are joined with dots and the fourth is dropped, while a zero in third place stays:
    // "2, 3, 0, 0" gives "2.3.0". Blanks around a part go too.
    EXPECT_EQ(b.formatVersion("41, 2, 4, 0"), "41.2.4");
    EXPECT_EQ(b.formatVersion("2, 3, 0, 0"), "2.3.0");
    EXPECT_EQ(b.formatVersion(" 7 "), "7");
    EXPECT_EQ(b.formatVersion(""), "");
    EXPECT_EQ(b.stripCheckPrefix("checkUSt"), "USt");
    // The prefix is taken off only at the start, so a "check" at the end stays.
    EXPECT_EQ(b.stripCheckPrefix("Ucheck"), "Ucheck");
    p2::FormatState state;
    state.global().setStringVariable("tavo.print.tavoPrintVersion", "2, 3, 0, 0");
    state.global().setStringVariable("tavo.print.PluginName", "checkUStQ71");
    state.global().setStringVariable("tavo.print.PluginVersion", "41, 2, 4, 0");
    p2::SimplyTypedMap k;
    p2::SimplyTypedMap e;
    // With a null first argument the plug-in's name and version come from the global variables set
    // above; "checkUStQ71" loses its prefix on the way.
    b.exportPrintVersion(nullptr, state.global(), k, e);
    std::string v;
    e.getStringVariable("export.meta.programmversion", v);
    EXPECT_EQ(v, "gedruckt mit TAVO-Print 2.3.0/UStQ71 41.2.4");
}

TEST(Fixierung, AuthenticatedAdviserPrintListsTheDeclarationBySentence)
{
    struct Fall {
        const char* text;
        std::vector<std::string> teile;
    };
    // The long text is cut after each sentence and the parts are numbered from 1. A blank after
    // the last full stop opens one more part, which is empty: two sentences then give three
    // variables.
    for (const Fall& f : {Fall{"Erster Satz. Zweiter Satz.", {"Erster Satz.", "Zweiter Satz."}},
                          Fall{"Erster Satz. Zweiter Satz. ", {"Erster Satz.", "Zweiter Satz.", ""}}}) {
        BaseFixation2 b;
        p2::SimplyTypedMap k;
        k.setStringVariable("lang", f.text);
        p2::SimplyTypedMap e;
        // The document type is read from the export map, so it has to be there before the call.
        e.setStringVariable("export.dokument.typ", "KEeU");
        b.exportBlock103031(true, true, "lang", "kurz", "1030l", "1030k", "linie", k, e);
        std::string haupt;
        e.getStringVariable("export.block103031.beschreibung", haupt);
        EXPECT_EQ(haupt, "-");
        for (std::size_t i = 0; i < f.teile.size(); ++i) {
            // Starts as "<unset>" so that a part never exported does not pass for the empty third
            // one.
            std::string teil = "<unset>";
            e.getStringVariable("export.block103031.beschreibung." + std::to_string(i + 1), teil);
            EXPECT_EQ(teil, f.teile[i]) << f.text << " part " << i + 1;
        }
        // The list must end right after the last expected part.
        EXPECT_FALSE(e.hasVariable("export.block103031.beschreibung." + std::to_string(f.teile.size() + 1)));
    }
}

TEST(Fixierung, SecondPersonIsJoinedWithOneUnd)
{
    Lauf l;
    // Lauf defines no paths for a second person, so other runs print one name. Here each person
    // appears as last name and first name, "Muster Elektro GmbH Erika" and "Muster Max", with
    // "und" between them.
    l.klassen.setStringVariable("feldid.stpfl2.nachname", "/USt2A/Allg/Unternehmen/E3000903");
    l.klassen.setStringVariable("feldid.stpfl2.vorname", "/USt2A/Allg/Unternehmen/E3000904");
    l.setze("/USt2A/Allg/Unternehmen/E3000902", "Erika");
    l.setze("/USt2A/Allg/Unternehmen/E3000903", "Muster");
    l.setze("/USt2A/Allg/Unternehmen/E3000904", "Max");
    l.prepare();
    EXPECT_EQ(l.exp("export.steuernamen"), "Muster Elektro GmbH Erika und Muster Max");
}

TEST(Fixierung, MissingServiceOrViewStopsTheBaseFixation)
{
    BaseFixation2 b;
    p2::FormatState ohneService;
    p2::SimplyTypedMap k;
    p2::SimplyTypedMap e;
    // First case: the state has no data service at all. Below, the service is there but holds no
    // view; both must end in a PrintException.
    EXPECT_THROW(b.prepare(&ohneService, {}, k, e), p2::PrintException);
    p2::FormatState ohneSicht;
    ohneSicht.setService(p2::DataSetServiceTAVODataImpl::getDataSetServiceName(),
                         new p2::DataSetServiceTAVODataImpl(nullptr));
    // Written as try and catch because the message and the source file of the exception are
    // checked, which EXPECT_THROW cannot do. ADD_FAILURE() reports the case where nothing was
    // thrown.
    try {
        b.prepare(&ohneSicht, {}, k, e);
        ADD_FAILURE() << "no throw";
    } catch (const p2::PrintException& ex) {
        EXPECT_THAT(ex.getMessage(), ::testing::StartsWith("Keine Steuerfalldaten vorhanden."));
        EXPECT_EQ(ex.getSourceFile(), "print\\fixations\\BaseFixation2");
    }
    // The declaration fixation itself never throws for a missing service.
    tavo::ustq71::UStQ71Vorbereitung u;
    EXPECT_NO_THROW(u.prepare(&ohneService, {}, k, e));
    // The same map went through both failed calls above, so its being empty also shows that they
    // exported nothing before they threw.
    EXPECT_TRUE(e.entries().empty());
}

TEST(Fixierung, ZeitraumTexts)
{
    struct Fall {
        const char* code;
        const char* text;
    };
    // An empty code and "19" mean the whole year, "3" and "12" are months, and "43" is the third
    // quarter. The unknown "45" still returns true and leaves the blank and the year without a
    // name before them.
    for (const Fall& f : {Fall{"", "Kalenderjahr 2023"}, Fall{"19", "Kalenderjahr 2023"}, Fall{"3", "März 2023"},
                          Fall{"12", "Dezember 2023"}, Fall{"43", "3. Kalendervierteljahr 2023"}, Fall{"45", " 2023"}}) {
        BaseFixation2 b;
        p2::SimplyTypedMap e;
        EXPECT_TRUE(b.exportZeitraum(e, "z", "2023", f.code));
        std::string t;
        e.getStringVariable("z", t);
        EXPECT_EQ(t, f.text) << f.code;
    }
}

}  // namespace

namespace {

// Values of the payload and the transmission data at their extremes.
TEST(Fixierung, HostileValuesArePrintedAsTheyStandOrLeftOut)
{
    // Ten mebibytes of the digit 7. As a telephone number it is plain digits and gets the prefix;
    // as a test marker it is not all zeros and gives "ja".
    const std::string gross(10 * 1024 * 1024, '7');
    Lauf l;
    l.block.setZeitraum("2€23");
    // The explicit length carries the NUL into the string; without it the constructor would stop
    // after "28". The escape ends before the 9, which is no octal digit, so the five characters
    // are 2, 8, NUL, 9 and 3.
    l.block.setStNr(std::string("28\0930", 5));
    // Thirteen digits and a NUL make up the expected fourteen characters, so a check of the length
    // alone would let this through.
    l.uebertragung->uebertragungszeitpunkt = std::string("2024020109300\0", 14);
    l.uebertragung->testmerker = gross;
    l.setze(kBeraterTelefon, gross);
    // The byte order mark and the four-byte character must reach the output unchanged.
    l.setze("/USt2A/Allg/Unternehmen/E3000901", "\xEF\xBB\xBF" "Muster 𝄞 GmbH");
    l.prepare();
    EXPECT_EQ(l.exp("export.meta.veranlagungszeitraum.kurzform"), "23");
    EXPECT_EQ(l.exp("export.meta.datenuebermittlung.datum"), "<unset>");
    EXPECT_EQ(l.exp("export.steuerfall.istTestfall"), "ja");
    EXPECT_EQ(l.exp("export.mitwirkung.aufbereiteteTelefonNr"), "Telefon: " + gross);
    EXPECT_EQ(l.exp("export.steuernamen"), "\xEF\xBB\xBF" "Muster 𝄞 GmbH");
    // The tax number cannot be converted: only the prefix is left.
    EXPECT_EQ(l.exp("steuernummer_oder_ordnungsbegriff_seite1"), "Steuernummer ");
    // Each log line has to be free of NUL and shorter than 1000 characters, although the values
    // above reach ten mebibytes.
    for (const std::string& zeile : l.logger.lines()) {
        EXPECT_EQ(zeile.find('\0'), std::string::npos);
        EXPECT_LT(zeile.size(), 1000U) << "a value is logged whole";
    }

    Lauf kurz;
    // A period of one character has no last two. The short form is then exported as an empty
    // string, not left unset.
    kurz.block.setZeitraum("2");
    kurz.prepare();
    EXPECT_EQ(kurz.exp("export.meta.veranlagungszeitraum.kurzform"), "");
}

}  // namespace

namespace {

// A run with a full sender address for the methods that export sender blocks. It builds the view
// and the service itself and does not run the fixation, so exporte holds only what those methods
// write.
struct Absender : Lauf {
    Absender()
    {
        setze("/USt2A/Allg/Unternehmen/Adr/E3001101", "Lindenstraße");
        setze("/USt2A/Allg/Unternehmen/Adr/E3001203", "12");
        setze("/USt2A/Allg/Unternehmen/Adr/E3001206", "79098");
        setze("/USt2A/Allg/Unternehmen/Adr/E3001207", "Freiburg");
        setze("/USt2A/Allg/Unternehmen/Kontakt/E3001202", "0761 1");
        klassen.setStringVariable("absender.prefix.telefonnr", "Tel. ");
        // Follows the setze() calls, so the view is created over a block that already holds the
        // address.
        daten = std::make_unique<tavo::oxa2::PrintDaten>(&block, 0, 1, &validator(), &control, "x.pdf", &land);
        state.setService(p2::DataSetServiceTAVODataImpl::getDataSetServiceName(),
                         new p2::DataSetServiceTAVODataImpl(daten.get()));
    }
};

TEST(Fixierung, SenderBlockLeavesOutFieldsWithoutValue)
{
    Absender a;
    BaseFixation2::AbsenderFelder r;
    // Entry 0 is the common start of the paths and the other entries are relative to it: with
    // entry 8 it makes "/USt2A/Allg/Unternehmen/Kontakt/E3001202".
    r[0] = "/USt2A/Allg/Unternehmen/";
    r[2] = "E3000901";
    r[8] = "Kontakt/E3001202";
    r[10] = "Adr/E3001101";
    r[11] = "Adr/E3001203";
    r[12] = "Adr/E3001204";  // no value: neither it nor its blank
    r[14] = "Adr/E3001206";
    r[15] = "Adr/E3001207";
    BaseFixation2 b;
    EXPECT_TRUE(b.exportAbsender(&a.state, a.klassen, a.exporte, 1, "Absender", 2, r));
    EXPECT_EQ(a.exp("export.absender.1.ueberschrift"), "Absender");
    EXPECT_EQ(a.exp("export.absender.1.name"), "Muster Elektro GmbH");
    EXPECT_EQ(a.exp("export.absender.1.strasseMitHausNr"), "Lindenstraße 12");
    EXPECT_EQ(a.exp("export.absender.1.plzort"), "79098 Freiburg");
    EXPECT_EQ(a.exp("export.absender.1.telefonnr"), "Tel. 0761 1");
    // Entries left out of the list produce no variable at all.
    EXPECT_EQ(a.exp("export.absender.1.email"), "<unset>");
    EXPECT_FALSE(b.exportAbsender(&a.state, a.klassen, a.exporte, 2, "Absender", 7, r)) << "unknown kind";

    // This method takes full paths in each entry, with no common start, and numbers its fields
    // differently from the list above.
    BaseFixation2::AbsenderNameFelder k;
    k[0] = "/USt2A/Allg/Unternehmen/E3000901";
    k[1] = "/USt2A/Allg/Unternehmen/E3000902";  // no value
    k[3] = "/USt2A/Allg/Unternehmen/Adr/E3001101";
    k[4] = "/USt2A/Allg/Unternehmen/Adr/E3001203";
    k[6] = "/USt2A/Allg/Unternehmen/Adr/E3001206";
    k[7] = "/USt2A/Allg/Unternehmen/Adr/E3001207";
    k[14] = "/USt2A/Allg/Unternehmen/Kontakt/E3001202";
    EXPECT_TRUE(b.exportAbsenderName(&a.state, a.klassen, a.exporte, 3, "Unternehmen", k));
    EXPECT_EQ(a.exp("export.absender.3.name"), "Muster Elektro GmbH");
    EXPECT_EQ(a.exp("export.absender.3.strasseMitHausNr"), "Lindenstraße 12");
    EXPECT_EQ(a.exp("export.absender.3.plzort"), "79098 Freiburg");
    EXPECT_EQ(a.exp("export.absender.3.telefonnr"), "Tel. 0761 1");

    BaseFixation2::AbsenderNameFelder ohneName;
    // The only path given has no value, so there is no name to print. The method returns false and
    // must not leave a lone heading behind.
    ohneName[0] = "/USt2A/Allg/Unternehmen/E3000902";
    EXPECT_FALSE(b.exportAbsenderName(&a.state, a.klassen, a.exporte, 4, "Unternehmen", ohneName));
    EXPECT_FALSE(a.exporte.hasVariable("export.absender.4.ueberschrift"));
}

}  // namespace
