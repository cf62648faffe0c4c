// The checks and enrichments of the pipeline over whole deliveries: the
// example delivery with one change per row, read and processed with the
// form's validator and the reference host's objects.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "comp/tavooxa2/OXAErklDaten.h"
#include "comp/tavooxa2/OXANutzdatenListe.h"
#include "comp/tavooxa2/ProcessingInfo.h"
#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"
#include "host/ControlData.h"
#include "host/HostHersteller.h"
#include "host/HostKeyChecker.h"
#include "host/HostLogger.h"
#include "host/LandesDaten.h"
#include "host/ProcessingData.h"
#include "host/ResultCollector.h"
#include "tests/support/TestKeys.h"
#include "ustq71/UStQ71DataProcessingService.h"

namespace tavo::ustq71 {
namespace {

using Aenderungen = std::vector<std::pair<std::string, std::string>>;

// Runs whole deliveries through the service and compares all that a caller can see. One test
// applies small changes to the example through run() and expects a code and error numbers per row.
// The other two send the mixed list of wiederholteLieferungen() through one service, in sequence
// and from several threads. They compare with results gained beforehand, from a new service per
// delivery or from calls made one at a time. aufzeichnung() supplies the full text record for the
// sequential comparison.
std::string exampleFile(const std::string& name)
{
    std::ifstream in(std::string(Q71_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string example()
{
    return exampleFile("ust2023-kleines-unternehmen.xml");
}

// These two texts must match the example to the letter, since run() searches for them; a changed
// example shows up there as a failed search. A row that only wants to add something puts the found
// text back in front of its addition.
const char* const kHeaderEnde = "<DatenLieferant>Muster Elektro GmbH</DatenLieferant>";
const char* const kBescheid = "<Bescheid>2</Bescheid>";

// Meant to take the place of kBescheid, so that the delivery keeps a single Bescheid element. An
// empty schluessel leaves its element out altogether: "PK" with "" gives only Bescheid 1 and
// ArtRueckuebermittlung PK.
std::string rueckuebermittlung(const std::string& art, const std::string& schluessel)
{
    return "<Bescheid>1</Bescheid><ArtRueckuebermittlung>" + art + "</ArtRueckuebermittlung>" +
           (schluessel.empty() ? std::string()
                               : "<SchluesselRueckuebermittlung>" + schluessel + "</SchluesselRueckuebermittlung>");
}

class PipelineChecksTest : public ::testing::Test {
protected:
    struct Ergebnis {
        int read;
        int process;
        // Holds the numbers of the numbered errors only; other findings do not appear here.
        std::vector<int> nummern;
    };

    // Applies the changes in order, each to the first match in the text that the earlier ones
    // left. A text that is not found fails the test, but the run goes on without that change.
    Ergebnis run(const Aenderungen& aenderungen, const std::string& herstellerId = "74931")
    {
        std::string xml = example();
        for (const auto& [von, nach] : aenderungen) {
            const std::size_t at = xml.find(von);
            EXPECT_NE(at, std::string::npos) << von;
            if (at != std::string::npos) {
                xml.replace(at, von.size(), nach);
            }
        }
        auto control = std::make_unique<host::ControlData>();
        auto uebertragung = std::make_unique<host::Uebertragungsdaten>();
        // The manufacturer number travels in the control data, not in the XML. It has to be set
        // before the control data is moved into the ProcessingData.
        uebertragung->herstellerId = herstellerId;
        control->setUebertragungsdaten(std::move(uebertragung));
        host::ProcessingData daten(xml, std::move(control));
        host::LandesDaten land;
        host::ResultCollector collector;
        // process starts as 0 and is filled by the next statement, which runs even if the read
        // failed.
        Ergebnis e{service_.readData(&daten, nullptr), 0, {}};
        e.process = service_.processData(&daten, &land, &collector);
        for (const auto& n : collector.numberedErrors()) {
            e.nummern.push_back(n.nummer);
        }
        return e;
    }

    host::HostLogger logger_;
    host::ScopedLogging logging_{&logger_, nullptr};
    tavo_q71_2023::QYValidator_tavo_q71_2023 validator_;
    UStQ71DataProcessingService service_{&validator_, nullptr, 0, 0, oxa2::kProcessingInfoList, nullptr};
    // The rows depend on these entries: 4711, listed with 4, is accepted in place of a key, while
    // 815, listed with 1, is refused with 610001048. 200 is the manufacturer of the PK row, and
    // 74931 is the default of run().
    tavo::testing::ScopedKeyHost keyHost_{{{74931, {4}}, {4711, {4}}, {815, {1}}, {200, {4}}}};
};

TEST_F(PipelineChecksTest, EachCheckAnswersItsCode)
{
    // Cuts out the first block with both its tags; 17 is the length of "</Nutzdatenblock>". The
    // offsets fit together because each call of example() reads the same file.
    const std::string block = example().substr(example().find("<Nutzdatenblock>"),
                                               example().find("</Nutzdatenblock>") + 17 - example().find("<Nutzdatenblock>"));
    const std::string schluessel = tavo::testing::base64(tavo::testing::publicKeyDer(2048));
    // Differs from the key above only in the size asked for, so the pair shows the limit: 2048
    // passes with 0, 1024 gives 610001048.
    const std::string kurz = tavo::testing::base64(tavo::testing::publicKeyDer(1024));
    // In this table 610001002 comes with an error number, while the other failing codes leave the
    // number list empty. In the row with receiver 2894, the example's tax number begins with 2893,
    // which gives 10010.
    const struct {
        const char* name;
        Aenderungen aenderungen;
        int code;
        std::vector<int> nummern;
        const char* hersteller;
    } table[] = {
        {"unchanged", {}, 0, {}, "74931"},
        {"two blocks", {{"</Nutzdatenblock>", "</Nutzdatenblock>" + block}}, 610301110, {}, "74931"},
        {"mapping prefix in Zusatz/Info",
         {{kHeaderEnde, std::string(kHeaderEnde) + "<Zusatz><Info>#!eigene</Info></Zusatz>"}}, 610301006, {}, "74931"},
        {"receiver id L", {{"<Empfaenger id=\"F\">", "<Empfaenger id=\"L\">"}}, 610001002, {10422}, "74931"},
        {"receiver not the tax number's office", {{">2893</Empfaenger>", ">2894</Empfaenger>"}}, 610001002, {10010},
         "74931"},
        {"receiver no tax office",
         {{">2893</Empfaenger>", ">28A3</Empfaenger>"}, {"<OrdNrArt>S</OrdNrArt>", "<OrdNrArt>O</OrdNrArt>"},
          {"<StNr>2893008150815</StNr>", ""}},
         610001038, {}, "74931"},
        {"notice retrieval without notice", {{kBescheid, "<Bescheid>2</Bescheid><ArtRueckuebermittlung>INTERNET</ArtRueckuebermittlung>"}},
         610001002, {10150}, "74931"},
        {"valid key", {{kBescheid, rueckuebermittlung("INTERNET", schluessel)}}, 0, {}, "74931"},
        {"short key", {{kBescheid, rueckuebermittlung("INTERNET", kurz)}}, 610001048, {}, "74931"},
        {"key not Base64", {{kBescheid, rueckuebermittlung("INTERNET", "ABCDEFG")}}, 610001048, {}, "74931"},
        {"manufacturer code", {{kBescheid, rueckuebermittlung("INTERNET", "4711")}}, 0, {}, "74931"},
        {"manufacturer code without permission", {{kBescheid, rueckuebermittlung("INTERNET", "815")}}, 610001048, {},
         "74931"},
        {"portal manufacturer with PK", {{kBescheid, rueckuebermittlung("PK", "")}}, 0, {}, "200"},
        {"inserted marker J", {{"<Zeitraum>2023</Zeitraum>", "<Zeitraum>2023</Zeitraum><TeleNummer>ABC</TeleNummer>"}},
         610301106, {}, "74931"},
    };
    for (const auto& row : table) {
        const Ergebnis e = run(row.aenderungen, row.hersteller);
        // Each row must read without error, even the one with two blocks: the codes in the table
        // come from processing.
        EXPECT_EQ(e.read, 0) << row.name;
        EXPECT_EQ(e.process, row.code) << row.name;
        EXPECT_EQ(e.nummern, row.nummern) << row.name;
    }
}

// Everything a call of readData, processData and writeData leaves to be seen, but the
// telephone reference, which is drawn at random.
std::string aufzeichnung(UStQ71DataProcessingService& service, const std::string& xml, host::HostLogger& logger)
{
    // Drops the lines of earlier calls, so that the record holds this delivery's lines alone.
    logger.clear();
    host::ProcessingData daten(xml, std::make_unique<host::ControlData>());
    host::LandesDaten land;
    host::ResultCollector collector;
    std::ostringstream text;
    // Relies on C++17, where the operands of << are evaluated from left to right; the three calls
    // depend on that order. They are made even if the read fails, so the record shows how the
    // later calls answer then.
    text << service.readData(&daten, nullptr) << " " << service.processData(&daten, &land, &collector) << " "
         << service.writeData(&daten, nullptr, 0) << "\n";
    for (const std::string& zeile : logger.lines()) {
        text << zeile << "\n";
    }
    // Errors are marked F and other kinds H, so a finding that changes its kind changes the record
    // too.
    for (const host::Finding& f : collector.findings()) {
        const host::FehlerRecord& r = f.record;
        text << (f.kind == host::Finding::Kind::kError ? "F " : "H ") << f.formal << " " << r.getNutzdatenTicket()
             << " " << r.getFeld() << " " << r.getErsterIndex() << " " << r.getLetzterIndex() << " " << r.getUsb()
             << " " << r.getRegelPfad() << " " << r.getRegelId() << " " << r.getText() << "\n";
    }
    for (const auto& n : collector.numberedErrors()) {
        text << n.nutzdatenTicket << " " << n.nummer << "\n";
    }
    for (const auto& o : collector.ordnungsbegriffe()) {
        text << o.nutzdatenTicket << " " << o.text << "\n";
    }
    // Only the count can be compared, because the numbers themselves are random.
    text << collector.teleNummern().size() << "\n";
    // A refused write adds nothing here. The pattern stops at the next "<", so each TeleNummer
    // element is blanked by itself and the text between two of them stays in the comparison.
    if (daten.hasWrittenXml()) {
        text << std::regex_replace(daten.rewrittenDelivery(), std::regex("<TeleNummer>[^<]*</TeleNummer>"),
                                   "<TeleNummer/>");
    }
    return text.str();
}

// The order matters: deliveries that pass stand between ones that fail at different stages, so a
// pipeline that carried something over would meet a different kind of delivery next.
std::vector<std::string> wiederholteLieferungen()
{
    const std::string block = example().substr(example().find("<Nutzdatenblock>"),
                                               example().find("</Nutzdatenblock>") + 17 - example().find("<Nutzdatenblock>"));
    std::string zweiBloecke = example();
    // Puts the closing tag back and appends a copy of the block, which leaves two equal blocks. If
    // the tag were missing, replace() would throw instead of passing on an unaltered delivery.
    zweiBloecke.replace(zweiBloecke.find("</Nutzdatenblock>"), 17, "</Nutzdatenblock>" + block);
    std::string empfaengerL = example();
    // 19 is the length of the replaced tag; only the id changes from F to L.
    empfaengerL.replace(empfaengerL.find("<Empfaenger id=\"F\">"), 19, "<Empfaenger id=\"L\">");
    // The fourth entry is not XML at all, so one call in the sequence has nothing to process.
    return {example(), exampleFile("ust2023-typische-fehler.xml"), zweiBloecke, "<kein XML",
            exampleFile("ust2023-fiskalvertreter.xml"), empfaengerL};
}

// The service keeps its pipeline from one call to the next: every call must read as one with
// a pipeline of its own, in codes, log lines (the pipeline's set-up lines included), findings
// and the written delivery, whatever the call before it met.
TEST_F(PipelineChecksTest, AKeptPipelineAnswersAsANewOne)
{
    // The reference records are made first, each with a service of its own that has seen no other
    // delivery.
    const std::vector<std::string> lieferungen = wiederholteLieferungen();
    std::vector<std::string> neu;
    for (const std::string& xml : lieferungen) {
        UStQ71DataProcessingService eigener(&validator_, nullptr, 0, 0, oxa2::kProcessingInfoList, nullptr);
        neu.push_back(aufzeichnung(eigener, xml, logger_));
    }
    // Proves that the set-up lines are in the record at all; otherwise the comparison below could
    // not notice their absence.
    EXPECT_NE(neu[0].find("1 Pruefung auf leere Kontexte explizit aktiviert\n"), std::string::npos) << neu[0];
    // In the second round even the first delivery meets a used pipeline: it follows the last one
    // of the first round, the delivery with receiver L.
    for (int runde = 0; runde < 2; ++runde) {
        for (std::size_t i = 0; i < lieferungen.size(); ++i) {
            EXPECT_EQ(aufzeichnung(service_, lieferungen[i], logger_), neu[i]) << "round " << runde << ", delivery " << i;
        }
    }
}

// Calls on several threads at once through one service each take a pipeline of their own.
TEST_F(PipelineChecksTest, CallsOnSeveralThreadsShareNoPipeline)
{
    using Ergebnis = std::pair<int, std::size_t>;  // the code and the number of findings
    const std::vector<std::string> lieferungen = wiederholteLieferungen();
    // Everything but the service is local to the call, so parallel calls meet only in service_ and
    // what it uses. The read code is dropped; the processing code stands for the delivery.
    const auto verarbeite = [this](const std::string& xml) {
        host::ProcessingData daten(xml, std::make_unique<host::ControlData>());
        host::LandesDaten land;
        host::ResultCollector collector;
        service_.readData(&daten, nullptr);
        const int code = service_.processData(&daten, &land, &collector);
        return Ergebnis(code, collector.findings().size());
    };
    // Worked out on this thread before any other starts, so these results come from calls that did
    // not overlap.
    std::vector<Ergebnis> erwartet;
    for (const std::string& xml : lieferungen) {
        erwartet.push_back(verarbeite(xml));
    }
    // Log lines are not compared here, so their capture is switched off before the threads start.
    logger_.setCapture(false);
    constexpr int kThreads = 4;
    constexpr int kRunden = 5;
    // Sized in full beforehand: each thread appends to its own inner vector and the outer one does
    // not move, so no lock is needed.
    std::vector<std::vector<Ergebnis>> ergebnisse(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it; the rest is captured by
        // reference and outlives the threads through the joins below.
        threads.emplace_back([&, t] {
            for (int runde = 0; runde < kRunden; ++runde) {
                for (std::size_t i = 0; i < lieferungen.size(); ++i) {
                    // Each thread starts one delivery further on: with 6 deliveries, thread 2
                    // takes 2, 3, 4, 5, 0, 1. Different deliveries are thus likely to be in work
                    // at the same time.
                    ergebnisse[t].push_back(verarbeite(lieferungen[(i + t) % lieferungen.size()]));
                }
            }
        });
    }
    // The results may be read only after all threads have ended.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        std::vector<Ergebnis> soll;
        for (int runde = 0; runde < kRunden; ++runde) {
            for (std::size_t i = 0; i < lieferungen.size(); ++i) {
                // Repeats the rotation of the thread, so the lists match position by position: 5
                // rounds of 6 deliveries give 30 entries per thread.
                soll.push_back(erwartet[(i + t) % lieferungen.size()]);
            }
        }
        EXPECT_EQ(ergebnisse[t], soll) << "thread " << t;
    }
}

}  // namespace
}  // namespace tavo::ustq71
