// The example deliveries through the form's validator, payload reader and
// writer: read, process, write and read again.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "comp/tavooxa2/OXAErklDaten.h"
#include "comp/tavooxa2/OXANutzdatenListe.h"
#include "comp/tavooxa2/ProcessingInfo.h"
#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"
#include "host/ControlData.h"
#include "host/HostLogger.h"
#include "host/LandesDaten.h"
#include "host/ProcessingData.h"
#include "host/ResultCollector.h"
#include "ustq71/UStQ71DataProcessingService.h"

namespace tavo::ustq71 {
namespace {

// Sends the example deliveries from Q71_EXAMPLES_DIR through a service built on the form's
// validator and compares what comes out. The fixture's read() turns XML into a ProcessingData,
// which then carries the state through processData and writeData in that order. werte() flattens
// the blocks of such an object into a map, so two deliveries can be compared by value. ergebnis()
// does the three calls on a delivery of its own and flattens codes and findings into lines, for
// the tests that ask whether processing behaves the same.
std::string readExample(const std::string& name)
{
    // Binary mode keeps the line ends as stored, which the test that adds carriage returns builds
    // on. A file that cannot be opened yields an empty string.
    std::ifstream in(std::string(Q71_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every value of every block, by ticket and path.
std::map<std::string, std::string> werte(host::ProcessingData& daten)
{
    std::map<std::string, std::string> alle;
    // The pointer cast gives null when there is no payload list; the loop then does not start and
    // the map stays empty.
    const auto* liste = dynamic_cast<const oxa2::OXANutzdatenListe*>(daten.getNutzdaten());
    for (std::size_t i = 0; liste != nullptr && i < liste->size(); ++i) {
        const oxa2::OXADaten& block = liste->at(i);
        for (const auto& [id, wert] : block.getWerte()) {
            alle[block.getNutzdatenTicket() + oxa2::textOfIdentifierIndexed(id)] = wert;
        }
        // The receiver is not among the values, so it gets a key of its own, as "id:receiver". The
        // "@" keeps it apart from the paths, which start with "/".
        alle[block.getNutzdatenTicket() + "@Empfaenger"] = block.getEmpfaengerId() + ":" + block.getEmpfaenger();
    }
    return alle;
}

class ExampleDeliveryTest : public ::testing::Test {
protected:
    // The code is checked without ending the test, so the object comes back even after an
    // unexpected code. The caller owns it.
    std::unique_ptr<host::ProcessingData> read(const std::string& xml, int expected = 0)
    {
        auto daten = std::make_unique<host::ProcessingData>(xml, std::make_unique<host::ControlData>());
        EXPECT_EQ(service_.readData(daten.get(), nullptr), expected);
        return daten;
    }

    // Members are built in this order and destroyed in reverse: logging_ holds the logger's
    // address and service_ the validator's, so both must come after what they point to.
    host::HostLogger logger_;
    host::ScopedLogging logging_{&logger_, nullptr};
    tavo_q71_2023::QYValidator_tavo_q71_2023 validator_;
    UStQ71DataProcessingService service_{&validator_, nullptr, 0, 0, oxa2::kProcessingInfoList, nullptr};
};

TEST_F(ExampleDeliveryTest, RewrittenDeliveryReadsToTheSameValues)
{
    // The third example reads cleanly, fails processing with 610001002 and must still be written
    // with code 0.
    const struct {
        const char* name;
        int code;
    } examples[] = {{"ust2023-kleines-unternehmen.xml", 0},
                    {"ust2023-fiskalvertreter.xml", 0},
                    {"ust2023-typische-fehler.xml", 610001002}};
    for (const auto& [name, code] : examples) {
        const auto daten = read(readExample(name));
        // Keeps the comparison below from passing on two empty maps.
        EXPECT_GT(werte(*daten).size(), 30u) << name;
        host::LandesDaten land;
        host::ResultCollector collector;
        EXPECT_EQ(service_.processData(daten.get(), &land, &collector), code) << name;
        // The enriched telephone reference is written; the transient fields are not.
        auto vorher = werte(*daten);
        // vorher was taken after processing, so it holds the enriched values too. erase() returns
        // the following iterator; stepping on from an erased one would be undefined. The "[" in
        // the search texts ends the element name, so a longer name with the same beginning is
        // kept.
        for (auto it = vorher.begin(); it != vorher.end();) {
            const bool transient = it->first.find("/Informationsteil[") != std::string::npos ||
                                   it->first.find("/HinweisUStBescheid[") != std::string::npos ||
                                   it->first.find("/Bundesfinanzamtsnummer[") != std::string::npos;
            it = transient ? vorher.erase(it) : std::next(it);
        }
        // Without a written delivery there is nothing to read again, so a failure ends the test
        // here.
        ASSERT_EQ(service_.writeData(daten.get(), nullptr, 0), 0) << name;
        const auto wieder = read(daten->rewrittenDelivery());
        EXPECT_EQ(werte(*wieder), vorher) << name << "\n" << daten->rewrittenDelivery();
    }
}

TEST_F(ExampleDeliveryTest, NoticeFieldsAndHeaderOfTheExample)
{
    const auto daten = read(readExample("ust2023-kleines-unternehmen.xml"));
    // A reference cast throws std::bad_cast if the first block has another type. The reference
    // points into daten, which must stay alive below.
    const auto& erkl = dynamic_cast<const oxa2::OXAErklDaten&>(
        dynamic_cast<oxa2::OXANutzdatenListe*>(daten->getNutzdaten())->at(0));
    EXPECT_EQ(erkl.getCopyright(), "(c) 2024 Muster-Software GmbH");
    EXPECT_EQ(erkl.getBescheid(), "2");
    EXPECT_EQ(erkl.getStNr(), "2893008150815");
    EXPECT_EQ(erkl.getZeitraum(), "2023");
    EXPECT_EQ(erkl.getVersion(), "2023");
    EXPECT_EQ(erkl.getProduktName(), "Muster-Buchhaltung");
}

// What processing reports about a delivery: its codes, then every finding.
std::vector<std::string> ergebnis(UStQ71DataProcessingService& service, const std::string& xml)
{
    host::ProcessingData daten(xml, std::make_unique<host::ControlData>());
    host::LandesDaten land;
    host::ResultCollector collector;
    std::vector<std::string> zeilen;
    // All three calls are made whatever the earlier ones answer, so the first three lines are the
    // codes for read, process and write, and findings start at the fourth.
    zeilen.push_back(std::to_string(service.readData(&daten, nullptr)));
    zeilen.push_back(std::to_string(service.processData(&daten, &land, &collector)));
    zeilen.push_back(std::to_string(service.writeData(&daten, nullptr, 0)));
    for (const host::Finding& f : collector.findings()) {
        zeilen.push_back(f.record.feld + " " + f.record.regelId + " " + f.record.text);
    }
    return zeilen;
}

TEST_F(ExampleDeliveryTest, PassingExamplesLeaveEveryRuleSilent)
{
    // Any finding would add a fourth line, so comparing with three zeros checks codes and silence
    // together.
    const std::vector<std::string> nurCodes = {"0", "0", "0"};
    for (const char* name : {"ust2023-kleines-unternehmen.xml", "ust2023-fiskalvertreter.xml"}) {
        EXPECT_EQ(ergebnis(service_, readExample(name)), nurCodes) << name;
    }
}

TEST_F(ExampleDeliveryTest, ByteOrderMarkAndLineEndsChangeNothing)
{
    for (const char* name :
         {"ust2023-kleines-unternehmen.xml", "ust2023-fiskalvertreter.xml", "ust2023-typische-fehler.xml"}) {
        const std::string xml = readExample(name);
        std::string crlf;
        // Turns "a\nb" into "a\r\nb". XML parsers normalise that pair back to a single line feed,
        // so the values must not differ.
        for (const char c : xml) {
            if (c == '\n') {
                crlf += '\r';
            }
            crlf += c;
        }
        const auto ohne = read(xml);
        EXPECT_EQ(werte(*read("\xEF\xBB\xBF" + xml)), werte(*ohne)) << name;
        EXPECT_EQ(werte(*read(crlf)), werte(*ohne)) << name;
        const std::vector<std::string> erwartet = ergebnis(service_, xml);
        EXPECT_GE(erwartet.size(), 3u);
        EXPECT_EQ(ergebnis(service_, "\xEF\xBB\xBF" + xml), erwartet) << name;
        EXPECT_EQ(ergebnis(service_, crlf), erwartet) << name;
    }
}

}  // namespace
}  // namespace tavo::ustq71
