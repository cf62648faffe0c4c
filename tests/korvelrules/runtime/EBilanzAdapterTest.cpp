/*
 * Exercises the adapters that let code written against internal names work on a caller's data,
 * results and metadata, where names may hold colons and points. A pair of name functions does the
 * translation, and an identifier cache built on the same mapping is shared by the data and the
 * result adapter. Data flows inwards, with caller names shown in internal form. Findings and
 * metadata flow outwards and are checked under external names. The adapters wrap objects the tests
 * own, so in each test the wrapped object is set up before its adapter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "korvelrules/engine/RtExternalIdentifier.h"
#include "korvelrules/formats/FormatDef.h"
#include "korvelrules/formats/FormatFactory.h"
#include "korvelrules/runtime/DatenImpl.h"
#include "korvelrules/runtime/EBilanzDaten.h"
#include "korvelrules/runtime/EBilanzIdentifier.h"
#include "korvelrules/runtime/EBilanzMetaDatenartVZApp.h"
#include "korvelrules/runtime/MetaDatenartVZApp.h"
#include "korvelrules/runtime/MetaTables.h"
#include "RuntimeFixture.h"

namespace korvelrules_51_0 {
namespace {

// A colon becomes "__co" and a point "__pt", written directly before the following text. "a:b.c"
// thus turns into "a" + "__co" + "b" + "__pt" + "c" = "a__cob__ptc". Slashes and hyphens stay as
// they are.
TEST(EBilanzNamenTest, TranslatesColonsAndPointsBothWays)
{
    struct Fall {
        const char* extern_;
        const char* intern;
    };
    const Fall faelle[] = {
        {"a:b.c", "a__cob__ptc"},
        {"de-gaap-ci:bs.ass.fixAss", "de-gaap-ci__cobs__ptass__ptfixAss"},
        {"::..", "__co__co__pt__pt"},
        {"/bilanz:gaap/posten.1", "/bilanz__cogaap/posten__pt1"},
        {"ohne", "ohne"},
        {"", ""},
    };
    // Running each pair in both directions shows that the mapping loses nothing for these names,
    // including the empty one.
    for (const Fall& f : faelle) {
        EXPECT_EQ(internerName(f.extern_), f.intern) << f.extern_;
        EXPECT_EQ(externerName(f.intern), f.extern_) << f.intern;
    }
    // Colons first: a text that already reads like the internal form is not doubled.
    EXPECT_EQ(internerName("a__cob"), "a__cob");
    EXPECT_EQ(externerName("a__co__pt"), "a:.");
    // A single underscore does not start a substitute, so the text passes unchanged.
    EXPECT_EQ(externerName("a_co"), "a_co");
}

TEST(EBilanzIdentifierCacheTest, HandsOutOneInternalIdentifierPerExternalOccurrence)
{
    EBilanzIdentifierCache cache;
    const RtExternalIdentifier a("/b:g/p.1", {1, 2}, -2);
    // Equal in name, indices and USB number to the one before, but a separate object. The cache
    // has to match by content and not by address.
    const RtExternalIdentifier gleich("/b:g/p.1", {1, 2}, -2);
    const RtExternalIdentifier andereIndizes("/b:g/p.1", {1, 3}, -2);
    const RtExternalIdentifier andereUsb("/b:g/p.1", {1, 2}, 4);
    const RtExternalIdentifier internBenannt("/b__cog/p__pt1", {1, 2}, -2);

    // The pointer belongs to the cache, so nothing here deletes it. The checks below compare
    // addresses, because callers may rely on one object per occurrence.
    const EBilanzIdentifier* intern = cache.zuIntern(&a);
    ASSERT_NE(intern, nullptr);
    EXPECT_EQ(intern->getName(), "/b__cog/p__pt1");
    EXPECT_EQ(intern->getIndices(), (std::vector<long>{1, 2}));
    EXPECT_EQ(intern->getUsb(), -2);
    EXPECT_EQ(cache.zuIntern(&gleich), intern);
    EXPECT_EQ(cache.zuIntern(&internBenannt), intern) << "the same occurrence under the internal name";
    // Indices and USB number are part of the key: {1, 3} instead of {1, 2}, or 4 instead of -2,
    // leads to another object although the name is the same.
    EXPECT_NE(cache.zuIntern(&andereIndizes), intern);
    EXPECT_NE(cache.zuIntern(&andereUsb), intern);
    EXPECT_EQ(cache.zuIntern(intern), intern) << "an internal identifier passes unchanged";
    EXPECT_EQ(cache.zuIntern(nullptr), nullptr);

    // The way back yields an object under the caller's spelling. Asking with an equal external
    // identifier gives that same object, so both directions are stable in identity.
    const IIdentifier* extern_ = cache.zuExtern(intern);
    EXPECT_EQ(extern_->getName(), "/b:g/p.1");
    EXPECT_EQ(cache.zuExtern(&gleich), extern_);
    EXPECT_EQ(cache.zuExtern(nullptr), nullptr);

    // A clone, unlike the cached object, belongs to the caller, hence the unique_ptr.
    const std::unique_ptr<IIdentifier> kopie(intern->clone());
    EXPECT_EQ(kopie->getName(), intern->getName());
    EXPECT_EQ(kopie->getIndices(), intern->getIndices());
}

TEST(EBilanzDatenTest, ShowsTheCallersDataUnderInternalNames)
{
    DatenImpl daten;
    const RtExternalIdentifier eins("/b:g/p.1", {1, 1}, -2);
    const RtExternalIdentifier zwei("/b:g/p.2", {1, 1}, -2);
    daten.addWert(&eins, "10");
    daten.addWert(&zwei, "20");
    EBilanzIdentifierCache cache;
    EBilanzDaten adapter(&daten, &cache);

    // The value was stored under "/b:g/p.1" and is asked for under "/b__cog/p__pt1". The path
    // comes out as the wrapped data write it for the external identifier, so messages keep the
    // caller's spelling.
    const RtExternalIdentifier internEins("/b__cog/p__pt1", {1, 1}, -2);
    EXPECT_EQ(adapter.getWert(&internEins), "10");
    EXPECT_EQ(adapter.getPfad(&internEins), daten.getPfad(&eins));
    // A null identifier is answered with an empty text and does not throw.
    EXPECT_EQ(adapter.getWert(nullptr), "");

    const std::unique_ptr<IDatenIterator> it(adapter.createIterator());
    std::vector<std::string> namen;
    for (; it->isValid(); it->next()) {
        namen.push_back(it->getIdentifier()->getName() + "=" + it->getWert());
        // What the iterator hands out is already in internal form: passing it through the cache
        // once more returns the same pointer and does not translate twice.
        EXPECT_EQ(it->getIdentifier(), cache.zuIntern(it->getIdentifier()));
    }
    EXPECT_EQ(namen, (std::vector<std::string>{"/b__cog/p__pt1=10", "/b__cog/p__pt2=20"}));

    // The adapter is a read-only view. Writing through it throws, and the check after the block
    // makes sure the wrapped data still hold "10" and not "11".
    try {
        adapter.addWert(&internEins, "11");
        ADD_FAILURE() << "addWert passed";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "EBilanzDaten::addWert(): not allowed");
    }
    EXPECT_EQ(daten.getWert(&eins), "10");

    // The list form keeps length and positions, and a null entry stays null in its place, so
    // callers can pair input and output by index.
    const std::vector<const IIdentifier*> intern = adapter.zuIntern({&eins, &zwei, nullptr});
    ASSERT_EQ(intern.size(), 3U);
    EXPECT_EQ(intern[0]->getName(), "/b__cog/p__pt1");
    EXPECT_EQ(intern[1]->getName(), "/b__cog/p__pt2");
    EXPECT_EQ(intern[2], nullptr);
}

// The finding is reported under an internal name and must arrive in the wrapped result under the
// external one, with kind, indices and USB number untouched. Entries are read from the wrapped
// object, since that is where the caller looks.
TEST(EBilanzErgebnisTest, ReportsUnderTheCallersNames)
{
    ErgebnisFacade ergebnis;
    EBilanzIdentifierCache cache;
    EBilanzErgebnis adapter(&ergebnis, &cache);
    const RtExternalIdentifier feld("/b__cog/p__pt1", {1, 2}, 3);
    adapter.addFehler("pfad", "100", &feld, "Fehler");
    adapter.addHinweis("pfad", "101", &feld, "Hinweis");
    // A finding without a field is allowed. The null identifier is passed on and the entry is
    // still recorded.
    adapter.addInfo("pfad", "102", nullptr, "Info");
    const auto& eintraege = ergebnis.getEintraege();
    ASSERT_EQ(eintraege.size(), 3U);
    EXPECT_EQ(eintraege[0].art, ErgebnisEintrag::kFehler);
    EXPECT_EQ(eintraege[0].feld.getName(), "/b:g/p.1");
    EXPECT_EQ(eintraege[0].feld.getIndices(), (std::vector<int>{1, 2}));
    EXPECT_EQ(eintraege[0].feld.getUsb(), 3);
    EXPECT_EQ(eintraege[1].art, ErgebnisEintrag::kHinweis);
    EXPECT_EQ(eintraege[1].feld.getName(), "/b:g/p.1");
    EXPECT_EQ(eintraege[2].art, ErgebnisEintrag::kInfo);
    EXPECT_EQ(adapter.getAnzahlFehler(), ergebnis.getAnzahlFehler());
}

// A form whose generated names hold the substitutes of ':' and '.'.
const MetaContainerDef kContainer[] = {
    {"/bilanz__cogaap", 1, "", -1, "", nullptr},
    {"/bilanz__cogaap/aktiva__ptumlauf", 5, "", -1, "", nullptr},
    {nullptr, -1, nullptr, -1, nullptr, nullptr},
};
// Builds real metadata from small tables and puts the adapter on top. One field lies directly in
// the root container and one in a child container, so both levels of the translation are covered.
class EBilanzMetaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Static storage keeps the table alive after SetUp returns, while the test bodies work on
        // inner_. No counts are passed along: an empty record closes the table and a null pointer
        // closes the list of tables.
        static const MetaFeldDef tabelle[] = {
            runtimetest::feldRecord(0, "posten__pt1", "/bilanz__cogaap/posten__pt1", 1, FORMAT_STRING,
                                    &runtimetest::textFormat()),
            runtimetest::feldRecord(1, "kasse__cobar", "/bilanz__cogaap/aktiva__ptumlauf/kasse__cobar", 1,
                                    FORMAT_STRING, &runtimetest::textFormat()),
            MetaFeldDef{},
        };
        static const MetaFeldDef* const tabellen[] = {tabelle, nullptr};
        const MetaAppDef app{"51.0.0", ',', "EB1", 2023, 2023, "2023", "tavo", "1.0", "", true, false, "EB1", "2.0",
                             "http://www.example.invalid/eb1", "1", "http://www.example.invalid/anhaenge", true,
                             nullptr, 0};
        // The inner metadata are filled before the adapter is created on them.
        inner_.init(app, tabellen, kContainer, nullptr);
        adapter_ = std::make_unique<EBilanzMetaDatenartVZApp>(&inner_);
    }

    static std::string text(const boost::any& wert) { return boost::any_cast<std::string>(wert); }
    static const std::vector<const IMetaContainer*>& wurzelnVon(const IMetaDatenartVZApp& meta)
    {
        // Casting to a reference type avoids copying the vector. The type has to match exactly, as
        // any_cast throws bad_any_cast otherwise.
        return boost::any_cast<const std::vector<const IMetaContainer*>&>(meta.getWert("ContainerListe"));
    }

    MetaDatenartVZApp inner_;
    // Declared after inner_, so it is destroyed first and its pointer to inner_ never outlives the
    // target.
    std::unique_ptr<EBilanzMetaDatenartVZApp> adapter_;
};

TEST_F(EBilanzMetaTest, ShowsContainersAndFieldsUnderExternalNames)
{
    const auto& wurzeln = wurzelnVon(*adapter_);
    ASSERT_EQ(wurzeln.size(), 1U);
    const IMetaContainer* bilanz = wurzeln.front();
    // The name is the last path segment, while "PfadName" is the whole path with its leading
    // slash. Both are translated.
    EXPECT_EQ(bilanz->getName(), "bilanz:gaap");
    EXPECT_EQ(text(bilanz->getWert("PfadName")), "/bilanz:gaap");
    EXPECT_EQ(boost::any_cast<long>(bilanz->getWert("MaxIndex")), 1) << "other keys are the inner values";

    const auto& felder = boost::any_cast<const std::vector<const IMetaFeld*>&>(bilanz->getWert("FelderListe"));
    ASSERT_EQ(felder.size(), 1U);
    EXPECT_EQ(felder.front()->getName(), "posten.1");
    EXPECT_EQ(text(felder.front()->getWert("PfadName")), "/bilanz:gaap/posten.1");
    EXPECT_EQ(text(felder.front()->getWert("UniqueName")), "posten.1");
    EXPECT_EQ(text(felder.front()->getWert("Feldtyp")), "String");

    const auto& kinder = boost::any_cast<const std::vector<const IMetaContainer*>&>(bilanz->getWert("ContainerListe"));
    ASSERT_EQ(kinder.size(), 1U);
    // The substitutes are replaced in each segment of a nested path:
    // "/bilanz__cogaap/aktiva__ptumlauf" reads "/bilanz:gaap/aktiva.umlauf".
    EXPECT_EQ(text(kinder.front()->getWert("PfadName")), "/bilanz:gaap/aktiva.umlauf");
    const auto& kindFelder =
        boost::any_cast<const std::vector<const IMetaFeld*>&>(kinder.front()->getWert("FelderListe"));
    ASSERT_EQ(kindFelder.size(), 1U);
    EXPECT_EQ(kindFelder.front()->getName(), "kasse:bar");

    EXPECT_EQ(adapter_->getName(), inner_.getName());
    EXPECT_EQ(text(adapter_->getWert("Datenart")), "EB1");
}

TEST_F(EBilanzMetaTest, LooksUpByExternalNameAndHandsOutTheSameWrappers)
{
    const auto& wurzeln = wurzelnVon(*adapter_);
    const auto& felder =
        boost::any_cast<const std::vector<const IMetaFeld*>&>(wurzeln.front()->getWert("FelderListe"));

    // Address equality matters here: a lookup must lead to the wrapper that the container's list
    // shows, otherwise callers comparing pointers would see two fields. The same key accepts a
    // full path or a bare name.
    const auto* perPfad =
        boost::any_cast<const IMetaFeld*>(adapter_->getWertParams("MetaFeld", {std::string("/bilanz:gaap/posten.1")}));
    EXPECT_EQ(perPfad, felder.front());
    const auto* perName =
        boost::any_cast<const IMetaFeld*>(adapter_->getWertParams("MetaFeld", {std::string("posten.1")}));
    EXPECT_EQ(perName, felder.front());
    // This field sits in the child container and is still found without its path.
    const auto* eindeutig =
        boost::any_cast<const IMetaFeld*>(adapter_->getWertParams("MetaFeldEindeutig", {std::string("kasse:bar")}));
    ASSERT_NE(eindeutig, nullptr);
    EXPECT_EQ(eindeutig->getName(), "kasse:bar");
    const auto* container = boost::any_cast<const IMetaContainer*>(
        adapter_->getWertParams("MetaContainer", {std::string("/bilanz:gaap")}));
    EXPECT_EQ(container, wurzeln.front());
    // An unknown name gives a null pointer of the field type. An empty any would make this cast
    // throw.
    EXPECT_EQ(boost::any_cast<const IMetaFeld*>(adapter_->getWertParams("MetaFeld", {std::string("fehlt")})), nullptr);

    // Three keys with zero and with two parameters make six calls, all refused with the same text.
    for (const char* schluessel : {"MetaFeld", "MetaFeldEindeutig", "MetaContainer"}) {
        for (const std::vector<boost::any>& parameter :
             {std::vector<boost::any>{}, std::vector<boost::any>{std::string("a"), std::string("b")}}) {
            try {
                adapter_->getWertParams(schluessel, parameter);
                ADD_FAILURE() << schluessel << " with " << parameter.size() << " parameters";
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Anzahl der Parameter muss 1 sein");
            }
        }
    }
}

} // namespace
} // namespace korvelrules_51_0
