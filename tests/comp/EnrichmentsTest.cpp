// The enrichments that fill fields of a block.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "comp/tavooxa2/Enrichments.h"
#include "comp/tavooxa2/OXAEErklDaten.h"
#include "generated/tavo_q71_2023/Meta_tavo_q71_2023.h"
#include "tests/comp/FakeMeta.h"
#include "tests/comp/StepFixtures.h"
#include "util/RandomGenerator.h"

namespace tavo::oxa2 {
namespace {

// Each row gets a fresh block whose target field already holds "alt", so a field that still reads
// "alt" shows that the step wrote nothing. Content is trimmed before the step decides: "
// \t2893\r\n" is written as "2893", while " \n " has nothing left after trimming and keeps "alt".
// The return code is 0 either way.
TEST(EnrichmentsTest, ContentIsTrimmedAndOnlyWrittenWhenNotEmpty)
{
    const OXAIdentifier ziel("/Vorsatz/Bundesfinanzamtsnummer", true);
    // The source is a member function pointer, so the same step class can copy any getter of the
    // block with that signature into the chosen field.
    AnreichernContent step(&OXADaten::getEmpfaenger, ziel);
    const struct {
        const char* empfaenger;
        const char* wert;
    } table[] = {{" \t2893\r\n", "2893"}, {"", "alt"}, {" \n ", "alt"}};
    for (const auto& row : table) {
        OXAEErklDaten block;
        block.addWert(&ziel, "alt");
        block.setEmpfaenger(row.empfaenger);
        EXPECT_EQ(step.process(nullptr, &block, nullptr, nullptr), 0);
        EXPECT_EQ(block.getWert(&ziel), row.wert) << row.empfaenger;
    }
}

TEST(EnrichmentsTest, FixedContentWritesItsValue)
{
    const OXAIdentifier ziel("/USt2A/Berech_USt/HinweisUSt_Info/HinweisUStBescheid", true);
    OXAEErklDaten block;
    EXPECT_EQ(AnreichernFixedContent("X", ziel).process(nullptr, &block, nullptr, nullptr), 0);
    EXPECT_EQ(block.getWert(&ziel), "X");
    // This second step runs on the same block on purpose: the "X" written above has to survive it.
    EXPECT_EQ(AnreichernFixedContent("", ziel).process(nullptr, &block, nullptr, nullptr), 0);
    EXPECT_EQ(block.getWert(&ziel), "X");
}

TEST(EnrichmentsTest, MappingInformationTakesTheTenthZusatzInfo)
{
    testing::StepHost h;
    AnreichernMappingInfos step(&tavo_q71_2023::getMetaInstanz());
    // The text is complete after construction; process only appends it to the block.
    EXPECT_EQ(step.getMappingInfo(), "#!Q71_2023_10.0");
    OXAEErklDaten block;
    // Nine entries are the most the block may hold before the step runs, because the mapping text
    // has to become the tenth and last one.
    for (int i = 0; i < 9; ++i) {
        block.addZusatzInfo("info " + std::to_string(i));
    }
    EXPECT_EQ(step.process(nullptr, &block, &h.context, nullptr), 0);
    ASSERT_EQ(block.getZusatzInfos().size(), 10u);
    EXPECT_EQ(block.getZusatzInfos().back(), "#!Q71_2023_10.0");
    // The second run meets a block that already holds ten entries. It has to refuse with its own
    // code and leave the list at ten, so a block cannot collect the mapping text twice.
    EXPECT_EQ(step.process(nullptr, &block, &h.context, nullptr), 610301200);
    EXPECT_EQ(block.getZusatzInfos().size(), 10u);
    EXPECT_TRUE(h.logged(4, "Fuer diese Datenartversion sind hoechstens 9 Elemente im Zusatz-Info-Element erlaubt"));
}

TEST(EnrichmentsTest, MappingInformationOfOtherMetadata)
{
    testing::FakeMeta meta;
    // VZbasiert is a bool and the other values are std::string, so each boost::any holds the type
    // meant for its key. The flag picks the middle part of the text: false gives AppVersion,
    // "#!X1_7_1.2_branch", and true gives VZ, "#!X1_2021_1.2_branch". The value "b" of
    // BranchUrsprung does not appear itself, only the suffix "_branch".
    meta.entity.werte = {{"Datenart", std::string("X1")}, {"VZ", std::string("2021")},
                         {"AppVersion", std::string("7")}, {"Version", std::string("1.2")},
                         {"VZbasiert", false},           {"BranchUrsprung", std::string("b")},
                         {"kXMLSchemaSpecificationVersion", std::string("2.0")}};
    EXPECT_EQ(AnreichernMappingInfos(&meta).getMappingInfo(), "#!X1_7_1.2_branch");
    meta.entity.werte["VZbasiert"] = true;
    EXPECT_EQ(AnreichernMappingInfos(&meta).getMappingInfo(), "#!X1_2021_1.2_branch");
    // After the erase the fake answers this key with an empty boost::any, and the constructor
    // already throws on it.
    meta.entity.werte.erase("kXMLSchemaSpecificationVersion");
    // The braces matter: with parentheses the statement would be parsed as the declaration of a
    // reference named meta, not as the creation of a temporary.
    EXPECT_THROW(AnreichernMappingInfos{&meta}, std::runtime_error);
}

// State data whose excluded texts the test chooses.
class Sperrtexte : public host::LandesDaten {
public:
    explicit Sperrtexte(std::set<std::string> texte) : texte_(std::move(texte)) {}
    // The step reaches this set through the ProcessingContext built with this object, which is how
    // a test steers the generator.
    std::set<std::string> getVerboteneZeichenfolgen() const override { return texte_; }

private:
    std::set<std::string> texte_;
};

TEST(EnrichmentsTest, TelephoneReferenceAvoidsZeroOAndTheExcludedTexts)
{
    testing::StepHost h;
    std::set<std::string> gesperrt;
    // Barring every character except A and B as a one-letter text leaves at most 2 * 2 * 2 = 8
    // references of three characters. Barring "AAA" as well leaves seven, so the random result can
    // be checked without knowing which one is drawn.
    for (const char c : util::RandomGenerator::kAlphabet) {
        if (c != 'A' && c != 'B') {
            gesperrt.insert(std::string(1, c));
        }
    }
    gesperrt.insert("AAA");
    Sperrtexte land(gesperrt);
    ProcessingContext context(nullptr, &land);
    OXAEErklDaten r;
    r.setNutzdatenTicket("T7");
    ASSERT_EQ(AnreichernTeleNummer(true).process(nullptr, &r, &context, &h.collector), 0);
    const std::string tele = r.getTeleNummer();
    ASSERT_EQ(tele.size(), 3u);
    EXPECT_EQ(tele.find_first_not_of("AB"), std::string::npos) << tele;
    EXPECT_NE(tele, "AAA");
    const OXAIdentifier feld("/Vorsatz/TeleNummer", true);
    EXPECT_EQ(r.getWert(&feld), tele);
    // The count is taken before the second step below is given the same collector.
    ASSERT_EQ(h.collector.teleNummern().size(), 1u);
    EXPECT_EQ(h.collector.teleNummern()[0].text, tele);
    EXPECT_EQ(h.collector.teleNummern()[0].nutzdatenTicket, "T7");
    EXPECT_TRUE(h.logged(1, "Telenummer wird generiert"));

    // The reference host's texts, the same on every call (each caller gets its own copy).
    const std::set<std::string> hostTexte{"HJ", "KZ", "NS", "SA", "SD", "SS"};
    std::set<std::string> erste = h.land.getVerboteneZeichenfolgen();
    EXPECT_EQ(erste, hostTexte);
    erste.clear();
    EXPECT_EQ(h.land.getVerboteneZeichenfolgen(), hostTexte);

    // With the flag false the reference is still generated and kept in the block, but the field
    // /Vorsatz/TeleNummer is not written.
    OXAEErklDaten ohneFeld;
    ASSERT_EQ(AnreichernTeleNummer(false).process(nullptr, &ohneFeld, &h.context, &h.collector), 0);
    EXPECT_EQ(ohneFeld.getTeleNummer().find_first_of("0O"), std::string::npos);
    EXPECT_EQ(ohneFeld.getWert(&feld), "");
}

TEST(EnrichmentsTest, TelephoneReferenceFailsWhenTheExcludedTextsLeaveNone)
{
    testing::StepHost h;
    std::set<std::string> alle;
    for (const char c : util::RandomGenerator::kAlphabet) {
        // Each character is barred on its own, so no candidate can pass. The step has to give up
        // with an error code instead of drawing forever, and it must not report a reference to the
        // collector.
        alle.insert(std::string(1, c));
    }
    Sperrtexte land(alle);
    ProcessingContext context(nullptr, &land);
    OXAEErklDaten r;
    EXPECT_EQ(AnreichernTeleNummer(true).process(nullptr, &r, &context, &h.collector), 610001032);
    EXPECT_TRUE(h.collector.teleNummern().empty());
}

// An order-key builder that answers a fixed text.
class FesterBegriff : public IErklOrdnungsbegriff {
public:
    explicit FesterBegriff(std::string text) : text_(std::move(text)) {}
    std::string createOrdnungsbegriff(plugin2::iface::IControlData*, const OXAErklDaten&,
                                      ProcessingContext*) const override
    {
        // The arguments are ignored, so the test alone decides which key the step has to judge.
        return text_;
    }

private:
    std::string text_;
};

// The key of 13 characters, "2893MSTR23ABC", is accepted, and the same key cut to 12 is refused
// with 610001032. The type "S", a run without plausibilisierung and a collector set to
// ohneOrdnungsbegriff each skip the key and still return 0.
TEST(EnrichmentsTest, OrderKeyOfANewRegistration)
{
    const OXAIdentifier feld("/Vorsatz/Ordnungsbegriff", true);
    const OXAIdentifier stNr("/Vorsatz/StNr", true);
    const struct {
        const char* ordNrArt;
        const char* begriff;
        bool plausibilisierung;
        bool ohne;
        // Chooses the one field that receives the key: true writes /Vorsatz/Ordnungsbegriff, false
        // writes /Vorsatz/StNr. The other field stays unwritten.
        bool schreibeInFeld;
        int code;
        const char* gemeldet;  // null: nothing handed to the collector
        const char* imFeld;
        const char* stNr;
    } table[] = {
        {"O", "2893MSTR23ABC", true, false, true, 0, "2893MSTR23ABC", "2893MSTR23ABC", ""},
        {"O", "2893MSTR23ABC", true, false, false, 0, "2893MSTR23ABC", "", "2893MSTR23ABC"},
        {"O", "2893MSTR23AB", true, false, true, 610001032, nullptr, "", ""},
        {"O", "", true, false, true, 610001032, nullptr, "", ""},
        {"S", "2893MSTR23ABC", true, false, true, 0, "", "", ""},
        {"O", "2893MSTR23ABC", false, false, true, 0, "", "", ""},
        {"O", "2893MSTR23ABC", true, true, true, 0, "", "", ""},
    };
    for (const auto& row : table) {
        // A new host per row keeps the collector and the log free of entries from earlier rows,
        // which the size checks below depend on.
        testing::StepHost h;
        h.collector.setOhneOrdnungsbegriff(row.ohne);
        host::ControlSettings settings;
        settings.plausibilisierung = row.plausibilisierung;
        host::ControlData control(settings);
        OXAEErklDaten r;
        r.setNutzdatenTicket("T1");
        r.setOrdNrArt(row.ordNrArt);
        AnreichernErklOrdnungsbegriff step(std::make_unique<FesterBegriff>(row.begriff), row.schreibeInFeld);
        EXPECT_EQ(step.process(&control, &r, &h.context, &h.collector), row.code) << row.begriff;
        if (row.gemeldet == nullptr) {
            EXPECT_TRUE(h.collector.ordnungsbegriffe().empty());
            EXPECT_TRUE(h.logged(4, "Ordnungsmerkmal wurde nicht generiert"));
        } else {
            // Every row that returns 0 hands over exactly one entry under the block's ticket,
            // including the rows in which no key is made.
            ASSERT_EQ(h.collector.ordnungsbegriffe().size(), 1u);
            EXPECT_EQ(h.collector.ordnungsbegriffe()[0].text, row.gemeldet);
            EXPECT_EQ(h.collector.ordnungsbegriffe()[0].nutzdatenTicket, "T1");
        }
        EXPECT_EQ(r.getWert(&feld), row.imFeld) << row.begriff;
        EXPECT_EQ(r.getWert(&stNr), row.stNr) << row.begriff;
    }
}

TEST(EnrichmentsTest, ReceiverOfTheTransferHeader)
{
    // With the id "F" the office number is turned into the letters of its state, 2166 into "SH"
    // and 2893 into "BW". With "L" the receiver already is such a code and is only trimmed. Blanks
    // around the id are ignored too, and a number that cannot be resolved, "x1", is no error for
    // the step.
    const struct {
        const char* id;
        const char* empfaenger;
        const char* headerEmpfaenger;
    } table[] = {
        {"F", "2166", "SH"}, {" F ", " 2893\n", "BW"}, {"L", "BY", "BY"}, {"L", " BY ", "BY"}, {"F", "x1", ""},
    };
    for (const auto& row : table) {
        testing::StepHost h;
        auto d = testing::lieferung({"T1", "T2"});
        testing::block(*d, 0).setEmpfaengerId(row.id);
        testing::block(*d, 0).setEmpfaenger(row.empfaenger);
        // The second block names another receiver, so the expected values also show that only the
        // first block decides.
        testing::block(*d, 1).setEmpfaenger("9198");
        EXPECT_EQ(AnreichernEmpfaenger().process(d.get(), &h.context, nullptr), 0);
        auto& header = dynamic_cast<host::ControlData*>(d->getControlData())->transferHeader();
        EXPECT_EQ(header.empfaenger, row.headerEmpfaenger) << row.empfaenger;
        // The header's id is "L" in all rows, even where the block says "F", because the header
        // names the state and not the office.
        EXPECT_EQ(header.empfaengerId, "L");
    }
    testing::StepHost h;
    // Without any block there is no receiver to take, so the step fails and logs it at level 4.
    auto leer = testing::lieferung({});
    EXPECT_EQ(AnreichernEmpfaenger().process(leer.get(), &h.context, nullptr), 610001032);
    EXPECT_TRUE(h.logged(4, "Es liegen keine Nutzdaten vor"));
}

}  // namespace
}  // namespace tavo::oxa2
