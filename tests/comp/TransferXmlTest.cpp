// Reading a delivery's transfer XML into blocks and writing the blocks back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comp/FakeMeta.h"
#include "comp/tavooxa2/OXAEErklDaten.h"
#include "comp/tavooxa2/OXANutzdatenListe.h"
#include "comp/tavooxa2/HostSettingsZugriff.h"
#include "comp/tavooxa2/ResultCodes.h"
#include "comp/tavooxa2/TransferXmlReader.h"
#include "comp/tavooxa2/TransferXmlWriter.h"
#include "host/ControlData.h"
#include "host/HostLogger.h"
#include "host/HostProgress.h"
#include "host/HostSettings.h"
#include "host/ProcessingData.h"
#include "korvelrules/engine/KorvelRulesException.h"
#include "korvelrules/kxml/KXMLReader.h"
#include "support/TransferReading.h"
#include "util/xml/XmlStreamWriter.h"

namespace tavo::oxa2 {
namespace {

using testing::FakeMeta;
using testing::FakeReader;
using testing::FakeWriter;

// Both arguments go in unescaped, so a test can pass broken markup on purpose. The header version
// is fixed at 11, which is the value the reading test later expects from getHeaderVersion.
std::string block(const std::string& header, const std::string& nutzdaten)
{
    return "<Nutzdatenblock><NutzdatenHeader version=\"11\">" + header + "</NutzdatenHeader>" + nutzdaten +
           "</Nutzdatenblock>";
}

// The blocks stand directly between the DatenTeil tags with no white space around them. The offset
// check in the reading test depends on this, because it expects the content of the DatenTeil to
// begin with the first block's tag and to end with the last one's. An empty argument gives a
// DatenTeil without blocks.
std::string delivery(const std::string& bloecke)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Korvel xmlns=\"http://www.example.invalid/korvelxml/schema/v11\" version=\"11\">"
           "<TransferHeader version=\"11\"/><DatenTeil>" +
           bloecke + "</DatenTeil></Korvel>";
}

// The reading test compares this text byte for byte with what the fake reader was handed, so it
// must not be reformatted on one side alone.
const std::string kPayload = "<Q71 version=\"2023\"><Vorsatz><StNr>1</StNr></Vorsatz></Q71>";

// Shared ground for the reading tests: each call of read() replaces the delivery, while the log
// and the progress records go on growing over the whole test. A test that reads more than once
// therefore clears the log in between if it wants to compare exact lines.
class TransferXmlReadTest : public ::testing::Test {
protected:
    void SetUp() override { host::installProgress(&progress_); }
    // The recorder is taken out again while the fixture still exists, so the host is not left with
    // a pointer to a destroyed member when the next test starts.
    void TearDown() override { host::installProgress(nullptr); }

    // Each call builds a new ProcessingData and drops the one before, so anything fetched through
    // liste() has to be fetched again afterwards. The last argument asks for the blocks that the
    // tests cast to OXAEErklDaten; the test for plain blocks passes false and calls readNutzdaten
    // itself.
    int read(const std::string& xml)
    {
        daten_ = std::make_unique<host::ProcessingData>(xml, std::make_unique<host::ControlData>());
        return readNutzdaten(nullptr, daten_.get(), &reader_, true);
    }

    // Needs a delivery in daten_, so read() or an assignment must come first. The result is null
    // both when no list was handed over and when the object there has another type, which is why
    // tests check it before they use it.
    OXANutzdatenListe* liste() { return dynamic_cast<OXANutzdatenListe*>(daten_->getNutzdaten()); }

    // A log line is the level, a space and the text. Searching backwards from position 0 can match
    // at the very start alone, so "4 Kein OXA-Reader vorhanden" is kept as "Kein OXA-Reader
    // vorhanden", while a line of level 14 is passed over.
    std::vector<std::string> errorLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : logger_.lines()) {
            if (line.rfind("4 ", 0) == 0) {
                lines.push_back(line.substr(2));
            }
        }
        return lines;
    }

    host::HostLogger logger_;
    // Takes the address of logger_, so it has to be declared after it: members are destroyed in
    // reverse order, and the logging then ends before the logger goes away.
    host::ScopedLogging logging_{&logger_, nullptr};
    host::ProgressRecorder progress_;
    FakeReader reader_;
    std::unique_ptr<host::ProcessingData> daten_;
};

// One row of the table of unreadable deliveries. The name becomes part of the test's name, so it
// has to be unique within the table and made of letters, digits or underscores.
struct BrokenDelivery {
    const char* name;
    std::string xml;
    int code;
    std::string logText;  // the start of the level-4 line
};

// The read fixture already derives from ::testing::Test, so only the parameter interface is added
// here; TestWithParam would bring in a second Test base and make the class ambiguous.
class BrokenDeliveryTest : public TransferXmlReadTest, public ::testing::WithParamInterface<BrokenDelivery> {};

// A failed read must leave the delivery without a list, even when earlier blocks were in order, as
// in the row TwoNutzdaten whose first block is complete.
TEST_P(BrokenDeliveryTest, AnswersItsCodeAndHandsNoListOver)
{
    const BrokenDelivery& fall = GetParam();
    EXPECT_EQ(read(fall.xml), fall.code);
    EXPECT_EQ(daten_->getNutzdaten(), nullptr);
    const std::vector<std::string> lines = errorLines();
    // Stops the test here, because front() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    // Compares the beginning alone, since some messages go on with the parser's own wording. The
    // full line is printed on failure.
    EXPECT_EQ(lines.front().substr(0, fall.logText.size()), fall.logText) << lines.front();
}

// Holds just a ticket and a receiver, so blocks built with it leave out the optional manufacturer,
// supplier and additional parts.
const std::string kHeader = "<NutzdatenTicket>T1</NutzdatenTicket><Empfaenger id=\"F\">9198</Empfaenger>";

// A missing DatenTeil and a wrong root share one code and text, so a DatenTeil counts only below
// Korvel. Block numbers in the messages start at 1: in TwoNutzdaten the second block has two
// payload elements, hence "2. Nutzdatenblocks". The Doctype row declares its entity properly and
// is still refused as unreadable. BadReference names just the first words of its message. The
// closing lambda turns each row's name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenDeliveryTest,
    ::testing::Values(
        BrokenDelivery{"NoDatenTeil", "<Korvel><TransferHeader/></Korvel>", 610301252,
                       "Keinen DatenTeil in den XML-Daten gefunden"},
        BrokenDelivery{"OtherRoot", "<Anders><DatenTeil/></Anders>", 610301252,
                       "Keinen DatenTeil in den XML-Daten gefunden"},
        BrokenDelivery{"NoBlock", delivery(""), 610301006, "Kein Nutzdatenblock in den XML-Daten gefunden"},
        BrokenDelivery{"TwoNutzdaten",
                       delivery(block(kHeader, "<Nutzdaten>" + kPayload + "</Nutzdaten>") +
                                block(kHeader, "<Nutzdaten/><Nutzdaten/>")),
                       610301109, "Mehrere Nutzdaten-Elemente innerhalb des 2. Nutzdatenblocks gefunden"},
        BrokenDelivery{"NoNutzdaten", delivery(block(kHeader, "")), 610301006,
                       "Kein Nutzdaten-Element innerhalb des 1. Nutzdatenblock gefunden"},
        BrokenDelivery{"Unreadable", "<Korvel><DatenTeil>", 610301006, "Fehler beim Lesen der XML-Daten: "},
        BrokenDelivery{"Doctype",
                       "<?xml version=\"1.0\"?><!DOCTYPE Korvel [<!ENTITY a \"b\">]><Korvel><DatenTeil>" +
                           block(kHeader, "<Nutzdaten>&a;</Nutzdaten>") + "</DatenTeil></Korvel>",
                       610301006, "Fehler beim Lesen der XML-Daten: "},
        BrokenDelivery{"ExternalEntity",
                       "<!DOCTYPE Korvel SYSTEM \"file:///etc/passwd\"><Korvel><DatenTeil/></Korvel>", 610301006,
                       "Fehler beim Lesen der XML-Daten: "},
        BrokenDelivery{"BadReference", delivery(block("<NutzdatenTicket>&bogus;</NutzdatenTicket>",
                                                      "<Nutzdaten>x</Nutzdaten>")),
                       610301006, "Fehler beim"}),
    [](const ::testing::TestParamInfo<BrokenDelivery>& info) { return std::string(info.param.name); });

TEST_F(TransferXmlReadTest, ReadsHeadersPayloadsAndReportsProgress)
{
    // Stands in for the payload reader and fills each of the context's targets with a different
    // value, so a mix-up between them would show in the checks below. It ignores the payload text,
    // so it also accepts the second block's plain "x".
    reader_.lies = [](const std::string&, korvelrules_51_0::KXMLReadContext& c, korvelrules_51_0::KXMLMeldungen&) {
        // Path and indices together make up the key. The lookup of the private number further down
        // has to repeat both to find "K-1".
        const OXAIdentifier feld("/USt2A/E3000901", OXAIdentifier::Indices{1, 1});
        c.daten->addWert(&feld, "Muster GmbH");
        c.aliasDaten->addWert(&feld, "K-1");
        c.murnDaten->setMurnId("M-1");
        c.steuerungsInformation->setArt("Q71");
        c.steuerungsInformation->setVersion("2023");
        c.steuerungsInformation->setAnhaengeVersion("1");
    };
    // Contains a named and a numeric reference to show that header texts arrive decoded: &amp;
    // becomes "&", and &#252; becomes U+00FC, which is the two bytes C3 BC in UTF-8. The two Info
    // elements must keep their order.
    const std::string full = "<NutzdatenTicket>T1</NutzdatenTicket><Empfaenger id=\"F\">9198</Empfaenger>"
                             "<Hersteller><ProduktName>P &amp; Q</ProduktName><ProduktVersion>1.0</ProduktVersion>"
                             "</Hersteller><DatenLieferant>M&#252;ller</DatenLieferant>"
                             "<Zusatz><Info>a</Info><Info>b</Info></Zusatz>";
    const std::string xml = delivery(block(full, "<Nutzdaten>" + kPayload + "</Nutzdaten>") +
                                     block("<NutzdatenTicket>T2</NutzdatenTicket>", "<Nutzdaten>x</Nutzdaten>"));
    // The following checks dereference the list and index into it, so the test has to stop here if
    // the read failed.
    ASSERT_EQ(read(xml), 0);
    ASSERT_NE(liste(), nullptr);
    ASSERT_EQ(liste()->size(), 2u);
    const auto& erster = dynamic_cast<const OXAEErklDaten&>(liste()->at(0));
    EXPECT_EQ(erster.getNutzdatenTicket(), "T1");
    EXPECT_EQ(erster.getHeaderVersion(), "11");
    EXPECT_EQ(erster.getEmpfaenger(), "9198");
    EXPECT_EQ(erster.getEmpfaengerId(), "F");
    EXPECT_EQ(erster.getProduktName(), "P & Q");
    EXPECT_EQ(erster.getProduktVersion(), "1.0");
    EXPECT_EQ(erster.getDatenLieferant(), "M\xC3\xBCller");
    EXPECT_EQ(erster.getZusatzInfos(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(erster.getArt(), "Q71");
    EXPECT_EQ(erster.getVersion(), "2023");
    EXPECT_EQ(erster.getAnhaengeVersion(), "1");
    EXPECT_EQ(erster.getMurnDaten().getMurnId(), "M-1");
    EXPECT_EQ(erster.getPrivateKennnummer(OXAIdentifier("/USt2A/E3000901", OXAIdentifier::Indices{1, 1})), "K-1");
    // The reader gets the content of the Nutzdaten element without the element's own tags.
    EXPECT_EQ(reader_.gelesen.front(), kPayload);

    const auto& zweiter = liste()->at(1);
    // A block with nothing but a ticket gives empty values for the other header fields and must
    // not inherit those of the block before it.
    EXPECT_TRUE(zweiter.getZusatzInfos().empty());
    EXPECT_EQ(zweiter.getEmpfaenger(), "");
    // One report comes before the first block and one after each block, so two blocks give 0, 1
    // and 2 out of 2. The writer's test expects the same steps with 20 in place of 10.
    EXPECT_EQ(progress_.reports(), (std::vector<host::ProgressReport>{{10, 0, 2}, {10, 1, 2}, {10, 2, 2}}));

    ASSERT_TRUE(daten_->hasDatenTeil());
    // Start and length are byte offsets into the very text that was passed in, and they cover what
    // lies between the DatenTeil tags. The 16 and 17 below are the lengths of the opening and the
    // closing block tag.
    const std::string datenTeil = xml.substr(daten_->datenTeilStart(), daten_->datenTeilLength());
    EXPECT_EQ(datenTeil.substr(0, 16), "<Nutzdatenblock>");
    EXPECT_EQ(datenTeil.substr(datenTeil.size() - 17), "</Nutzdatenblock>");
}

// Covers three ways for the payload reader to fail: it reports messages, it throws its own
// XMLException, or it throws some other standard exception. The first two share a code, and the
// third has its own.
TEST_F(TransferXmlReadTest, ReaderFailuresAnswerTheirCodes)
{
    const std::string xml = delivery(block(kHeader, "<Nutzdaten>" + kPayload + "</Nutzdaten>"));
    reader_.lies = [](const std::string&, korvelrules_51_0::KXMLReadContext&, korvelrules_51_0::KXMLMeldungen& m) {
        // The line break must come out as a backslash and an "n", so that one message stays one
        // log line.
        m.emplace_back("E1", "erster\nFehler");
        m.emplace_back("E2", "zweiter");
    };
    EXPECT_EQ(read(xml), 610301006);
    EXPECT_EQ(errorLines(), (std::vector<std::string>{"Das Einlesen durch den OXA-Reader hat 2 Fehler geliefert: ",
                                                      "Einlesefehler: Code E1; Text \"erster\\nFehler\"",
                                                      "Einlesefehler: Code E2; Text \"zweiter\""}));

    // The logger keeps its lines across reads; without clearing it, the exact comparison below
    // would still see the messages of the previous failure.
    logger_.clear();
    reader_.lies = [](const std::string&, korvelrules_51_0::KXMLReadContext&, korvelrules_51_0::KXMLMeldungen&) {
        throw korvelrules_51_0::XMLException("", "", "", "kaputt");
    };
    EXPECT_EQ(read(xml), 610301006);
    EXPECT_EQ(errorLines(), std::vector<std::string>{"XMLException aufgetreten, Nachricht: kaputt"});

    logger_.clear();
    reader_.lies = [](const std::string&, korvelrules_51_0::KXMLReadContext&, korvelrules_51_0::KXMLMeldungen&) {
        throw std::runtime_error("anders");
    };
    EXPECT_EQ(read(xml), 610001001);
    EXPECT_EQ(errorLines(), std::vector<std::string>{"Laufzeitfehler aufgetreten, Nachricht: anders"});
    EXPECT_EQ(daten_->getNutzdaten(), nullptr);
}

TEST_F(TransferXmlReadTest, MissingReaderAnswers610301001)
{
    // Goes around read(), which passes the fake reader each time. The delivery itself is well
    // formed, so the missing reader is what causes the answer.
    daten_ = std::make_unique<host::ProcessingData>(delivery(block(kHeader, "<Nutzdaten/>")), nullptr);
    EXPECT_EQ(readNutzdaten(nullptr, daten_.get(), nullptr, true), 610301001);
    EXPECT_EQ(errorLines(), std::vector<std::string>{"Kein OXA-Reader vorhanden"});
}

TEST_F(TransferXmlReadTest, PlainBlocksCarryTheirBlockPath)
{
    daten_ = std::make_unique<host::ProcessingData>(
        delivery(block(kHeader, "<Nutzdaten/>") + block(kHeader, "<Nutzdaten/>")), nullptr);
    ASSERT_EQ(readNutzdaten(nullptr, daten_.get(), &reader_, false), 0);
    // Positions in the path start at 1, so the list's element 1 is the second Nutzdatenblock.
    // Nutzdaten is counted anew inside its own block and stays at 1.
    EXPECT_EQ(liste()->at(1).getBlockPfad(), "/Korvel[1]/DatenTeil[1]/Nutzdatenblock[2]/Nutzdaten[1]");
    // With false as the last argument the blocks are of a plainer type, so the pointer cast gives
    // null instead of throwing.
    EXPECT_EQ(dynamic_cast<OXAErklDaten*>(&liste()->at(0)), nullptr);
}

// Reads each delivery twice, once with the form reader itself and once through a ForwardingReader
// around it, and takes the second outcome as the expected one. A row therefore states no code or
// value of its own: a malformed delivery passes when both ways fail with the same code, log lines
// and progress.
TEST(TransferXmlReadOneParse, ReadsEveryDeliveryAsTheFullScanDoes)
{
    const korvelrules_51_0::KXMLReader formReader("Q71", "", false, "", false, false);
    const q71support::ForwardingReader reference(formReader);
    const std::string q71 = "<Q71 xmlns=\"urn:q71\" version=\"2023\">";
    // Combines a reference, a repeated element, a nested group and a character of four UTF-8
    // bytes, so that differences in decoding, counting or nesting show up in the values.
    const std::string gut = q71 + "<USt2A><E1>a &amp; b</E1><E1>2</E1><G><E2>\xF0\x9F\x98\x80</E2></G></USt2A></Q71>";
    const std::string nutzdaten = "<Nutzdaten>" + gut + "</Nutzdaten>";
    // The loop puts 251 elements around E9. With Q71 on top the payload is 253 levels deep, and
    // the four envelope elements make that 257 for the whole delivery. A nesting limit of 256
    // would thus be passed by the delivery but not by the payload on its own.
    std::string tief = "<E9>1</E9>";
    for (int k = 0; k < 251; ++k) {
        tief = "<T>" + tief + "</T>";
    }
    // The rows are independent, except that index 1, TwoBlocks, is picked out by number after the
    // loops; a row inserted before it would change what those checks read. The NulByte row builds
    // its zero byte with a std::string constructor, because in a plain literal the text would end
    // at that byte when converted.
    const struct {
        const char* name;
        std::string xml;
    } faelle[] = {
        {"OneBlock", delivery(block(kHeader, nutzdaten))},
        {"TwoBlocks", delivery(block(kHeader, nutzdaten) + block(kHeader, "<Nutzdaten>\r\n" + gut + "\r\n</Nutzdaten>"))},
        {"ByteOrderMarkAndCrLf", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<Korvel><DatenTeil>\r\n" +
                                     block(kHeader, nutzdaten) + "\r\n</DatenTeil></Korvel>"},
        {"TwoByteOrderMarks", "\xEF\xBB\xBF\xEF\xBB\xBF" + delivery(block(kHeader, nutzdaten))},
        {"PrefixesOfThePayload",
         delivery(block(kHeader, "<Nutzdaten><p:Q71 xmlns:p=\"urn:q\" version=\"2023\"><p:E1>1</p:E1></p:Q71></Nutzdaten>"))},
        {"PrefixOfTheEnvelope", "<k:Korvel xmlns:k=\"urn:k\"><k:DatenTeil>" +
                                    block(kHeader, "<Nutzdaten><k:Q71 version=\"2023\"/></Nutzdaten>") +
                                    "</k:DatenTeil></k:Korvel>"},
        {"MalformedFirstPayload", delivery(block(kHeader, "<Nutzdaten>" + q71 + "<E1></E2></Q71></Nutzdaten>"))},
        {"MalformedSecondPayload",
         delivery(block(kHeader, nutzdaten) + block(kHeader, "<Nutzdaten>" + q71 + "&nix;</Q71></Nutzdaten>"))},
        {"TwoPayloadsThenMalformed", delivery(block(kHeader, nutzdaten + nutzdaten) +
                                              block(kHeader, "<Nutzdaten><Q71 a=\"1\" a=\"2\"/></Nutzdaten>"))},
        {"DeclarationInThePayload", delivery(block(kHeader, "<Nutzdaten><?xml version=\"1.0\"?>" + gut + "</Nutzdaten>"))},
        {"MarkInThePayload", delivery(block(kHeader, "<Nutzdaten>\xEF\xBB\xBF" + gut + "</Nutzdaten>"))},
        {"TextBesideTheRoot", delivery(block(kHeader, "<Nutzdaten>\n x" + gut + "</Nutzdaten>"))},
        {"TooDeepForTheDelivery", delivery(block(kHeader, "<Nutzdaten>" + q71 + tief + "</Q71></Nutzdaten>"))},
        {"EmptyPayload", delivery(block(kHeader, "<Nutzdaten></Nutzdaten>"))},
        {"SelfClosedPayload", delivery(block(kHeader, nutzdaten) + block(kHeader, "<Nutzdaten/>"))},
        {"TwoPayloadsInABlock", delivery(block(kHeader, nutzdaten + nutzdaten))},
        {"PayloadOffThePath", delivery(block(kHeader, "<X>" + nutzdaten + "</X>" + nutzdaten))},
        {"SecondDatenTeil", "<Korvel><DatenTeil>" + block(kHeader, nutzdaten) + "</DatenTeil><DatenTeil>" +
                                block(kHeader, nutzdaten) + "</DatenTeil></Korvel>"},
        {"BlockInsideABlock", delivery(block(kHeader, block(kHeader, nutzdaten)))},
        {"BlankPayload", delivery(block(kHeader, "<Nutzdaten> \n </Nutzdaten>"))},
        {"NoVersion", delivery(block(kHeader, "<Nutzdaten><Q71><E1>1</E1></Q71></Nutzdaten>"))},
        {"NoPayload", delivery(block(kHeader, "") + block(kHeader, nutzdaten))},
        {"Version11", "<?xml version=\"1.1\"?><Korvel><DatenTeil>" + block(kHeader, nutzdaten) + "</DatenTeil></Korvel>"},
        {"DocumentType", "<!DOCTYPE Korvel><Korvel><DatenTeil>" + block(kHeader, nutzdaten) + "</DatenTeil></Korvel>"},
        {"BrokenHeader", delivery(block("<NutzdatenTicket>&bogus;</NutzdatenTicket>", nutzdaten))},
        {"BrokenAfterTheDatenTeil", delivery(block(kHeader, nutzdaten)) + "<x>"},
        {"OtherEncoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Korvel><DatenTeil>" +
                              block(kHeader, nutzdaten) + "</DatenTeil></Korvel>"},
        // Namespaces: the payload reader's parser sees a payload without the envelope around it.
        {"UnboundPrefix", delivery(block(kHeader, "<Nutzdaten><p:Q71 version=\"2023\"/></Nutzdaten>"))},
        {"PrefixOfTheNutzdatenElement",
         delivery(block(kHeader, "<Nutzdaten xmlns:p=\"urn:p\"><p:Q71 version=\"2023\"><E1>1</E1></p:Q71></Nutzdaten>"))},
        {"AttributePrefixOfTheEnvelope", "<Korvel xmlns:a=\"urn:a\"><DatenTeil>" +
                                             block(kHeader, "<Nutzdaten><Q71 version=\"2023\" a:x=\"1\"/></Nutzdaten>") +
                                             "</DatenTeil></Korvel>"},
        {"SchemaInstanceOfTheEnvelope",
         "<Korvel xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><DatenTeil>" +
             block(kHeader, "<Nutzdaten><Q71 version=\"2023\" xsi:schemaLocation=\"a b\"/></Nutzdaten>") +
             "</DatenTeil></Korvel>"},
        {"SchemaInstanceOfThePayload",
         delivery(block(kHeader, "<Nutzdaten><Q71 xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                 "xsi:schemaLocation=\"a b\" version=\"2023\"><E1>1</E1></Q71></Nutzdaten>"))},
        {"DefaultNamespaceRedefined",
         delivery(block(kHeader, "<Nutzdaten><Q71 xmlns=\"urn:a\" version=\"2023\"><E1 xmlns=\"urn:b\">1</E1>"
                                 "<E1 xmlns=\"\">2</E1></Q71></Nutzdaten>"))},
        {"PrefixRedefinedInside",
         delivery(block(kHeader, "<Nutzdaten><p:Q71 xmlns:p=\"urn:a\" version=\"2023\"><p:E1 xmlns:p=\"urn:b\">1"
                                 "</p:E1><p:E2>2</p:E2></p:Q71></Nutzdaten>"))},
        {"PrefixOutOfScope",
         delivery(block(kHeader, "<Nutzdaten><Q71 version=\"2023\"><G xmlns:p=\"urn:a\"><p:E1>1</p:E1></G>"
                                 "<p:E2>2</p:E2></Q71></Nutzdaten>"))},
        {"DuplicateAttributesByNamespace",
         delivery(block(kHeader, "<Nutzdaten><Q71 xmlns:a=\"urn:x\" xmlns:b=\"urn:x\" a:z=\"1\" b:z=\"2\" "
                                 "version=\"2023\"/></Nutzdaten>"))},
        {"DuplicateAttributes", delivery(block(kHeader, "<Nutzdaten><Q71 version=\"1\" version=\"2\"/></Nutzdaten>"))},
        {"XmlPrefixRebound",
         delivery(block(kHeader, "<Nutzdaten><Q71 xmlns:xml=\"urn:x\" version=\"2023\"/></Nutzdaten>"))},
        {"PrefixUndeclared",
         delivery(block(kHeader, "<Nutzdaten><p:Q71 xmlns:p=\"urn:a\" version=\"2023\"><E1 xmlns:p=\"\">1</E1>"
                                 "</p:Q71></Nutzdaten>"))},
        {"XmlnsAsElementPrefix", delivery(block(kHeader, "<Nutzdaten><xmlns:Q71 version=\"2023\"/></Nutzdaten>"))},
        {"XmlSpace", delivery(block(kHeader, "<Nutzdaten><Q71 version=\"2023\"><E1 xml:space=\"preserve\"> 1 </E1>"
                                              "</Q71></Nutzdaten>"))},
        {"PrefixedNutzdaten", "<k:Korvel xmlns:k=\"urn:k\"><k:DatenTeil><k:Nutzdatenblock>" + kHeader +
                                  "<k:Nutzdaten>" + gut + "</k:Nutzdaten></k:Nutzdatenblock></k:DatenTeil></k:Korvel>"},
        {"AttributesOfNutzdaten", delivery(block(kHeader, "<Nutzdaten a=\"1\" xmlns=\"urn:n\">" + gut + "</Nutzdaten>"))},
        // Texts and references the two parsers' scanners might take apart.
        {"AttributeNormalisation",
         delivery(block(kHeader, "<Nutzdaten><Q71 version=\" 20\t23\r\n&#10;&#9;x &lt;&amp;&quot;\" art=\'a\"b\'>"
                                 "<E1>1</E1></Q71></Nutzdaten>"))},
        {"NulReference", delivery(block(kHeader, "<Nutzdaten>" + q71 + "<E1>&#0;</E1></Q71></Nutzdaten>"))},
        {"SurrogateReference", delivery(block(kHeader, "<Nutzdaten>" + q71 + "<E1>&#xD800;</E1></Q71></Nutzdaten>"))},
        {"ReferenceBeyondUnicode",
         delivery(block(kHeader, "<Nutzdaten>" + q71 + "<E1>&#x110000;</E1></Q71></Nutzdaten>"))},
        {"NonCharacterReference", delivery(block(kHeader, "<Nutzdaten>" + q71 + "<E1>&#xFFFE;</E1></Q71></Nutzdaten>"))},
        {"ControlReference", delivery(block(kHeader, "<Nutzdaten>" + q71 + "<E1>&#1;</E1></Q71></Nutzdaten>"))},
        {"AstralReference",
         delivery(block(kHeader, "<Nutzdaten>" + q71 + "<E1>&#x1F600;&#xE9;&#x20AC;</E1></Q71></Nutzdaten>"))},
        {"CdataEndInText", delivery(block(kHeader, "<Nutzdaten>" + q71 + "<E1>a]]>b</E1></Q71></Nutzdaten>"))},
        {"CdataSection", delivery(block(kHeader, "<Nutzdaten>" + q71 + "<E1><![CDATA[a<b]]>&amp;</E1></Q71></Nutzdaten>"))},
        {"CommentAndInstruction",
         delivery(block(kHeader, "<Nutzdaten><!--c--><?pi x?>" + q71 + "<E1><!--c-->1<?pi y?>2</E1></Q71></Nutzdaten>"))},
        {"NulByte", delivery(block(kHeader, "<Nutzdaten>" + q71 + "<E1>a" + std::string(1, '\0') + "b</E1></Q71></Nutzdaten>"))},
        {"ManyReferences",
         delivery(block(kHeader, "<Nutzdaten>" + q71 + "<E1>" + [] {
             std::string viele;
             // Each round adds two references, so the element carries 600 of them and decodes to
             // "&A" repeated 300 times.
             for (int k = 0; k < 300; ++k) {
                 viele += "&amp;&#65;";
             }
             return viele;
         }() + "</E1></Q71></Nutzdaten>"))},
        {"CrLfInText", delivery(block(kHeader, "<Nutzdaten>\r\n" + q71 + "\r\n<E1>a\r\nb\rc</E1></Q71></Nutzdaten>"))},
        {"InvalidUtf8", delivery(block(kHeader, "<Nutzdaten>" + q71 + "<E1>\xC3\x28</E1></Q71></Nutzdaten>"))},
        {"DoctypeInThePayload", delivery(block(kHeader, "<Nutzdaten><!DOCTYPE Q71>" + gut + "</Nutzdaten>"))},
        {"TwoRootsInThePayload", delivery(block(kHeader, "<Nutzdaten>" + gut + gut + "</Nutzdaten>"))},
        {"NoElementInThePayload", delivery(block(kHeader, "<Nutzdaten><!--nur--></Nutzdaten>"))},
        {"ColonInLocalName", delivery(block(kHeader, "<Nutzdaten>" + q71 + "<E:1:2>1</E:1:2></Q71></Nutzdaten>"))},
    };
    // Runs the whole table under the settings in force at the time of the call. The checks are
    // EXPECTs, so one differing row does not hide the others, and the suffix in the message tells
    // which pass it came from.
    const auto vergleiche = [&](const char* wie) {
        for (const auto& fall : faelle) {
            // Both readings go through the same helper with the same text, so the reader passed in
            // is the one thing that differs between them.
            const q71support::TransferReadOutcome erwartet = q71support::readTransfer(fall.xml, reference);
            const q71support::TransferReadOutcome gelesen = q71support::readTransfer(fall.xml, formReader);
            EXPECT_EQ(gelesen.code, erwartet.code) << fall.name << wie;
            EXPECT_EQ(gelesen.lines, erwartet.lines) << fall.name << wie;
            EXPECT_EQ(gelesen.progress, erwartet.progress) << fall.name << wie;
            EXPECT_EQ(gelesen.values, erwartet.values) << fall.name << wie;
            EXPECT_EQ(gelesen.datenTeilStart, erwartet.datenTeilStart) << fall.name << wie;
            EXPECT_EQ(gelesen.datenTeilLength, erwartet.datenTeilLength) << fall.name << wie;
        }
    };
    vergleiche("");
    // With the rule trace on, the payload reader logs every field it adds and its whole result.
    host::HostSettings settings;
    settings.set(kEinstellungRegelTrace, "true");
    // The host gets a pointer to the local object, so the settings must be withdrawn before this
    // function ends. The EXPECTs in between do not leave the function, so a failed check still
    // gets there.
    host::installSettings(&settings);
    vergleiche(" (trace)");
    // Makes sure the trace was really on. Without it the second pass could merely repeat the first
    // and prove nothing about the extra log lines.
    EXPECT_GT(q71support::readTransfer(faelle[1].xml, formReader).lines.size(), 20u);
    host::withdrawSettings();
    // Guards against a comparison of two empty outcomes: TwoBlocks must really deliver values, and
    // after the settings are withdrawn it has to read as before.
    EXPECT_EQ(q71support::readTransfer(faelle[1].xml, formReader).values.size(), 8u);
}

class TransferXmlWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::installProgress(&progress_);
        // Registers the fake under the name by which the writing code looks for its writer, as a
        // pointer to the const interface. A FakeMeta without this entry is used below to provoke
        // the error for a missing writer.
        meta_.entity.werte["XMLWriter"] = static_cast<const korvelrules_51_0::IXMLWriter*>(&writer_);
    }
    void TearDown() override { host::installProgress(nullptr); }

    host::HostLogger logger_;
    host::ScopedLogging logging_{&logger_, nullptr};
    host::ProgressRecorder progress_;
    FakeWriter writer_;
    FakeMeta meta_;
};

// The first block has nearly every header part filled and the second just its version, which shows
// side by side what is left out and what is written even when empty.
TEST_F(TransferXmlWriteTest, WritesHeaderShapesAndPayloadsInListOrder)
{
    OXANutzdatenListe liste;
    auto voll = std::make_unique<OXAEErklDaten>();
    voll->setNutzdatenTicket("T1");
    voll->setHeaderVersion("11");
    voll->setEmpfaengerId("F");
    voll->setEmpfaenger("9198");
    // The product name stays unset, so the Hersteller element must appear with the version as its
    // single child.
    voll->setProduktVersion("2.0");
    voll->setDatenLieferant("A & B");
    voll->addZusatzInfo("i1");
    voll->setZeitraum("2023");
    voll->getMurnDaten().setMurnId("M");
    liste.add(std::move(voll));
    auto leer = std::make_unique<OXAEErklDaten>();
    leer->setHeaderVersion("11");
    liste.add(std::move(leer));

    // Starts with old content to show that the output is replaced and not appended to: the
    // comparison below begins at position 0.
    std::string out = "alt";
    ASSERT_EQ(writeNutzdaten(nullptr, &meta_, &liste, out, true), 0);
    // Header lines end in CR LF and are indented by tabs, but the payload stays on the line of its
    // element exactly as the fake writer produced it. That text is not well-formed XML, so it also
    // shows that the payload is neither parsed nor escaped.
    const std::string expected =
        "<Nutzdatenblock>\r\n"
        "\t<NutzdatenHeader version=\"11\">\r\n"
        "\t\t<NutzdatenTicket>T1</NutzdatenTicket>\r\n"
        "\t\t<Empfaenger id=\"F\">9198</Empfaenger>\r\n"
        "\t\t<Hersteller>\r\n"
        "\t\t\t<ProduktVersion>2.0</ProduktVersion>\r\n"
        "\t\t</Hersteller>\r\n"
        "\t\t<DatenLieferant>A &amp; B</DatenLieferant>\r\n"
        "\t\t<Zusatz>\r\n"
        "\t\t\t<Info>i1</Info>\r\n"
        "\t\t</Zusatz>\r\n"
        "\t</NutzdatenHeader>\r\n"
        "\t<Nutzdaten><Vorsatz/Zeitraum>2023</><murn>M</murn></Nutzdaten>\r\n"
        "</Nutzdatenblock>";
    // Has to stop on a mismatch, because the substr call that follows throws if the output is
    // shorter than the expected block.
    ASSERT_EQ(out.substr(0, expected.size()), expected);
    const std::string second = out.substr(expected.size());
    // Ticket and receiver are written even without a value, whereas Hersteller and Zusatz vanish
    // when there is nothing to put in them.
    EXPECT_NE(second.find("<NutzdatenTicket/>"), std::string::npos) << second;
    EXPECT_NE(second.find("<Empfaenger id=\"\""), std::string::npos) << second;
    EXPECT_EQ(second.find("Hersteller"), std::string::npos);
    EXPECT_EQ(second.find("Zusatz"), std::string::npos);
    // The blocks are meant to stand inside an envelope that declares the namespace, so they must
    // not declare it again.
    EXPECT_EQ(out.find("xmlns"), std::string::npos);
    EXPECT_EQ(progress_.reports(), (std::vector<host::ProgressReport>{{20, 0, 2}, {20, 1, 2}, {20, 2, 2}}));
}

// The envelope as the stream writer with indentation writes it, element by element: what the
// block writer must give byte for byte, whatever the header holds.
std::string envelopeByStreamWriter(const OXADaten& block, const std::string& payload)
{
    const std::string& ns = getTransferNamespace();
    std::string out;
    util::xml::XmlStreamWriter xml(out, "UTF-8", true);
    xml.setDefaultNamespace(ns);
    // Tells the writer that the default namespace is already known from outside. It has to be set
    // before the first element is started, or that element would carry an xmlns attribute the
    // block writer does not give.
    xml.setDefaultNamespaceDeclared(true);
    xml.writeStartElement(ns, "Nutzdatenblock");
    xml.writeStartElement(ns, "NutzdatenHeader");
    xml.writeAttribute("version", block.getHeaderVersion());
    xml.writeTextElement(ns, "NutzdatenTicket", block.getNutzdatenTicket());
    xml.writeStartElement(ns, "Empfaenger");
    xml.writeAttribute("id", block.getEmpfaengerId());
    xml.writeCharacters(block.getEmpfaenger());
    xml.writeEndElement();
    // Either of the two values is enough for the element; the one that is empty is then dropped by
    // the optional write.
    if (!block.getProduktName().empty() || !block.getProduktVersion().empty()) {
        xml.writeStartElement(ns, "Hersteller");
        xml.writeOptionalTextElement(ns, "ProduktName", block.getProduktName());
        xml.writeOptionalTextElement(ns, "ProduktVersion", block.getProduktVersion());
        xml.writeEndElement();
    }
    xml.writeOptionalTextElement(ns, "DatenLieferant", block.getDatenLieferant());
    // What counts is whether there are entries, not whether they hold text: a single empty info
    // still gives a Zusatz with one empty Info element.
    if (!block.getZusatzInfos().empty()) {
        xml.writeStartElement(ns, "Zusatz");
        for (const std::string& info : block.getZusatzInfos()) {
            xml.writeTextElement(ns, "Info", info);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(ns, "Nutzdaten");
    xml.writeRaw(payload);
    // Closes the two elements still open at this point, Nutzdaten and then Nutzdatenblock.
    xml.writeEndDocument();
    return out;
}

TEST_F(TransferXmlWriteTest, TheEnvelopeReadsAsTheStreamWriterWritesIt)
{
    // Mixes markup characters, both kinds of quotes, CR, LF and tab with characters of two and
    // four UTF-8 bytes. Used as an attribute and as element text, it covers the different escaping
    // rules of both places.
    const std::string sonder = "<a & \"b\" 'c'>\r\n\t\xC3\xA4\xF0\x9F\x98\x80";
    const struct {
        const char* name;
        std::vector<std::string> texte;  // version, ticket, receiver id, receiver, product, product version, supplier
        std::vector<std::string> zusatz;
    } table[] = {
        {"everything", {"11", "T1", "F", "9198", "P", "2.0", "A & B"}, {"i1", "i2"}},
        {"nothing", {"", "", "", "", "", "", ""}, {}},
        {"special characters everywhere", {sonder, sonder, sonder, sonder, sonder, sonder, sonder}, {sonder}},
        {"product name alone", {"11", "T", "F", "1", "P", "", ""}, {}},
        {"product version alone, empty infos", {"11", "T", "F", "1", "", "2", ""}, {"", "x", ""}},
        {"supplier after an empty ticket", {"11", "", "", "", "", "", "L"}, {""}},
    };
    for (const auto& row : table) {
        OXANutzdatenListe liste;
        // Two equal blocks show that nothing carries over from the first to the second, for
        // example an indentation level or an open element.
        for (int kopie = 0; kopie < 2; ++kopie) {
            auto block = std::make_unique<OXAEErklDaten>();
            block->setHeaderVersion(row.texte[0]);
            block->setNutzdatenTicket(row.texte[1]);
            block->setEmpfaengerId(row.texte[2]);
            block->setEmpfaenger(row.texte[3]);
            block->setProduktName(row.texte[4]);
            block->setProduktVersion(row.texte[5]);
            block->setDatenLieferant(row.texte[6]);
            for (const std::string& info : row.zusatz) {
                block->addZusatzInfo(info);
            }
            // Gives the fake writer its payload, "<Vorsatz/Zeitraum>2023</>", which the expected
            // envelope below repeats literally. No MurnId is set, so the murn part of the earlier
            // test is absent.
            block->setZeitraum("2023");
            liste.add(std::move(block));
        }
        std::string expected;
        for (std::size_t i = 0; i < liste.size(); ++i) {
            // The expected text is a plain concatenation, so the block writer must put nothing
            // between two blocks, not even a line break.
            expected += envelopeByStreamWriter(liste.at(i), "<Vorsatz/Zeitraum>2023</>");
        }
        std::string out;
        ASSERT_EQ(writeNutzdaten(nullptr, &meta_, &liste, out, true), 0) << row.name;
        EXPECT_EQ(out, expected) << row.name;
    }
}

TEST_F(TransferXmlWriteTest, FailuresAnswerTheirCodes)
{
    std::string out;
    // A missing list and an empty one are treated alike, and so, further down, are a missing meta
    // object and one without a writer.
    EXPECT_EQ(writeNutzdaten(nullptr, &meta_, nullptr, out, true), 610001017);
    OXANutzdatenListe leer;
    EXPECT_EQ(writeNutzdaten(nullptr, &meta_, &leer, out, true), 610001017);

    OXANutzdatenListe liste;
    liste.add(std::make_unique<OXAEErklDaten>());
    FakeMeta ohneWriter;
    EXPECT_EQ(writeNutzdaten(nullptr, &ohneWriter, &liste, out, true), 610001032);
    EXPECT_EQ(writeNutzdaten(nullptr, nullptr, &liste, out, true), 610001032);

    // Makes the fake throw in place of writing; the CR LF in the text is there for the log check
    // at the end.
    writer_.vorher = [] { throw korvelrules_51_0::XMLException("", "", "", "Wert\r\nfehlt"); };
    EXPECT_EQ(writeNutzdaten(nullptr, &meta_, &liste, out, true), 610001032);
    const std::vector<std::string> lines = logger_.lines();
    // The five failing calls leave five lines in call order: 0 and 1 for the lists, 2 and 3 for
    // the missing writer, 4 for the exception. A further call added above would shift these
    // indices.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "4 XML-Writer konnte nicht gefunden werden");
    EXPECT_EQ(lines[4], "4 Fehler beim Erstellen der Nutzdaten: Wert\\r\\nfehlt");
}

}  // namespace
}  // namespace tavo::oxa2
