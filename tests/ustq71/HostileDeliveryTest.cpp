// Deliveries as a hostile sender would make them: every one gets a code, none
// a crash, and what reads is written back unchanged.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "comp/FakeMeta.h"
#include "comp/tavooxa2/OXANutzdatenListe.h"
#include "comp/tavooxa2/ProcessingInfo.h"
#include "generated/tavo_q71_2023/Meta_tavo_q71_2023.h"
#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"
#include "host/ControlData.h"
#include "host/HostLogger.h"
#include "host/LandesDaten.h"
#include "host/ProcessingData.h"
#include "host/ResultCollector.h"
#include "ustq71/UStQ71DataProcessingService.h"

namespace tavo::ustq71 {
namespace {

// Alters one example delivery and checks the code that each variant gets, or that its contents
// survive writing. replaced() makes the variant, and run() takes it through readData, processData
// and writeData and returns the read code. run() leaves the delivery in daten_, where block() and
// the tests look at it afterwards. A test that expects the write to fail after a good read makes
// the calls itself, since run() demands a write code of 0 there.
std::string example()
{
    std::ifstream in(std::string(Q71_EXAMPLES_DIR) + "/ust2023-kleines-unternehmen.xml", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Changes the first occurrence only. If the text is missing, the test is marked as failed and the
// delivery comes back unchanged.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class HostileDeliveryTest : public ::testing::Test {
protected:
    // read, process and write; the read code.
    int run(const std::string& xml, int expectedProcess = 0)
    {
        // Replaces the delivery of the run before, so references obtained from block() end here.
        daten_ = std::make_unique<host::ProcessingData>(xml, std::make_unique<host::ControlData>());
        const int read = service_.readData(daten_.get(), nullptr);
        host::LandesDaten land;
        host::ResultCollector collector;
        const int process = service_.processData(daten_.get(), &land, &collector);
        const int write = service_.writeData(daten_.get(), nullptr, 0);
        // expectedProcess counts only after a successful read. After a failed one, both later
        // calls must refuse with 610001017, whatever the read code was.
        if (read == 0) {
            EXPECT_EQ(process, expectedProcess);
            EXPECT_EQ(write, 0);
        } else {
            EXPECT_EQ(process, 610001017);
            EXPECT_EQ(write, 610001017);
        }
        return read;
    }

    // Needs a delivery whose read produced a payload list with at least one block.
    const oxa2::OXADaten& block() { return dynamic_cast<oxa2::OXANutzdatenListe*>(daten_->getNutzdaten())->at(0); }

    host::HostLogger logger_;
    host::ScopedLogging logging_{&logger_, nullptr};
    oxa2::testing::FakeValidator validator_{&tavo_q71_2023::getMetaInstanz()};
    UStQ71DataProcessingService service_{&validator_, nullptr, 0, 0, oxa2::kProcessingInfoList, nullptr};
    // Declared last, so the delivery is destroyed before the service, validator and logger.
    std::unique_ptr<host::ProcessingData> daten_;
};

TEST_F(HostileDeliveryTest, NulBytesAreRefused)
{
    // The explicit length of 11 (6 letters, the NUL, 4 letters) keeps the text after the NUL;
    // without it the string would end at "Linden". The closing tag in the search text picks the
    // payload field, as the street name also occurs in AbsStr.
    EXPECT_EQ(run(replaced(example(), "Lindenstraße</E3001101>", std::string("Linden\0stra", 11) + "</E3001101>")),
              610301006);
    EXPECT_EQ(run(replaced(example(), "USt2023-0001", std::string("USt\0", 4))), 610301006);
}

TEST_F(HostileDeliveryTest, FourByteCharactersAndHugeValuesRoundTrip)
{
    // U+1F600 lies beyond the 16-bit range, so it takes four bytes in UTF-8 and a surrogate pair
    // in UTF-16.
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::string riesig(10 * 1024 * 1024, 'A');
    // The inner call alters the header and the outer one a payload field, so the character passes
    // through both parts. The Info value has 10,485,760 characters.
    const std::string xml = replaced(replaced(example(), "<DatenLieferant>Muster Elektro GmbH</DatenLieferant>",
                                              "<DatenLieferant>" + emoji + "</DatenLieferant><Zusatz><Info>" +
                                                  riesig + "</Info></Zusatz>"),
                                     "Freiburg im Breisgau</E3001207>", "Freiburg " + emoji + "</E3001207>");
    ASSERT_EQ(run(xml), 0);
    EXPECT_EQ(block().getDatenLieferant(), emoji);
    EXPECT_EQ(block().getZusatzInfos().at(0).size(), riesig.size());
    const std::string neu = daten_->rewrittenDelivery();
    EXPECT_NE(neu.find("Freiburg " + emoji), std::string::npos);
    EXPECT_NE(neu.find(riesig), std::string::npos);
}

TEST_F(HostileDeliveryTest, DeepNestingAndManySiblingsAnswerCodes)
{
    std::string tief;
    for (int i = 0; i < 100000; ++i) {
        tief += "<E>";
    }
    // The opened elements are not closed, so the text is malformed as well as deep. Which code
    // comes back is left open; it must only differ from 0.
    EXPECT_NE(run(replaced(example(), "<USt2A>", "<USt2A>" + tief)), 0);

    std::string infos = "<Zusatz>";
    for (int i = 0; i < 100000; ++i) {
        infos += "<Info>" + std::to_string(i) + "</Info>";
    }
    // Read in full; the mapping information then finds no room among them.
    ASSERT_EQ(run(replaced(example(), "<DatenLieferant>Muster Elektro GmbH</DatenLieferant>", infos + "</Zusatz>"),
                  610301200),
              0);
    // Counted after all three calls, so neither reading nor the failed processing may drop an
    // entry.
    EXPECT_EQ(block().getZusatzInfos().size(), 100000u);
}

TEST_F(HostileDeliveryTest, FieldTheFormDoesNotModelIsReportedAndNotWritten)
{
    // Read as a value of "/Vorsatz/AbsStr/E3004401": the formal check reports it, the writer refuses it.
    const std::string xml =
        replaced(example(), "<AbsStr>Lindenstraße 12</AbsStr>", "<AbsStr>Linden<E3004401>1</E3004401></AbsStr>");
    daten_ = std::make_unique<host::ProcessingData>(xml, std::make_unique<host::ControlData>());
    ASSERT_EQ(service_.readData(daten_.get(), nullptr), 0);
    host::LandesDaten land;
    host::ResultCollector collector;
    // Reading went through service_; a second service with the form's validator takes over from
    // here. That works because the state of the delivery travels in daten_.
    tavo_q71_2023::QYValidator_tavo_q71_2023 formular;
    UStQ71DataProcessingService service(&formular, nullptr, 0, 0, oxa2::kProcessingInfoList, nullptr);
    EXPECT_EQ(service.processData(daten_.get(), &land, &collector), 610001002);
    EXPECT_EQ(service.writeData(daten_.get(), nullptr, 0), 610001032);
    EXPECT_FALSE(daten_->hasWrittenXml());
    // rfind with position 0 looks at the start of the line only, so this tests for a prefix. The
    // text after the colon is shown on failure but not compared.
    EXPECT_EQ(logger_.lines().back().rfind("4 Fehler beim Erstellen der Nutzdaten: ", 0), 0u) << logger_.lines().back();
}

TEST_F(HostileDeliveryTest, EntitiesAndDoctypesAreRefused)
{
    const std::string xml = example();
    // b would expand to 6 times 10 characters, yet the change adds no reference to it: the
    // declaration alone must lead to the refusal.
    const std::string doctype = "<!DOCTYPE Korvel [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>";
    EXPECT_EQ(run(replaced(xml, "<Korvel ", doctype + "<Korvel ")), 610301006);
    EXPECT_EQ(run(replaced(xml, "<Korvel ", "<!DOCTYPE Korvel SYSTEM \"/etc/passwd\"><Korvel ")), 610301006);
    // A DOCTYPE inside the payload reaches the payload reader.
    EXPECT_NE(run(replaced(xml, "<Q71 ", "<!DOCTYPE Q71 [<!ENTITY x SYSTEM \"/etc/passwd\">]><Q71 ")), 0);
}

}  // namespace
}  // namespace tavo::ustq71
