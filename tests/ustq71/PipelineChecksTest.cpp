// The checks and enrichments of the pipeline over whole deliveries: the
// example delivery with one change per row, read and processed with the
// form's validator and the reference host's objects.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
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

std::string example()
{
    std::ifstream in(std::string(Q71_EXAMPLES_DIR) + "/ust2023-kleines-unternehmen.xml", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const char* const kHeaderEnde = "<DatenLieferant>Muster Elektro GmbH</DatenLieferant>";
const char* const kBescheid = "<Bescheid>2</Bescheid>";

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
        std::vector<int> nummern;
    };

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
        uebertragung->herstellerId = herstellerId;
        control->setUebertragungsdaten(std::move(uebertragung));
        host::ProcessingData daten(xml, std::move(control));
        host::LandesDaten land;
        host::ResultCollector collector;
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
    tavo::testing::ScopedKeyHost keyHost_{{{74931, {4}}, {4711, {4}}, {815, {1}}, {200, {4}}}};
};

TEST_F(PipelineChecksTest, EachCheckAnswersItsCode)
{
    const std::string block = example().substr(example().find("<Nutzdatenblock>"),
                                               example().find("</Nutzdatenblock>") + 17 - example().find("<Nutzdatenblock>"));
    const std::string schluessel = tavo::testing::base64(tavo::testing::publicKeyDer(2048));
    const std::string kurz = tavo::testing::base64(tavo::testing::publicKeyDer(1024));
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
        EXPECT_EQ(e.read, 0) << row.name;
        EXPECT_EQ(e.process, row.code) << row.name;
        EXPECT_EQ(e.nummern, row.nummern) << row.name;
    }
}

}  // namespace
}  // namespace tavo::ustq71
