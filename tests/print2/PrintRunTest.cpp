/*
 * Prints small deliveries through PrintUtils and checks the answer code, the log lines and the
 * calls that reach a recording print service. A print test builds its data with lieferung, hands
 * it to a Druck, which compresses a template and calls printData, and then reads service.aufrufe()
 * and the logger. Settings and the file system are installed globally through tavo::host, so the
 * tests that install them withdraw them again at the end. The two HostDruck tests print nothing:
 * they read a transfer header and a few paths directly.
 */
#include "comp/tavooxa2/PrintUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>

#include "comp/tavooxa2/OXAErklDaten.h"
#include "comp/tavooxa2/OXANutzdatenListe.h"
#include "host/ControlData.h"
#include "host/HostFileSystem.h"
#include "host/HostLogger.h"
#include "host/HostSettings.h"
#include "host/PrintControl.h"
#include "host/ProcessingData.h"
#include "host/RecordingPrintService.h"
#include "platform/print2/ObjectFactory.h"
#include "print2/EngineTestSupport.h"
#include "print2/TestClasses.h"
#include "ustq71/UStQ71PrintKlassen.h"

using tavo::host::ControlData;
using tavo::host::ControlSettings;
using tavo::host::HostLogger;
using tavo::host::HostSettings;
using tavo::host::ProcessingData;
using tavo::host::RecordingPrintService;
using tavo::host::ScopedLogging;
using tavo::oxa2::EingebetteteDruckvorlage;
using tavo::oxa2::PrintUtils;
using testprint::hatZeile;

namespace {

// A delivery of blocks with the given tickets, as readData leaves it.
std::unique_ptr<ProcessingData> lieferung(const std::vector<std::string>& tickets, ControlSettings settings = {})
{
    auto daten = std::make_unique<ProcessingData>("<Korvel/>", std::make_unique<ControlData>(settings));
    // An empty ticket list gives data on which setNutzdaten was never called, not data with an
    // empty list. The test for missing Nutzdaten depends on this difference.
    if (tickets.empty()) {
        return daten;
    }
    auto liste = std::make_unique<tavo::oxa2::OXANutzdatenListe>();
    for (const auto& t : tickets) {
        auto block = std::make_unique<tavo::oxa2::OXAErklDaten>();
        block->setNutzdatenTicket(t);
        liste->add(std::move(block));
    }
    // The unique_ptr lets go of the list here, so nothing in this function frees it any more.
    daten->setNutzdaten(liste.release());
    return daten;
}

ControlSettings mitPdf(const std::string& pfad)
{
    ControlSettings s;
    s.pdfAusdruck = true;
    s.pdfPfad = pfad;
    return s;
}

// A text compressed with zlib, together with its size before compression. A zlib stream does not
// carry the inflated size, so it has to travel beside the bytes.
struct Gepackt {
    std::string bytes;
    int groesse = 0;
    explicit Gepackt(const std::string& text) : groesse(static_cast<int>(text.size()))
    {
        // compressBound gives the worst case for the buffer. compress then overwrites laenge with
        // the length really used, and the second resize cuts off the unused rest.
        uLongf laenge = compressBound(text.size());
        bytes.resize(laenge);
        compress(reinterpret_cast<Bytef*>(bytes.data()), &laenge, reinterpret_cast<const Bytef*>(text.data()),
                 text.size());
        bytes.resize(laenge);
    }
    // Built from a raw pointer into bytes, so the result is to be used only while this object
    // lives and bytes is not resized.
    EingebetteteDruckvorlage vorlage() const
    {
        return {reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), groesse};
    }
};

// The template attribute tells the sources apart: "eingebettet" here, "datei" and "text" in the
// test that chooses between them.
const std::string kEingebettet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><tavoprint template=\"eingebettet\"/>";

// The order of the members matters: logging receives the address of logger, so logger has to be
// built first. Members are destroyed in reverse, so logging also ends before its logger does.
struct Druck {
    HostLogger logger;
    ScopedLogging logging{&logger, nullptr};
    RecordingPrintService service;
    Gepackt gepackt{kEingebettet};

    // Calls vorlage() anew for each print, so a test may change gepackt.bytes beforehand and the
    // change reaches printData. The code of printData is passed on as it is, with 0 for success.
    int drucke(ProcessingData& daten, const std::vector<tavo::oxa2::PrintKlasse>& klassen = {})
    {
        return PrintUtils::printData(nullptr, &daten, nullptr, &service, {{"allowPrinting", "true"}}, nullptr,
                                     gepackt.vorlage(), klassen);
    }
};

}  // namespace

// Forward slashes in the path come out as backslashes. With several blocks the ticket replaces %t,
// or, where the path has no %t, goes in front of the extension: "erkl.pdf" with "T" gives
// "erkl_T.pdf". With a single block %t stays as it stands. Without a PDF the path plays no part:
// the name is the ticket "T9", or "Uebertragungsprotokoll" for the case with an empty ticket.
TEST(PrintUtils, BuildsPdfFileNamesFromPathTicketAndSwitches)
{
    const struct {
        const char* pfad;
        const char* ticket;
        bool ohnePdf;
        bool mehrere;
        const char* erwartet;
    } faelle[] = {
        {"C:/out/%t.pdf", "A", false, false, "C:\\out\\%t.pdf"},
        {"C:/out/%t.pdf", "A", false, true, "C:\\out\\A.pdf"},
        {"C:/out/%t.pdf", "B", false, true, "C:\\out\\B.pdf"},
        {"C:\\out\\erkl.pdf", "T1", false, true, "C:\\out\\erkl_T1.pdf"},
        {"C:\\out\\erkl.pdf", "T2", false, true, "C:\\out\\erkl_T2.pdf"},
        {"erkl.pdf", "T", false, true, "erkl_T.pdf"},
        {"C:\\out\\erkl.pdf", "", true, false, "Uebertragungsprotokoll"},
        {"C:\\out\\erkl.pdf", "T9", true, true, "T9"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(f.erwartet, PrintUtils::getPdfFileName(nullptr, f.pfad, f.ticket, f.ohnePdf, f.mehrere))
            << f.pfad << " / " << f.ticket;
    }
}

TEST(PrintUtils, RefusesTicketsThatWouldLeaveTheFileNameForSeveralBlocks)
{
    // The bad ticket stands second, behind "gut". As not even the first block reaches the service,
    // the tickets must be checked before printing starts, not block by block.
    for (const char* ticket : {"a/b", "..", ".", "a\\b", "x:y", "a*", "zeile\nneu"}) {
        SCOPED_TRACE(ticket);
        Druck d;
        auto daten = lieferung({"gut", ticket}, mitPdf("out/erkl.pdf"));
        EXPECT_EQ(610301107, d.drucke(*daten));
        EXPECT_TRUE(d.service.aufrufe().empty()) << "nothing is printed";
        EXPECT_TRUE(hatZeile(d.logger, "4 Das NutzdatenTicket"));
    }
    // A single block keeps its name; the ticket is not part of it.
    Druck d;
    auto daten = lieferung({"a/b"}, mitPdf("out/erkl.pdf"));
    EXPECT_EQ(0, d.drucke(*daten));
    ASSERT_EQ(1u, d.service.aufrufe().size());
    EXPECT_EQ("out\\erkl.pdf", d.service.aufrufe()[0].pdfFileName);
}

// A setting that holds XML is used as the template itself, leading blanks included; one that names
// a readable file is replaced by the file's content; anything else that is not empty is handed on
// unchanged, as "kein/pfad" shows. An empty or absent setting leads to the embedded template.
TEST(PrintUtils, ChoosesTheExternalTextTheExternalFileOrTheEmbeddedTemplate)
{
    testprint::TempDatei datei("extern.xml");
    { std::ofstream(datei.pfad()) << "<?xml version=\"1.0\"?><tavoprint template=\"datei\"/>"; }
    // The temporary stream above is destroyed at the end of its statement, so the file is flushed
    // and closed before a print reads it.
    tavo::host::installFileSystem();
    const struct {
        const char* name;
        std::string einstellung;
        bool gesetzt;
        std::string erwartet;
    } faelle[] = {
        {"XML-Text", "  <?xml version=\"1.0\"?><tavoprint template=\"text\"/>", true,
         "  <?xml version=\"1.0\"?><tavoprint template=\"text\"/>"},
        {"Datei", datei.pfad(), true, "<?xml version=\"1.0\"?><tavoprint template=\"datei\"/>"},
        {"weder XML noch Datei", "kein/pfad", true, "kein/pfad"},
        {"leer", "", true, kEingebettet},
        {"nichts", "", false, kEingebettet},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        HostSettings settings;
        // Leaving the key out is a different case from setting it to an empty string, and the log
        // check below tells the two apart.
        if (f.gesetzt) {
            settings.set(tavo::oxa2::kEinstellungDruckvorlage, f.einstellung);
        }
        tavo::host::installSettings(&settings);
        Druck d;
        auto daten = lieferung({"T"});
        EXPECT_EQ(0, d.drucke(*daten));
        ASSERT_EQ(1u, d.service.aufrufe().size());
        EXPECT_EQ(f.erwartet, d.service.aufrufe()[0].druckvorlage);
        EXPECT_EQ(f.erwartet.size(), d.service.aufrufe()[0].druckvorlage.size()) << "no trailing NUL bytes";
        // "leer" and "nichts" both end at the embedded template, but only the absent setting
        // leaves this line in the log.
        EXPECT_EQ(!f.gesetzt, hatZeile(d.logger, "4 Die in den Einstellungen uebergebene Druckvorlage konnte nicht"));
        EXPECT_EQ(f.erwartet != kEingebettet, hatZeile(d.logger, "2 tavo::oxa2::PrintUtils::getPageDescription  Externe Druckvorlage verwendet"));
        // The installed pointer refers to the settings object of this pass, so it is withdrawn
        // before that object goes out of scope.
        tavo::host::withdrawSettings();
    }
    tavo::host::withdrawFileSystem();
}

TEST(PrintUtils, AFailedInflationNeverReachesTheEngine)
{
    Druck d;
    // The zlib header takes bytes 0 and 1, so byte 3 lies in the compressed data. XOR with a mask
    // other than zero is certain to change it.
    d.gepackt.bytes[3] ^= 0x55;
    auto daten = lieferung({"T"});
    EXPECT_EQ(610001001, d.drucke(*daten));
    EXPECT_TRUE(d.service.aufrufe().empty());
    EXPECT_TRUE(hatZeile(d.logger, "4 Die eingebettete Druckvorlage kann nicht entpackt werden"));
}

TEST(PrintUtils, StopsAtTheFirstFailingBlockAndPassesItsCodeOn)
{
    Druck d;
    // The answers are used in the order of the calls: T1 gets 0, T2 gets 610501004, and the last 0
    // is never fetched because the run stops.
    d.service.setAntworten({0, 610501004, 0});
    auto daten = lieferung({"T1", "T2", "T3"}, mitPdf("out/erkl.pdf"));
    EXPECT_EQ(610501004, d.drucke(*daten));
    ASSERT_EQ(2u, d.service.aufrufe().size()) << "the third block is not printed";
    const auto& zweiter = d.service.aufrufe()[1];
    // blockIndex counts from 0 while blockAnzahl is the total, so 1 of 3 is the second block.
    EXPECT_EQ(1, zweiter.blockIndex);
    EXPECT_EQ(3, zweiter.blockAnzahl);
    EXPECT_EQ("T2", zweiter.ticket);
    EXPECT_EQ("out\\erkl_T2.pdf", zweiter.pdfFileName);
    EXPECT_TRUE(zweiter.mehrereNutzdatenbloecke);
    EXPECT_EQ(kEingebettet, zweiter.druckvorlage);
    EXPECT_TRUE(hatZeile(d.logger, "4 Aufruf der PDF-Erstellung ist gescheitert, Fehlercode = 610501004"));
    EXPECT_TRUE(hatZeile(d.logger, "2 Beende PDF-Erstellung: Fehler sind aufgetreten"));
}

TEST(PrintUtils, AnExceptionInsideABlockIsCaughtAndAnswered610001001)
{
    Druck d;
    // Index 0 makes the first call throw. That call is still recorded, and a count of 1 shows that
    // T2 is not tried afterwards.
    d.service.wirfBeiAufruf(0, "Seite kaputt");
    auto daten = lieferung({"T1", "T2"});
    EXPECT_EQ(610001001, d.drucke(*daten));
    EXPECT_EQ(1u, d.service.aufrufe().size());
    EXPECT_TRUE(hatZeile(d.logger, "4 Es wurde eine Ausnahme beim Druck erzeugt und gefangen: Seite kaputt"));
}

TEST(PrintUtils, PrintingWithoutTheListOfReadDataAnswers610001001)
{
    Druck d;
    auto daten = lieferung({});
    EXPECT_EQ(610001001, d.drucke(*daten));
    EXPECT_TRUE(hatZeile(d.logger, "4 Keine Nutzdaten vorhanden"));
    auto leer = lieferung({"x"});
    // The second way to have no list: it was set once and then taken away, in contrast to data
    // that never had one.
    leer->setNutzdaten(nullptr);
    EXPECT_EQ(610001001, d.drucke(*leer));
}

TEST(PrintUtils, RegistersThePrintClassesInTableOrder)
{
    const auto& klassen = tavo::ustq71::getPrintKlassen();
    ASSERT_EQ(20u, klassen.size());
    EXPECT_STREQ("PropertyPublisherAttendant", klassen.front().name);
    EXPECT_STREQ("UStQ71Vorbereitung", klassen[3].name);
    EXPECT_STREQ("BlockVariableAttendant", klassen[17].name);
    EXPECT_STREQ("Bedingung_hatKennzahl", klassen.back().name);
    std::vector<std::string> vorhanden;
    for (const auto& k : klassen) {
        // Table rows without a make function are not registered. Comparing vectors rather than
        // sets also pins the order in which the factory holds the names.
        if (k.make != nullptr) vorhanden.push_back(k.name);
    }
    tavo::print2::ObjectFactory factory;
    PrintUtils::registerPrintClasses(factory, klassen);
    EXPECT_EQ(vorhanden, factory.getNames());
    for (const auto& name : vorhanden) {
        EXPECT_TRUE(factory.create(name)) << name;
    }
    EXPECT_FALSE(factory.create("MainIteratorAttendant")) << "a component name, not a class";

    // Every class of a table is handed over by name.
    const std::vector<tavo::oxa2::PrintKlasse> test = {
        {"ProtokollBedingung",
         [] { return static_cast<tavo::print2::ObjectAllocatorBase*>(new tavo::print2::ObjectAllocator<testprint::ProtokollBedingung>()); }},
        {"NochNicht", nullptr}};
    Druck d;
    auto daten = lieferung({"T"});
    EXPECT_EQ(0, d.drucke(*daten, test));
    EXPECT_EQ((std::vector<std::string>{"ProtokollBedingung"}), d.service.aufrufe()[0].klassen);
}

TEST(PrintUtils, ConvertsTicketsOnlyWhenTheyAreNotAscii)
{
    HostLogger logger;
    ScopedLogging logging(&logger, nullptr);
    EXPECT_TRUE(PrintUtils::isAscii(""));
    EXPECT_TRUE(PrintUtils::isAscii("T-1_a"));
    EXPECT_FALSE(PrintUtils::isAscii("Gr\xC3\xBC\xC3\x9F"));
    // The text comes back byte for byte despite the function's name, and the empty log shows that
    // this counts as no error.
    EXPECT_EQ("Gr\xC3\xBC\xC3\x9F", PrintUtils::convertUtf8ToAnsi("Gr\xC3\xBC\xC3\x9F")) << "file names are UTF-8";
    EXPECT_TRUE(logger.lines().empty());
    EXPECT_EQ("2023_q71.xml*10.0", PrintUtils::makeDruckvorlageInformation("2023_q71.xml", "10.0"));
}

TEST(HostDruck, TakesTheTransmissionDataFromTheTransferHeader)
{
    // Hides the helper function of the same name inside this test.
    const std::string lieferung =
        "<Korvel><TransferHeader version=\"11\"><Vorgang>send-Auth</Vorgang><Testmerker>700000004</Testmerker>"
        "<HerstellerID>74931</HerstellerID><EingangsDatum>20240115103000</EingangsDatum>"
        "<DatenLieferant>A &amp; B</DatenLieferant></TransferHeader><DatenTeil/></Korvel>";
    const auto daten = tavo::host::leseUebertragungsdaten(lieferung);
    ASSERT_TRUE(daten);
    EXPECT_EQ("74931", daten->getHerstellerId());
    EXPECT_EQ("700000004", daten->getTestmerker());
    EXPECT_EQ("send-Auth", daten->getVersandart());
    EXPECT_TRUE(daten->isAuthentifiziert());
    EXPECT_EQ("20240115103000", daten->getUebertragungszeitpunkt());
    // Without a TransferHeader there is no result, whereas a header that holds nothing but a
    // Vorgang is enough for one, even without the surrounding root element.
    EXPECT_FALSE(tavo::host::leseUebertragungsdaten("<Korvel><DatenTeil/></Korvel>"));
    const auto ohneAuth = tavo::host::leseUebertragungsdaten("<TransferHeader><Vorgang>send-NoSig</Vorgang></TransferHeader>");
    ASSERT_TRUE(ohneAuth);
    EXPECT_FALSE(ohneAuth->isAuthentifiziert());
}

TEST(HostDruck, TheFileSystemObjectReadsRegularFilesOnly)
{
    tavo::host::FileSystemObject datei;
    std::string inhalt = "unberuehrt";
    // A device that never reaches its end, so a plain read until end of file would not return. The
    // directory below is refused as well, and a refused read leaves the caller's string untouched.
    datei.setPfad("/dev/zero");
    EXPECT_FALSE(datei.leseDatei(inhalt));
    datei.setPfad(".");
    EXPECT_FALSE(datei.leseDatei(inhalt));
    EXPECT_EQ("unberuehrt", inhalt);
    testprint::TempDatei echt("lesbar.txt");
    { std::ofstream(echt.pfad()) << "Text"; }
    datei.setPfad(echt.pfad());
    EXPECT_TRUE(datei.leseDatei(inhalt));
    EXPECT_EQ("Text", inhalt);
}

TEST(PrintUtils, GoesOnToTheEmbeddedTemplateWithoutSettingsCreatorOrObject)
{
    // Settings can be missing in two ways: no creator is installed, or the creator answers null.
    // Both go on to print with code 0 and differ only in the line they log.
    for (const bool mitCreator : {false, true}) {
        if (mitCreator) {
            tavo::host::installSettings(nullptr);  // a creator that answers null
        } else {
            tavo::host::withdrawSettings();
        }
        Druck d;
        auto daten = lieferung({"T"});
        EXPECT_EQ(0, d.drucke(*daten));
        ASSERT_EQ(1u, d.service.aufrufe().size());
        EXPECT_EQ(kEingebettet, d.service.aufrufe()[0].druckvorlage);
        EXPECT_TRUE(hatZeile(d.logger, mitCreator ? "4 Kann Objekt fuer TAVO-Einstellungen nicht instanziieren"
                                                  : "4 Factory fuer TAVO-Einstellungen koennen nicht instanziiert werden"));
    }
    // The second pass leaves the creator that answers null installed, and later tests must not
    // meet it.
    tavo::host::withdrawSettings();
}
