// The form layer of the annual VAT return: order key, pipeline and the
// data-processing service.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comp/FakeMeta.h"
#include "comp/tavooxa2/DeclarationChecks.h"
#include "comp/tavooxa2/Enrichments.h"
#include "comp/tavooxa2/OXAEErklDaten.h"
#include "comp/tavooxa2/OXANutzdatenListe.h"
#include "comp/tavooxa2/OxaValidator.h"
#include "comp/tavooxa2/ProcessingInfo.h"
#include "host/ControlData.h"
#include "host/HostLogger.h"
#include "host/LandesDaten.h"
#include "host/ProcessingData.h"
#include "host/ResultCollector.h"
#include "comp/tavooxa2/ProcessingContext.h"
#include "ustq71/UStQ71DataProcessingService.h"
#include "ustq71/UStQ71Felder.h"
#include "ustq71/UStQ71Ordnungsmerkmal.h"
#include "ustq71/UStQ71ProcessingSteps.h"
#include "support/CountingContext.h"

namespace tavo::ustq71 {
namespace {

namespace mr = korvelrules_51_0;
using oxa2::OXAIdentifier;
using oxa2::testing::FakeMeta;
using oxa2::testing::FakeReader;
using oxa2::testing::FakeValidator;
using oxa2::testing::FakeWriter;

// The rows pin the key rules by example. "Mueller GmbH" gives MLLR, and "Müller & Söhne" gives the
// same key. Both names starting with "Sch" begin with Y, and the "Dr." before Schmidt leaves no
// trace. Keys that come out short are filled with X, so "Aa" becomes AAXX, while "" and "12 AG"
// become XXXX.
TEST(BuildNameKeyTest, NameTable)
{
    const struct {
        const char* name;
        const char* key;
    } table[] = {
        {"Mueller GmbH", "MLLR"}, {"Schulze & Partner", "YLZE"}, {"Ute Au", "TUAE"},    {"Aa", "AAXX"},
        {"Hagen AG", "HNEX"},     {"Dr. Schmidt", "YMDT"},       {"", "XXXX"},          {"Müller & Söhne", "MLLR"},
        {"Gebrüder Ott-Eck", "TTCK"}, {"12 AG", "XXXX"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(buildNameKey(row.name, 4), row.key) << row.name;
    }
    // The second argument is the key length: with 2, the same name yields the first two letters of
    // MLLR.
    EXPECT_EQ(buildNameKey("Mueller GmbH", 2), "ML");
}

// Builds the metadata that the tests of this form share, with the assessment period as the one
// variable part. Fields are registered by name and path. A test that needs a field to be absent or
// elsewhere changes its own copy afterwards, and the XML reader and writer are not included, so a
// test that reads or writes must add them.
FakeMeta formMeta(const std::string& vz)
{
    FakeMeta meta;
    meta.entity.werte["VZ"] = vz;
    meta.entity.werte["kXMLSchemaSpecificationVersion"] = std::string("2.0");
    meta.addFeld("E3000901", "/USt2A/Allg/Unternehmer/E3000901");
    meta.addFeld("E3000013", "/Vorsatz/E3000013");
    meta.addFeld("Bundesfinanzamtsnummer", "/Vorsatz/Bundesfinanzamtsnummer");
    meta.addFeld("Informationsteil", "/Vorsatz/Informationsteil");
    meta.addFeld("HinweisUStBescheid", "/Vorsatz/HinweisUStBescheid");
    for (const char* name : {"Copyright", "Bescheid"}) {
        meta.addFeld(name, std::string("/Vorsatz/") + name);
    }
    for (const char* name : {"ArtRueckuebermittlung", "AdresseRueckuebermittlung", "SchluesselRueckuebermittlung"}) {
        meta.addFeld(name, std::string("/Vorsatz/Rueckuebermittlung/") + name);
    }
    return meta;
}

// A complete declaration yields the parts joined without separators: receiver 2801, name key MLLR,
// the last two digits of 2023 and the tele number A7Z. If parts are missing, the result is empty
// and each problem gets its own log line, in the order of the key.
TEST(OrdnungsmerkmalTest, ComposesTheKeyOrLogsEveryMissingPart)
{
    host::HostLogger logger;
    // Declared after the logger whose address it takes, so it is destroyed first.
    host::ScopedLogging logging(&logger, nullptr);
    const FakeMeta meta = formMeta("2023");
    UStQ71Ordnungsmerkmal builder(&meta);
    oxa2::OXAEErklDaten erkl;
    erkl.setEmpfaenger("2801");
    // The path has four parts, and the identifier carries four indices, all 1.
    const OXAIdentifier name("/USt2A/Allg/Unternehmer/E3000901", OXAIdentifier::Indices{1, 1, 1, 1});
    erkl.addWert(&name, "Mueller GmbH");
    erkl.setZeitraum("2023");
    erkl.setTeleNummer("A7Z");
    EXPECT_EQ(builder.createOrdnungsbegriff(nullptr, erkl, nullptr), "2801MLLR23A7Z");
    EXPECT_TRUE(logger.lines().empty());

    oxa2::OXAEErklDaten leer;
    // A two-character period is present but too short, so this reaches the length check and its
    // own message. The other three parts are left unset.
    leer.setZeitraum("23");
    EXPECT_EQ(builder.createOrdnungsbegriff(nullptr, leer, nullptr), "");
    EXPECT_EQ(logger.lines(), (std::vector<std::string>{"4 Ordnungsmerkmal: Kein Empfaenger angegeben",
                                                        "4 Ordnungsmerkmal: Name des Unternehmers nicht angegeben",
                                                        "4 Ordnungsmerkmal: Zeitraum ist nicht 4 Zeichen lang",
                                                        "4 Ordnungsmerkmal: Telenummer wurde nicht generiert"}));
}

// Builds the pipeline for several periods and counts its steps by type name. For 2021 it holds one
// authentication check and no fixed-content step; for 2022 and 2023 it is the other way round,
// with two fixed-content steps. "VZ 2021" must count like plain 2021.
TEST(PipelineTest, AssessmentPeriodDecidesTheOptionalSteps)
{
    host::HostLogger logger;
    host::ScopedLogging logging(&logger, nullptr);
    const oxa2::DataProcessingInfo info(oxa2::kProcessingInfoList);
    const struct {
        const char* vz;
        int authentifizierung;
        int festeInhalte;
    } table[] = {{"2023", 0, 2}, {"2021", 1, 0}, {"2022", 0, 2}, {"VZ 2021", 1, 0}};
    for (const auto& row : table) {
        const FakeMeta meta = formMeta(row.vz);
        FakeValidator validator(&meta);
        const UStQ71ProcessingSteps pipeline(validator, info);
        EXPECT_EQ(pipeline.countSteps(typeid(oxa2::CheckAuthentification).name()), row.authentifizierung) << row.vz;
        EXPECT_EQ(pipeline.countSteps(typeid(oxa2::AnreichernFixedContent).name()), row.festeInhalte) << row.vz;
        // Validation and the receiver step do not depend on the period: they occur once in each
        // row.
        EXPECT_EQ(pipeline.countSteps(typeid(oxa2::OxaValidator).name()), 1);
        EXPECT_EQ(pipeline.countSteps(typeid(oxa2::AnreichernEmpfaenger).name()), 1);
    }
}

// Builds a delivery with the given number of blocks. The tickets run T1, T2 and so on, so a test
// can tell the blocks apart after rewriting. With 0 the data part is empty.
std::string delivery(int bloecke)
{
    std::string xml = "<Korvel xmlns=\"http://www.example.invalid/korvelxml/schema/v11\"><DatenTeil>";
    for (int i = 1; i <= bloecke; ++i) {
        xml += "<Nutzdatenblock><NutzdatenHeader version=\"11\"><NutzdatenTicket>T" + std::to_string(i) +
               "</NutzdatenTicket><Empfaenger id=\"F\">2801</Empfaenger></NutzdatenHeader>"
               "<Nutzdaten><Q71/></Nutzdaten></Nutzdatenblock>";
    }
    return xml + "</DatenTeil></Korvel>";
}

// Gives each test a service wired to fakes. The service finds the reader and writer through the
// validator's metadata, so swapping a callback or a metadata entry changes what the service does
// without rebuilding it.
class ServiceTest : public ::testing::Test {
protected:
    ServiceTest()
    {
        // The casts store pointers of the interface types, not of the fakes. The service member
        // already exists when this body runs, so it must look these entries up later, when an
        // operation is called.
        meta_.entity.werte["XMLReader"] = static_cast<const mr::IXMLReader*>(&reader_);
        meta_.entity.werte["XMLWriter"] = static_cast<const mr::IXMLWriter*>(&writer_);
        // Stands in for parsing: whatever the XML says, it puts two notice fields into the
        // declaration. Other fields stay empty, which the read test relies on.
        reader_.lies = [](const std::string&, mr::KXMLReadContext& c, mr::KXMLMeldungen&) {
            const OXAIdentifier copyright("/Vorsatz/Copyright", true);
            const OXAIdentifier art("/Vorsatz/Rueckuebermittlung/ArtRueckuebermittlung", true);
            c.daten->addWert(&copyright, "(c) Muster");
            c.daten->addWert(&art, "1");
        };
    }

    std::unique_ptr<host::ProcessingData> daten(int bloecke)
    {
        return std::make_unique<host::ProcessingData>(delivery(bloecke), std::make_unique<host::ControlData>());
    }

    // The order of these members matters. The logging scope points to the logger, the validator to
    // the metadata and the service to the validator, so each must be built after, and destroyed
    // before, what it points to.
    host::HostLogger logger_;
    host::ScopedLogging logging_{&logger_, nullptr};
    FakeMeta meta_ = formMeta("2023");
    FakeReader reader_;
    FakeWriter writer_;
    FakeValidator validator_{&meta_};
    UStQ71DataProcessingService service_{&validator_, nullptr, 18414, 191124, oxa2::kProcessingInfoList, nullptr};
};

// Two blocks are read, but the notice fields may appear in the first alone. Bescheid stays empty
// even there, because the fake reader does not supply it.
TEST_F(ServiceTest, ReadFillsTheNoticeFieldsOfTheFirstBlockOnly)
{
    const auto d = daten(2);
    ASSERT_EQ(service_.readData(d.get(), nullptr), 0);
    const auto* liste = dynamic_cast<oxa2::OXANutzdatenListe*>(d->getNutzdaten());
    ASSERT_NE(liste, nullptr);
    // A cast to a reference throws std::bad_cast if the block has another type, so the test fails
    // instead of going on with a null pointer.
    const auto& erster = dynamic_cast<const oxa2::OXAErklDaten&>(liste->at(0));
    const auto& zweiter = dynamic_cast<const oxa2::OXAErklDaten&>(liste->at(1));
    EXPECT_EQ(erster.getCopyright(), "(c) Muster");
    EXPECT_EQ(erster.getArtRueckuebermittlung(), "1");
    EXPECT_EQ(erster.getBescheid(), "");
    EXPECT_EQ(zweiter.getCopyright(), "");

    const auto variant = daten(2);
    ASSERT_EQ(service_.readDataVariant(variant.get(), nullptr), 0);
    EXPECT_EQ(dynamic_cast<oxa2::OXANutzdatenListe*>(variant->getNutzdaten())->size(), 2u);
}

// Writing and processing both depend on an earlier read. Without one, each answers 610001017, and
// the failed write must not leave any rewritten text behind.
TEST_F(ServiceTest, WriteWithoutReadAnswers610001017AndHandsNoText)
{
    const auto d = daten(1);
    EXPECT_EQ(service_.writeData(d.get(), nullptr, 0), 610001017);
    EXPECT_FALSE(d->hasWrittenXml());
    EXPECT_EQ(service_.processData(d.get(), nullptr, nullptr), 610001017);
}

TEST_F(ServiceTest, ReadProcessWriteSplicesTheBlocksIntoTheDelivery)
{
    const auto d = daten(2);
    host::ResultCollector collector;
    host::LandesDaten land;
    ASSERT_EQ(service_.readData(d.get(), nullptr), 0);
    // The form takes one block per delivery: the pipeline refuses two before any validation.
    EXPECT_EQ(service_.processData(d.get(), &land, &collector), 610301110);
    // A count of 0 shows that the refusal comes before the validator is called.
    EXPECT_EQ(validator_.aufrufe, 0);
    // A refused processing run does not block writing: the blocks from the read are still there.
    ASSERT_EQ(service_.writeData(d.get(), nullptr, 0), 0);
    const std::string neu = d->rewrittenDelivery();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The envelope must come back unchanged, followed directly by the first block.
    EXPECT_EQ(neu.rfind("<Korvel xmlns=\"http://www.example.invalid/korvelxml/schema/v11\"><DatenTeil>"
                        "<Nutzdatenblock>",
                        0),
              0u)
        << neu;
    EXPECT_NE(neu.find("<NutzdatenTicket>T2</NutzdatenTicket>"), std::string::npos);
    EXPECT_NE(neu.find("</Nutzdatenblock></DatenTeil></Korvel>"), std::string::npos) << neu;
}

// Failures inside an operation must come back as a return code and a log line, since an exception
// would otherwise reach the caller.
TEST_F(ServiceTest, NoExceptionLeavesAnOperation)
{
    reader_.lies = [](const std::string&, mr::KXMLReadContext&, mr::KXMLMeldungen&) { throw std::bad_alloc(); };
    EXPECT_EQ(service_.readData(daten(1).get(), nullptr), 610001001);
    // Only the start of the line is compared, because the text of std::bad_alloc differs between
    // standard libraries.
    EXPECT_EQ(logger_.lines().back().rfind("4 Unerwarteter Fehler in readData: ", 0), 0u) << logger_.lines().back();

    // With no metadata at all, processing and printing answer 610001001, while reading has its own
    // code, 610301001.
    FakeValidator ohneMeta(nullptr);
    UStQ71DataProcessingService service(&ohneMeta, nullptr, 0, 0, oxa2::kProcessingInfoList, nullptr);
    EXPECT_EQ(service.processData(daten(1).get(), nullptr, nullptr), 610001001);
    EXPECT_EQ(service.readData(daten(1).get(), nullptr), 610301001);
    EXPECT_EQ(service.printData(daten(1).get(), nullptr, nullptr), 610001001);
    EXPECT_EQ(logger_.lines().back(), "4 Die eingebettete Druckvorlage fehlt");
}

using tavo::testing::CountingContext;

// The fields the pipeline fills come resolved from the service or are looked up by the
// pipeline itself: the block ends up the same.
TEST_F(ServiceTest, ThePipelineFillsTheSameFieldsWithAndWithoutResolvedOnes)
{
    // Resolved from the same metadata the validator uses, so the pipeline may take these as they
    // are.
    const UStQ71Felder felder(meta_);
    const oxa2::DataProcessingInfo info(oxa2::kProcessingInfoList);
    // Resolved from other metadata, where the field lies elsewhere: the pipeline must not take them.
    FakeMeta andere = formMeta("2023");
    andere.addFeld("Bundesfinanzamtsnummer", "/Vorsatz/Anderswo");
    const UStQ71Felder fremde(andere);
    std::vector<std::string> werte;
    // The rounds use no resolved fields, matching ones and foreign ones. The cast is needed
    // because a braced list must deduce one element type, and a bare nullptr would not have it.
    for (const UStQ71Felder* gegeben : {static_cast<const UStQ71Felder*>(nullptr), &felder, &fremde}) {
        // A new delivery for each round keeps values filled in by one round out of the next.
        const auto d = daten(1);
        ASSERT_EQ(service_.readData(d.get(), nullptr), 0);
        host::ResultCollector collector;
        host::LandesDaten land;
        oxa2::ProcessingContext context(nullptr, &land);
        UStQ71ProcessingSteps pipeline(validator_, info, gegeben);
        // The return code is not looked at, as the test compares what the pipeline leaves in the
        // block.
        pipeline.process(d.get(), &context, &collector);
        auto& block = dynamic_cast<oxa2::OXADaten&>(dynamic_cast<oxa2::OXANutzdatenListe*>(d->getNutzdaten())->at(0));
        std::string zeile;
        for (const char* pfad :
             {"/Vorsatz/Bundesfinanzamtsnummer", "/Vorsatz/Informationsteil", "/Vorsatz/HinweisUStBescheid"}) {
            const OXAIdentifier id(pfad, true);
            zeile += block.getWert(&id) + ";";
        }
        for (const std::string& info : block.getZusatzInfos()) {
            zeile += info + ";";
        }
        werte.push_back(zeile);
    }
    // The first three parts are the fields in the order of the path list, and the last is the
    // single additional info. 2801 is the receiver from the block header.
    EXPECT_EQ(werte[0], "2801;X;X;#!__;") << "the mapping text of these metadata";
    EXPECT_EQ(werte[1], werte[0]);
    EXPECT_EQ(werte[2], werte[0]);
}

// Metadata that lack a field of every delivery: each call looks it up anew and fails alike.
TEST_F(ServiceTest, AFieldTheMetadataLackFailsEveryRead)
{
    FakeMeta ohne = formMeta("2023");
    // Both entries have to go, or the field could still be found by its name or by its path.
    ohne.felder.erase("Copyright");
    ohne.felder.erase("/Vorsatz/Copyright");
    // These metadata are separate from the fixture's, so the reader has to be registered again. A
    // writer is not needed for reading.
    ohne.entity.werte["XMLReader"] = static_cast<const mr::IXMLReader*>(&reader_);
    FakeValidator validator(&ohne);
    UStQ71DataProcessingService service(&validator, nullptr, 0, 0, oxa2::kProcessingInfoList, nullptr);
    // The second round shows that the first failure leaves nothing behind that would change the
    // code or the message.
    for (int runde = 0; runde < 2; ++runde) {
        EXPECT_EQ(service.readData(daten(1).get(), nullptr), 610001001);
        EXPECT_EQ(logger_.lines().back().rfind("4 Unerwarteter Fehler in readData: Es liegen keine entsprechenden "
                                               "Meta-Informationen zum Feld \"Copyright\" vor",
                                               0),
                  0u)
            << logger_.lines().back();
    }
}

// The service takes ownership of the raw context pointer: destroying one service raises the
// counter of its own context to 1 and leaves the other alone. The counters are declared before the
// services, so they still exist when the second context goes at the end.
TEST_F(ServiceTest, ServiceOwnsItsHostContext)
{
    int first = 0;
    int second = 0;
    auto a = std::make_unique<UStQ71DataProcessingService>(&validator_, nullptr, 0, 0, oxa2::kProcessingInfoList,
                                                           new CountingContext(first));
    auto b = std::make_unique<UStQ71DataProcessingService>(&validator_, nullptr, 0, 0, oxa2::kProcessingInfoList,
                                                           new CountingContext(second));
    a.reset();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_NE(b->getHostContext(), nullptr);
}

}  // namespace
}  // namespace tavo::ustq71
