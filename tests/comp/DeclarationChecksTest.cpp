// The checks of a block or tax return before the generated rules run.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "comp/tavooxa2/CheckMurnDaten.h"
#include "comp/tavooxa2/CheckSchluesselRueckuebermittlungE.h"
#include "comp/tavooxa2/DeclarationChecks.h"
#include "comp/tavooxa2/MetaZugriff.h"
#include "comp/tavooxa2/OxaValidator.h"
#include "comp/tavooxa2/FeldPfadTabelle.h"
#include "generated/tavo_q71_2023/MetaTabellen_tavo_q71_2023.h"
#include "generated/tavo_q71_2023/Meta_tavo_q71_2023.h"
#include "host/HostHersteller.h"
#include "host/HostKeyChecker.h"
#include "platform/tavoapi/FactoryRegistry.h"
#include "tests/comp/FakeMeta.h"
#include "tests/comp/StepFixtures.h"
#include "tests/support/TestKeys.h"

namespace tavo::oxa2 {
namespace {

using testing::StepHost;

// Builds control data with the three transmission values the checks in this file depend on. The
// caller must keep the result alive during process, which gets only a raw pointer.
std::unique_ptr<host::ControlData> steuerung(const std::string& herstellerId, bool authentifiziert = false,
                                             const std::string& testmerker = "")
{
    auto control = std::make_unique<host::ControlData>();
    auto daten = std::make_unique<host::Uebertragungsdaten>();
    daten->herstellerId = herstellerId;
    daten->authentifiziert = authentifiziert;
    daten->testmerker = testmerker;
    control->setUebertragungsdaten(std::move(daten));
    return control;
}

// The field and the transmission must agree. An authenticated transmission needs a filled field,
// else 10442; a filled field needs an authenticated transmission, else 10441. Blank and tab alone
// count as empty, as the second row shows.
TEST(DeclarationChecksTest, AuthenticationFieldAgainstTheTransmission)
{
    const OXAIdentifier feld("/USt2A/Allg/Auth/E3000013", true);
    const struct {
        bool authentifiziert;
        const char* wert;
        int code;
        std::vector<int> nummern;
    } table[] = {
        {true, "ja", 0, {}},     {true, " \t", 610001002, {10442}}, {false, "ja", 610001002, {10441}},
        {false, "", 0, {}},
    };
    for (const auto& row : table) {
        // A new host for each row, so that nummern() returns the findings of this row only.
        StepHost h;
        const auto control = steuerung("74931", row.authentifiziert);
        OXAEErklDaten block;
        block.addWert(&feld, row.wert);
        EXPECT_EQ(CheckAuthentification(feld).process(control.get(), &block, &h.context, &h.collector), row.code);
        EXPECT_EQ(h.nummern(), row.nummern) << row.wert;
    }
}

// With order kind S, the receiver must equal the start of the tax number: 2166 fits 2166081508150,
// while 2167 does not, and the tax number 216 is too short to match. Blanks around either text are
// ignored. With O nothing is compared, but 21A6 is still refused for its letter, by code alone and
// without a finding. A receiver ID other than the F given to the check yields 10422.
TEST(DeclarationChecksTest, ReceiverAgainstTheTaxNumber)
{
    const struct {
        const char* id;
        const char* empfaenger;
        const char* ordNrArt;
        const char* stNr;
        int code;
        std::vector<int> nummern;
    } table[] = {
        {"F", "2166", "S", "2166081508150", 0, {}},
        {"F", " 2166 ", "S", " 2166081508150 ", 0, {}},
        {"F", "2167", "S", "2166081508150", 610001002, {10010}},
        {"F", "2166", "S", "216", 610001002, {10010}},
        {"F", "2166", "O", "", 0, {}},
        {"F", "21A6", "O", "", 610001038, {}},
        {"", "2166", "S", "2166081508150", 610001002, {10422}},
        {"L", "BY", "O", "", 610001002, {10422}},
    };
    for (const auto& row : table) {
        StepHost h;
        OXAEErklDaten r;
        r.setNutzdatenTicket("T1");
        r.setEmpfaengerId(row.id);
        r.setEmpfaenger(row.empfaenger);
        r.setOrdNrArt(row.ordNrArt);
        r.setStNr(row.stNr);
        EXPECT_EQ(CheckErklEmpfaenger('F').process(nullptr, &r, &h.context, &h.collector), row.code)
            << row.id << " " << row.empfaenger << " " << row.stNr;
        EXPECT_EQ(h.nummern(), row.nummern) << row.empfaenger;
    }
}

// Bescheid "1" needs a kind of retrieval, and "0" together with a kind is refused. PK is tied to
// manufacturer 200, compared as text after trimming: " 200 " passes, while "+200" and "200abc" do
// not, unlike the lenient reading in the release date check.
TEST(DeclarationChecksTest, KindOfNoticeRetrieval)
{
    const struct {
        const char* bescheid;
        const char* art;
        const char* hersteller;
        int code;
    } table[] = {
        {"1", "INTERNET", "74931", 0}, {"1", "", "74931", 610001002},     {"0", "INTERNET", "74931", 610001002},
        {"2", "", "74931", 0},         {"1", "PK", "200", 0},             {"1", "PK", " 200 ", 0},
        {"1", "PK", "200abc", 610001002}, {"1", "PK", "+200", 610001002}, {"1", "PK", "201", 610001002},
    };
    for (const auto& row : table) {
        StepHost h;
        const auto control = steuerung(row.hersteller);
        OXAEErklDaten r;
        r.setBescheid(row.bescheid);
        r.setArtRueckuebermittlung(row.art);
        EXPECT_EQ(CheckRueckuebermittlungE().process(control.get(), &r, &h.context, &h.collector), row.code)
            << row.bescheid << " " << row.art << " " << row.hersteller;
        // Each refusal in the table carries the same finding number, whatever its cause.
        EXPECT_EQ(h.nummern(), row.code == 0 ? std::vector<int>() : std::vector<int>{10150});
    }
}

class SchluesselTest : public ::testing::Test {
protected:
    // Runs the key check on a fresh tax return and gives back its code. The defaults describe a
    // sender with the permission who wants a notice, so a test names only what it changes.
    int run(const std::string& schluessel, const std::string& sender = "74931", const std::string& bescheid = "1")
    {
        const auto control = steuerung(sender);
        OXAEErklDaten r;
        r.setBescheid(bescheid);
        r.setSchluesselRueckuebermittlung(schluessel);
        return CheckSchluesselRueckuebermittlungE().process(control.get(), &r, &h_.context, &h_.collector);
    }

    // Shared by the runs of one test, so log lines of earlier runs are still there when a later
    // one is checked.
    StepHost h_;
    // Manufacturer numbers with their permissions. The check asks for 4, which 74931 and 4711
    // have; 815 has only 1 and serves as the refused case.
    tavo::testing::ScopedKeyHost keyHost_{{{74931, {4}}, {4711, {4}}, {815, {1}}}};
};

// A 2048-bit key passes, also with blanks and line ends around it, and a 1024-bit key is refused.
// Cutting off the first character shifts the groups of four in the Base64 text. An empty key is
// accepted, and with Bescheid "2" the key is not judged at all.
TEST_F(SchluesselTest, PublicKeysAreCheckedByTheHost)
{
    const std::string gut = tavo::testing::base64(tavo::testing::publicKeyDer(2048));
    EXPECT_EQ(run(gut), 0);
    EXPECT_EQ(run("  " + gut + "\r\n"), 0);
    EXPECT_EQ(run(tavo::testing::base64(tavo::testing::publicKeyDer(1024))), 610001048);
    EXPECT_TRUE(h_.logged(4, "Das Element <SchluesselRueckuebermittlung> enthaelt keinen gueltigen oeffentlichen "
                             "Schluessel"));
    EXPECT_EQ(run(gut.substr(1)), 610001048) << "not Base64";
    EXPECT_EQ(run("!!!!!!!!"), 610001048) << "not Base64";
    EXPECT_EQ(run("", "74931"), 0);
    EXPECT_EQ(run("kaputt!!", "74931", "2"), 0) << "no notice wanted";
}

TEST_F(SchluesselTest, HostileKeyTexts)
{
    const std::string gut = tavo::testing::base64(tavo::testing::publicKeyDer(2048));
    // The length, 10485760, is a multiple of four and A is a Base64 character, so the text is well
    // formed and has to be refused for its size or content.
    EXPECT_EQ(run(std::string(10 * 1024 * 1024, 'A')), 610001048) << "10 MB of Base64";
    EXPECT_EQ(run(gut + tavo::testing::base64(std::string(3, '\0'))), 610001048) << "trailing bytes";
    // Line ends within the text are skipped like those around it, so a key wrapped over several
    // lines passes.
    EXPECT_EQ(run(gut.substr(0, 40) + "\r\n" + gut.substr(40)), 0) << "line ends inside the Base64 text";
    // Two characters of four bytes make eight bytes, so the length alone would not rule out
    // Base64.
    EXPECT_EQ(run(std::string("\xF0\x9F\x98\x80\xF0\x9F\x98\x80")), 610001048) << "four-byte characters";
    // The explicit length keeps the NUL and the D; taken as a plain C string, the text would end
    // after AB.
    EXPECT_EQ(run(std::string("AB\0D", 4)), 610001048) << "a NUL byte in a manufacturer code";
}

// A text such as 4711 is taken as a manufacturer code instead of a key. Sender and named
// manufacturer must both hold the permission, so 815 fails in either role. The code must be purely
// numeric, which rules out 4711a.
TEST_F(SchluesselTest, ManufacturerCodesNeedThePermissionForBothManufacturers)
{
    EXPECT_EQ(run("4711"), 0);
    EXPECT_EQ(run("4711", "815"), 610001048) << "the sender lacks the permission";
    EXPECT_EQ(run("815"), 610001048);
    EXPECT_EQ(run("4711a"), 610001048);
    // Without the manufacturer interface the permission cannot be looked up, and the code is
    // refused. This is the opposite of a missing key checker, where the key passes.
    host::installHersteller(nullptr);
    EXPECT_EQ(run("4711"), 610001048);
    EXPECT_TRUE(h_.logged(2, "Das Interface 'IHersteller' wird vom vorliegenden TAVO-Kern nicht angeboten"));
}

// A missing checker lets a public key pass untested. A checker that is present but answers
// 610001002 or 610001003 has its answer replaced by 610001048, while 610009999 is handed on
// unchanged.
TEST_F(SchluesselTest, WithoutKeyCheckerPublicKeysPassAndAcceptedCodesDoNot)
{
    host::withdrawKeyChecker();
    EXPECT_EQ(run("nicht pruefbar"), 0);
    // A checker answering a code that merges as success must not let the key through.
    for (const int antwort : {610001002, 610001003, 610009999}) {
        // Static because a member function of a local class cannot use automatic variables of the
        // enclosing function.
        static int code;
        // Assigned separately, since the initialisation of a static would happen only once and not
        // in each round.
        code = antwort;
        struct Checker : plugin2::iface::IKeyChecker {
            int checkKey(const std::string&) override { return code; }
        };
        // The object is converted to IKeyChecker* before it becomes a void*, because a void* may
        // only be turned back into the pointer type it was made from.
        plugin2::iface::setFactoryFuncById(
            6, [](plugin2::iface::IHostContext*) -> void* { return static_cast<plugin2::iface::IKeyChecker*>(new Checker); });
        EXPECT_EQ(run("QUJDREVGR0g="), antwort == 610009999 ? 610009999 : 610001048) << antwort;
    }
}

TEST(DeclarationChecksTest, FieldsWithTheInsertedMarkerAreRefused)
{
    const auto& meta = tavo_q71_2023::getMetaInstanz();
    const struct {
        std::vector<const char*> felder;
        int code;
    } table[] = {
        {{"E3000901"}, 0},
        {{"E3000901", "TeleNummer"}, 610301106},
        {{"Informationsteil", "HinweisUStBescheid"}, 610301106},
        {{"Bescheid"}, 0},
    };
    // One marked field is enough to refuse the block, whether or not unmarked ones stand beside
    // it.
    for (const auto& row : table) {
        StepHost h;
        OXAEErklDaten block;
        for (const char* feld : row.felder) {
            const OXAIdentifier id = createIdentifierByName(meta, feld);
            block.addWert(&id, "x");
        }
        EXPECT_EQ(CheckEingefuegtKennzeichen(&meta).process(nullptr, &block, &h.context, nullptr), row.code)
            << row.felder.back();
        if (row.code != 0) {
            std::size_t meldungen = 0;
            for (const std::string& line : h.logger.lines()) {
                // rfind with position 0 can match only at the start, so this counts the lines that
                // begin with the message.
                meldungen += line.rfind("4 Nutzdaten enthalten das Feld ", 0) == 0 ? 1 : 0;
            }
            // The row that starts with Informationsteil has two marked fields and must give two
            // messages; TeleNummer beside the unmarked E3000901 gives one. The step therefore goes
            // on after the first hit.
            EXPECT_EQ(meldungen, row.felder.size() == 2 && row.felder[0][0] == 'I' ? 2u : 1u) << "each field is logged";
        }
    }
    StepHost h;
    OXAEErklDaten block;
    // A path the metadata does not know is logged at level 3 but does not make the block fail.
    const OXAIdentifier fremd("/USt2A/Unbekannt", true);
    block.addWert(&fremd, "x");
    EXPECT_EQ(CheckEingefuegtKennzeichen(&meta).process(nullptr, &block, &h.context, nullptr), 0);
    EXPECT_TRUE(h.logged(3, "Unbekanntes Feld \"/USt2A/Unbekannt\" - Meta-Informationen nicht gefunden, evtl. ist der "
                            "XML-Datensatz nicht korrekt"));
}

// The answers worked out once must be the metadata's for every field, and leave what they
// do not hold (unknown paths, names instead of paths) to the metadata.
TEST(DeclarationChecksTest, PathTableAnswersAsTheMetadata)
{
    const auto& meta = tavo_q71_2023::getMetaInstanz();
    const FeldPfadTabelle pfade(meta);
    // Must be an ASSERT, because the next line dereferences the result.
    ASSERT_NE(pfade.suche("/Vorsatz/TeleNummer"), nullptr);
    EXPECT_TRUE(pfade.suche("/Vorsatz/TeleNummer")->eingefuegt);
    EXPECT_EQ(pfade.suche("TeleNummer"), nullptr) << "names are left to the metadata";
    EXPECT_EQ(pfade.suche("/USt2A/Unbekannt"), nullptr);
    for (std::size_t i = 0; i < tavo_q71_2023::kFeldAnzahl; ++i) {
        const korvelrules_51_0::MetaFeldDef& def = tavo_q71_2023::kFelder[i];
        const std::string marker = def.eingefuegtKennzeichen;
        const FeldPfadTabelle::Eintrag* eintrag = pfade.suche(def.pfad);
        ASSERT_NE(eintrag, nullptr) << def.pfad;
        // Only the markers J and P make a field count as inserted; any other text, the empty one
        // included, does not.
        EXPECT_EQ(eintrag->eingefuegt, marker == "J" || marker == "P") << def.pfad;
        // gruppe is true exactly where the metadata has a container under the same path.
        EXPECT_EQ(eintrag->gruppe, findMetaContainer(meta, def.pfad) != nullptr) << def.pfad;
    }
    // Metadata without this path gives a table that does not hold it; null then sends the caller
    // to the metadata.
    const testing::FakeMeta ohneBaum;
    EXPECT_EQ(FeldPfadTabelle(ohneBaum).suche("/Vorsatz/TeleNummer"), nullptr);
}

// Both steps that ask about every value's path answer the same with the table and without.
TEST(DeclarationChecksTest, StepsAnswerTheSameWithThePathTable)
{
    const auto& meta = tavo_q71_2023::getMetaInstanz();
    const FeldPfadTabelle pfade(meta);
    const testing::FakeMeta fremde;
    const FeldPfadTabelle andere(fremde);
    testing::FakeValidator validator(&meta);
    using Lauf = std::pair<int, std::vector<std::string>>;
    // Runs both steps on a block with the given fields and returns, for each, its code and what it
    // reported. Codes alone could agree while the messages differ, so the log lines and findings
    // are compared too. A null table makes the steps ask the metadata.
    const auto lauf = [&](const FeldPfadTabelle* tabelle, const std::vector<OXAIdentifier>& ids) {
        StepHost h;
        OXAEErklDaten block;
        block.setNutzdatenTicket("T1");
        for (const OXAIdentifier& id : ids) {
            block.addWert(&id, "x");
        }
        std::vector<Lauf> laeufe;
        laeufe.emplace_back(CheckEingefuegtKennzeichen(&meta, tabelle).process(nullptr, &block, &h.context, nullptr),
                            h.logger.lines());
        // Without this the lines of the first step would be repeated in the second entry.
        h.logger.clear();
        OxaValidator pruefung(&validator, true, tabelle);
        laeufe.emplace_back(pruefung.process(nullptr, &block, &h.context, &h.collector), h.logger.lines());
        for (const host::Finding& f : h.collector.findings()) {
            // Findings go to the second entry because only the second step is given a collector.
            laeufe.back().second.push_back(f.record.feld + " " + f.record.text);
        }
        return laeufe;
    };
    std::vector<OXAIdentifier> alle;
    for (std::size_t i = 0; i < tavo_q71_2023::kFeldAnzahl; ++i) {
        const char* pfad = tavo_q71_2023::kFelder[i].pfad;
        alle.emplace_back(pfad, true);
        // Each field alone too: the code tells apart what the whole block would hide.
        const std::vector<OXAIdentifier> einzeln{OXAIdentifier(pfad, true)};
        EXPECT_EQ(lauf(&pfade, einzeln), lauf(nullptr, einzeln)) << pfad;
    }
    // This table ends with an entry whose path is null, whereas kFelder is walked by its count.
    for (std::size_t i = 0; tavo_q71_2023::kContainer[i].pfad != nullptr; ++i) {
        alle.emplace_back(tavo_q71_2023::kContainer[i].pfad, OXAIdentifier::Indices{1});
    }
    // An unknown path and a bare name are both absent from the table, so these two make the steps
    // fall back on the metadata.
    alle.emplace_back("/USt2A/Unbekannt", true);
    alle.emplace_back("TeleNummer", OXAIdentifier::Indices{1});
    const auto mitTabelle = lauf(&pfade, alle);
    EXPECT_EQ(mitTabelle, lauf(nullptr, alle));
    // Fixed codes are checked as well, since two runs that both found nothing would also be equal.
    EXPECT_EQ(mitTabelle[0].first, 610301106);
    EXPECT_EQ(mitTabelle[1].first, 610001002) << "the groups are reported as empty contexts";
    // Worked out for other metadata, the table is not used.
    EXPECT_EQ(lauf(&andere, alle), lauf(nullptr, alle));
}

// The three digits after rc pass as 001 and 366 and fail as 000 and 367. Changing only the last
// character from 6 to 7 makes a good ID fail, so the end depends on the rest. Another prefix, a
// missing character or an empty text is refused too.
TEST(MurnDatenTest, MurnIdFormat)
{
    const struct {
        const char* id;
        bool gut;
    } table[] = {
        {"rc366abcdefghijkmnopqrstuvwxyz0c", true},
        {"rc001000000000000000000000000006", true},
        {"rc001000000000000000000000000007", false},
        {"rc000000000000000000000000000002", false},
        {"rc36700000000000000000000000000r", false},
        {"rc366abcdefghijlmnopqrstuvwxyz0c", false},
        {"rd001000000000000000000000000006", false},
        {"rc00100000000000000000000000006", false},
        {"", false},
    };
    for (const auto& row : table) {
        EXPECT_EQ(CheckMurnDaten::checkMurnId(row.id), row.gut) << row.id;
    }
}

// The message stays empty when the UUID is good. The third group must begin with the version digit
// 4, so 42d3 passes and 12d3 does not; the fourth begins with the variant, where a and B pass and
// 7 fails. Upper and lower case are both accepted.
TEST(MurnDatenTest, UuidFormatNamesTheFirstFault)
{
    const struct {
        const char* uuid;
        const char* fehler;
    } table[] = {
        {"123e4567-e89b-42d3-a456-426614174000", ""},
        {"123E4567-E89B-42D3-B456-426614174000", ""},
        {"123e4567-e89b-12d3-a456-426614174000", "Falsche UUID-Version"},
        {"123e4567-e89b-42d3-7456-426614174000", "Falsche Variant-Bits"},
        {"123e4567-e89b-42d3-a456-42661417400", "Falsche Laenge"},
        {"123e4567xe89b-42d3-a456-426614174000", "Bindestriche \"-\" nicht richtig gesetzt"},
        {"123g4567-e89b-42d3-a456-426614174000", "Unerlaubte Zeichen"},
    };
    for (const auto& row : table) {
        std::string fehler;
        EXPECT_EQ(CheckMurnDaten::checkUuid(row.uuid, fehler), std::string(row.fehler).empty()) << row.uuid;
        EXPECT_EQ(fehler, row.fehler) << row.uuid;
    }
    // An empty value is in no list, not even an empty one, while an empty list admits any other
    // value. Entries are separated by a bar and compared whole, so 7 is not found in "1|77".
    EXPECT_FALSE(CheckMurnDaten::isInListe("", ""));
    EXPECT_TRUE(CheckMurnDaten::isInListe("7", ""));
    EXPECT_TRUE(CheckMurnDaten::isInListe("7", "1|7"));
    EXPECT_FALSE(CheckMurnDaten::isInListe("7", "1|77"));
}

// Builds metadata in which E1, E2 and E6 may be referenced, E3 is barred by its own entry and E4
// by that of its container, together with a block that starts out with a valid ID.
class MurnProcessTest : public ::testing::Test {
protected:
    MurnProcessTest()
    {
        // On the data kind this entry is what permits the reference data at all. On a field or a
        // container the same entry has the reverse effect and bars references, with code
        // 610301175.
        meta_.entity.werte["Annotation"] = std::string("ja");
        meta_.addFeld("E1", "/A/E1");
        meta_.addFeld("E2", "/A/E2");
        meta_.addFeld("E6", "/A/E6");
        meta_.addFeld("E3", "/B/E3").entity.werte["Annotation"] = std::string("ja");
        meta_.container["/A"] = std::make_shared<testing::FakeContainer>("A");
        meta_.container["/B"] = std::make_shared<testing::FakeContainer>("B");
        meta_.container["/C"] = std::make_shared<testing::FakeContainer>("C");
        meta_.container["/C"]->entity.werte["Annotation"] = std::string("ja");
        meta_.addFeld("E4", "/C/E4");
        block_.setNutzdatenTicket("T1");
        block_.getMurnDaten().setMurnId(kMurnId);
    }

    // Adds a value to the block and a reference to the same field. With an empty wert only the
    // reference is made, which gives a reference to a field without a value.
    void referenz(const char* pfad, const std::string& id, const char* wert = "1")
    {
        const OXAIdentifier feld(pfad, true);
        if (*wert != '\0') {
            block_.addWert(&feld, wert);
        }
        block_.getMurnDaten().addWert(&feld, id);
    }

    // The test marker is always 700000004; liste matters for runs with eingeschraenkt set, where
    // the marker has to be found in it.
    int run(bool erlaubt = true, bool eingeschraenkt = false, std::vector<std::string> liste = {})
    {
        const auto control = steuerung("74931", false, "700000004");
        return CheckMurnDaten(&meta_, erlaubt, eingeschraenkt, std::move(liste))
            .process(control.get(), &block_, &h_.context, nullptr);
    }

    static constexpr const char* kMurnId = "rc001000000000000000000000000006";
    static constexpr const char* kUuid = "123e4567-e89b-42d3-a456-426614174000";
    StepHost h_;
    testing::FakeMeta meta_;
    OXAEErklDaten block_;
};

// A block without such data passes even where it is not allowed; a single verification ID is
// enough to have it refused. Allowing it by argument does not help here, as the metadata must
// permit it too.
TEST_F(MurnProcessTest, ThisFormRefusesAnyReceiptReferenceData)
{
    OXAEErklDaten leer;
    const auto& meta = tavo_q71_2023::getMetaInstanz();
    EXPECT_EQ(CheckMurnDaten(&meta, false, false, {}).process(nullptr, &leer, &h_.context, nullptr), 0);
    leer.getMurnDaten().setVerifikationsId("abc");
    EXPECT_EQ(CheckMurnDaten(&meta, false, false, {}).process(nullptr, &leer, &h_.context, nullptr), 610301170);
    EXPECT_TRUE(h_.logged(4, "Fuer diese Kombination von Datenart und Testmerker duerfen keine MURN-bezogenen "
                             "Angaben gemacht werden"));
    EXPECT_EQ(CheckMurnDaten(&meta, true, false, {}).process(nullptr, &leer, &h_.context, nullptr), 610301170)
        << "the data kind has no MURN_DV annotation";
}

// The block is changed step by step and keeps its state between runs, so a faulty value has to be
// put right before the next one is tried.
TEST_F(MurnProcessTest, FormalChecksWhenAllowed)
{
    referenz("/A/E1", kUuid);
    EXPECT_EQ(run(), 0);
    // The marker set by run is one of the entries in "1|700000004" and is missing from "1|2".
    EXPECT_EQ(run(true, true, {"1|700000004"}), 0);
    EXPECT_EQ(run(true, true, {"1|2"}), 610301170);
    block_.getMurnDaten().setVerifikationsId(std::string(251, 'v'));
    EXPECT_EQ(run(), 610301173);
    block_.getMurnDaten().setVerifikationsId("mit blank");
    EXPECT_EQ(run(), 610301173);
    // Emptied again so that the next code comes from the faulty ID and not from this one.
    block_.getMurnDaten().setVerifikationsId("");
    block_.getMurnDaten().setMurnId("rc001000000000000000000000000007");
    EXPECT_EQ(run(), 610301172);
    // The reference to E1 is still in the block, so a missing ID is an error here.
    block_.getMurnDaten().setMurnId("");
    EXPECT_EQ(run(), 610301171);
}

// Each row adds a second reference beside a good one on E1. The second row repeats the first UUID
// in capitals and is refused as a duplicate, so case is ignored in the comparison. The later rows
// use a different UUID, so that only the field can be at fault: no value, barred, or unknown to
// the metadata.
TEST_F(MurnProcessTest, ReferenceIds)
{
    const struct {
        const char* pfad;
        const char* id;
        const char* wert;
        int code;
    } table[] = {
        {"/A/E2", "123e4567-e89b-12d3-a456-426614174000", "1", 610301174},
        {"/A/E2", "123E4567-E89B-42D3-A456-426614174000", "1", 610301176},
        {"/A/E6", "223e4567-e89b-42d3-a456-426614174000", "", 610301174},
        {"/B/E3", "223e4567-e89b-42d3-a456-426614174000", "1", 610301175},
        {"/C/E4", "223e4567-e89b-42d3-a456-426614174000", "1", 610301175},
        {"/D/E5", "223e4567-e89b-42d3-a456-426614174000", "1", 610001032},
        {"/A/E9", "223e4567-e89b-42d3-a456-426614174000", "1", 610001032},
    };
    for (const auto& row : table) {
        // Clears the references, not the values added to the block. The row for a missing value
        // therefore uses E6, which no other row fills.
        block_.getMurnDaten().clearWerte();
        referenz("/A/E1", kUuid);
        referenz(row.pfad, row.id, row.wert);
        EXPECT_EQ(run(), row.code) << row.pfad << " " << row.id;
    }
}

}  // namespace
}  // namespace tavo::oxa2
