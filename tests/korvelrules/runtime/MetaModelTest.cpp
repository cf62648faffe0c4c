// The metadata model built from the fixture tables: keys of the application, containers
// and fields, lookups, lazy values, the rule-set query object and the loader's refusals.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <thread>

#include "RuntimeFixture.h"
#include "korvelrules/engine/DarstellungsInformation.h"
#include "korvelrules/engine/KorvelRulesException.h"
#include "korvelrules/formats/FehlerLookup.h"
#include "korvelrules/formats/FormatFactory.h"
#include "korvelrules/runtime/IXMLReader.h"
#include "korvelrules/runtime/IXMLWriter.h"
#include "korvelrules/runtime/MetaContainer.h"
#include "korvelrules/runtime/MetaDataValidierungIntern.h"
#include "korvelrules/runtime/MetaEntity.h"
#include "korvelrules/runtime/MetaFeld.h"
#include "korvelrules/runtime/TrieNode.h"
#include "korvelrules/runtime/ValidType.h"

namespace runtimetest {
namespace {

using Annotationen = std::map<std::string, std::string>;
using Parameter = std::vector<boost::any>;

// Asks the application for a field through one of its parameter keys. The name goes in as
// std::string because the lookups refuse other parameter types, and boost::any_cast needs exactly
// const IMetaFeld* in the result. A null return is therefore a stored null pointer, while an empty
// result would throw bad_any_cast.
const IMetaFeld* feldParam(const IMetaDatenartVZApp& app, const char* schluessel, const std::string& name)
{
    return boost::any_cast<const IMetaFeld*>(app.getWertParams(schluessel, {std::string(name)}));
}

// Reads a value under a key that takes no parameter. boost::any_cast converts nothing, so T also
// pins the stored type: a value kept as int cannot be read as long, and an unset value throws
// instead of yielding a default. Tests for unset values call getWert() directly and check empty().
template <class T>
T wert(const IMetaEntity& entity, const std::string& key)
{
    return boost::any_cast<T>(entity.getWert(key));
}

// The name must exist in the fixture tables, because the looked-up pointer is dereferenced without
// a check. The reference points into the shared fixture, which lets tests compare field addresses.
const MetaFeld& feldNamens(const std::string& name) { return *fixture().getFeldNachName(name); }

TEST(MetaDatenartVZApp, AnswersTheApplicationKeys)
{
    const MetaDatenartVZApp& app = fixture();
    // The name joins application, Datenart, year and a release number with underscores. That last
    // part, 51.0.0, is not the value of the key Version, which is 10.0.
    EXPECT_EQ("tavo_Q71_2023_51.0.0", app.getName());
    // Pins the size of the key list, so a key added to or removed from the application has to be
    // reflected here.
    EXPECT_EQ(23u, app.getSchluesselListe().size());
    EXPECT_EQ("Q71", wert<std::string>(app, "Datenart"));
    EXPECT_EQ("2023", wert<std::string>(app, "VZ"));
    EXPECT_EQ("2023", wert<std::string>(app, "AppVersion"));
    EXPECT_EQ("tavo", wert<std::string>(app, "Anwendung"));
    EXPECT_EQ("10.0", wert<std::string>(app, "Version"));
    EXPECT_EQ("", wert<std::string>(app, "BranchUrsprung"));
    EXPECT_EQ(',', wert<char>(app, "Dezimaltrenner"));
    EXPECT_TRUE(wert<bool>(app, "VZbasiert"));
    EXPECT_FALSE(wert<bool>(app, "IndexFields"));
    EXPECT_TRUE(wert<bool>(app, "A12DV"));
    EXPECT_FALSE(wert<bool>(app, "kXMLRootGroupLevelAsRoot"));
    EXPECT_EQ("Q71", wert<std::string>(app, "kXMLRootElementName"));
    EXPECT_EQ("2.0", wert<std::string>(app, "kXMLSchemaSpecificationVersion"));
    EXPECT_EQ("1", wert<std::string>(app, "AnhaengeVersion"));
    EXPECT_NE(std::string::npos, wert<std::string>(app, "DVLNamespace").find("/ust/q71/v2023"));
    EXPECT_NE(std::string::npos, wert<std::string>(app, "AnhaengeNamespace").find("/anhaenge/complex/v1"));
    // Without a reader the value is a stored null pointer and not an empty one; an empty value
    // would make the cast throw. The same holds for the writer.
    EXPECT_EQ(nullptr, wert<const IXMLReader*>(app, "XMLReader"));
    EXPECT_EQ(nullptr, wert<const IXMLWriter*>(app, "XMLWriter"));
    EXPECT_EQ((Annotationen{{"Murn_DV", "ja"}}), wert<Annotationen>(app, "Annotation"));

    // The roots are expected in this order. The size check is an ASSERT so that the indexing below
    // does not run past a shorter list.
    const auto wurzeln = wert<std::vector<const IMetaContainer*>>(app, "ContainerListe");
    ASSERT_EQ(4u, wurzeln.size());
    EXPECT_EQ("Vorsatz", wurzeln[0]->getName());
    EXPECT_EQ("USt2A", wurzeln[1]->getName());
    EXPECT_EQ("Anh", wurzeln[2]->getName());
    EXPECT_EQ("UN", wurzeln[3]->getName());
}

TEST(MetaDatenartVZApp, ParameterKeysNeedGetWertParams)
{
    const MetaDatenartVZApp& app = fixture();
    // Pairs the key a caller passes with the constant named in the message. They are listed
    // separately because one cannot be derived from the other: MetaFeldEindeutig is reported as
    // KEY_MetaFeldUnique.
    const struct {
        const char* key;
        const char* intern;
    } faelle[] = {{"MetaContainer", "KEY_MetaContainer"}, {"MetaFeld", "KEY_MetaFeld"},
                  {"MetaFeldEindeutig", "KEY_MetaFeldUnique"}};
    for (const auto& fall : faelle) {
        try {
            app.getWert(fall.key);
            // FAIL() returns from the test function and, by default, does not throw, so the
            // handler below does not swallow it. The first key that is accepted ends the loop.
            FAIL() << fall.key;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string("Fuer den Schluessel '") + fall.intern +
                          "' muss ein Parameter angegeben werden. Dies erfolgt mit getWertParams().",
                      e.what());
        }
    }
}

TEST(MetaDatenartVZApp, LooksFieldsAndContainersUpByPathAndName)
{
    const MetaDatenartVZApp& app = fixture();
    const IMetaFeld* perPfad = feldParam(app, "MetaFeld", "/USt2A/Allg/E3000601");
    ASSERT_NE(nullptr, perPfad);
    // Comparing pointers shows that path and name lead to the same field object, not merely to
    // equal ones.
    EXPECT_EQ(perPfad, feldParam(app, "MetaFeld", "E3000601"));
    EXPECT_EQ(perPfad, feldParam(app, "MetaFeldEindeutig", "E3000601"));
    // An unknown field is a normal answer, not an error: the result holds a null IMetaFeld
    // pointer, for a path as well as for a bare name.
    EXPECT_EQ(nullptr, feldParam(app, "MetaFeld", "/USt2A/Allg/Gibtsnicht"));
    EXPECT_EQ(nullptr, feldParam(app, "MetaFeld", "Gibtsnicht"));

    // Containers are looked up by their full path, and an unknown path again gives a stored null
    // pointer.
    const auto* liste = boost::any_cast<const IMetaContainer*>(app.getWertParams("MetaContainer", {std::string("/USt2A/Liste")}));
    ASSERT_NE(nullptr, liste);
    EXPECT_EQ("Liste", liste->getName());
    EXPECT_EQ(nullptr,
              boost::any_cast<const IMetaContainer*>(app.getWertParams("MetaContainer", {std::string("/Nichts")})));
}

TEST(MetaDatenartVZApp, RefusesWrongParameters)
{
    const MetaDatenartVZApp& app = fixture();
    // Each row breaks one rule for one key: either the number of parameters or the type of the
    // single parameter. The wording is part of the expectation, since the lookup keys and the
    // annotation keys report a wrong count with different sentences.
    const struct {
        const char* key;
        Parameter parameter;
        const char* text;
    } faelle[] = {
        {"MetaFeld", {}, "Anzahl der Parameter muss 1 sein"},
        {"MetaFeld", {1}, "Falscher Datentyp fuer Parameter (erwartet: std::string als Feldpfad)."},
        {"MetaContainer", {}, "Anzahl der Parameter muss 1 sein"},
        {"MetaContainer", {42}, "Falscher Datentyp fuer Parameter (erwartet: std::string als Pfadname)."},
        {"MetaFeldEindeutig", {1.5}, "Falscher Datentyp fuer Parameter (erwartet: std::string als UniqueName)."},
        {"ALL_AnnotatedEntities", {}, "Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter muss 1 sein"},
        {"ALL_AnnotatedEntities", {3}, "Falscher Datentyp fuer Parameter (erwartet: std::string als Annotation key)."},
        {"Annotation", {std::string("a"), std::string("b")},
         "Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter muss 1 sein"},
        {"Annotation", {7}, "Falscher Datentyp fuer Parameter (erwartet: std::string als Annotation key)."},
    };
    for (const auto& fall : faelle) {
        try {
            app.getWertParams(fall.key, fall.parameter);
            FAIL() << fall.key << " " << fall.text;
        } catch (const std::runtime_error& e) {
            // Two keys share the same count message, so the key is printed to tell which row
            // failed.
            EXPECT_EQ(fall.text, std::string(e.what())) << fall.key;
        }
    }
}

TEST(MetaDatenartVZApp, CollectsAnnotatedEntitiesPerKey)
{
    const MetaDatenartVZApp& app = fixture();
    // The result maps the path of an annotated entity to the text of its annotation. An annotation
    // with an empty text still counts, which is why both Vorsatz fields appear with an empty
    // value.
    const auto entitaeten = boost::any_cast<Annotationen>(
        app.getWertParams("ALL_AnnotatedEntities", {std::string("A12_TDG_UNFILLABLE_OK")}));
    EXPECT_EQ((Annotationen{{"/Vorsatz/ID", ""}, {"/Vorsatz/IDEhefrau", ""}}), entitaeten);
    // The application has no path of its own and is listed under the empty string.
    EXPECT_EQ((Annotationen{{"", "ja"}}),
              boost::any_cast<Annotationen>(app.getWertParams("ALL_AnnotatedEntities", {std::string("Murn_DV")})));
    // When nobody carries the annotation, the result is an empty boost::any and not an empty map,
    // so callers must test empty() before casting.
    EXPECT_TRUE(app.getWertParams("ALL_AnnotatedEntities", {std::string("Nichts")}).empty());
    EXPECT_EQ("ja", boost::any_cast<std::string>(app.getWertParams("Annotation", {std::string("Murn_DV")})));
}

TEST(MetaDatenartVZApp, UnknownKeysThrowTheKeyException)
{
    const MetaDatenartVZApp& app = fixture();
    // One entity of each kind, application, container and field, read through the common
    // interface, so that all three report an unknown key with the same text.
    const IMetaEntity* entities[] = {&app, app.getContainerNachPfad("/USt2A/Liste"), &feldNamens("E3000601")};
    for (const IMetaEntity* entity : entities) {
        try {
            entity->getWert("Foo");
            FAIL() << entity->getName();
        } catch (const SchluesselNichtDefiniertException& e) {
            EXPECT_STREQ("Unbekannter Schluessel 'Foo' beim Zugriff auf die Metadatenschnittstelle.", e.what());
            EXPECT_EQ("Foo", e.getSchluessel());
            EXPECT_NE(nullptr, e.getEntity());
        }
    }
}

TEST(MetaDatenartVZApp, TableCacheIsRefusedWhenTheFormHasNone)
{
    EXPECT_THROW(fixture().getTableCache(), std::runtime_error);
}

TEST(MetaDatenartVZApp, TakesOwnershipOfReaderAndWriter)
{
    // The flag is held by reference and set in the destructor, so the test can still see the
    // deletion after the object is gone. The flag must outlive the reader.
    struct Reader : IXMLReader {
        explicit Reader(bool& geloescht) : geloescht_(geloescht) {}
        ~Reader() override { geloescht_ = true; }
        void read(const std::string&, KXMLReadContext*, ILogger*, KXMLMeldungen&) const override {}
        bool& geloescht_;
    };
    struct Writer : IXMLWriter {
        explicit Writer(bool& geloescht) : geloescht_(geloescht) {}
        ~Writer() override { geloescht_ = true; }
        std::string write(IDaten*, const std::map<std::string, std::string>*, IMurnDaten*, const XMLWriterModus&,
                          int) const override
        {
            return "";
        }
        bool& geloescht_;
    };
    bool readerWeg = false;
    bool writerWeg = false;
    {
        // A form of its own is loaded, because setting reader and writer changes the application
        // and the test needs to see it destroyed. The shared fixture would fit neither need.
        auto app = ladeFixture();
        auto* reader = new Reader(readerWeg);
        app->setXMLReader(reader);
        app->setXMLWriter(new Writer(writerWeg));
        // The setter receives a Reader pointer, yet the stored type must be const IXMLReader*,
        // otherwise this cast would throw.
        EXPECT_EQ(reader, boost::any_cast<const IXMLReader*>(app->getWert("XMLReader")));
        // Setting the reader must not delete it; the deletion is expected when the application
        // leaves this block.
        EXPECT_FALSE(readerWeg);
    }
    EXPECT_TRUE(readerWeg);
    EXPECT_TRUE(writerWeg);
}

TEST(MetaDatenartVZApp, RecordWithoutYearOrVersionLeavesKeysUnset)
{
    // Works on a copy of the fixture record, so blanking the year and the version leaves the
    // source of the other tests alone.
    MetaAppDef record = fixtureApp();
    record.vz = 0;
    record.appVersion = "";
    record.vzBasiert = false;
    MetaDatenartVZApp app;
    app.init(record, fixtureFeldTabellen(), fixtureContainer(), nullptr);
    // A year of 0 and an empty version text count as not given: the keys stay known but hold no
    // value, so getWert() returns an empty result and does not throw.
    EXPECT_TRUE(app.getWert("VZ").empty());
    EXPECT_TRUE(app.getWert("AppVersion").empty());
    // The missing year leaves its place in the name empty, hence the two underscores in a row.
    EXPECT_EQ("tavo_Q71__51.0.0", app.getName());
    EXPECT_FALSE(app.getRegelmengenMeta()->isVZbasiert());
    // With no year in the record the reference year falls back to 2000, and the fields report the
    // same fallback as the rule set.
    EXPECT_EQ(2000, app.getRegelmengenMeta()->getBezugsjahr());
    EXPECT_EQ(2000, app.getFeldNachName("E3000601")->getBezugsjahr());
    // getVZ() has no such fallback: the value is unset, and reading it as text fails with the cast
    // exception.
    EXPECT_THROW(app.getRegelmengenMeta()->getVZ(), boost::bad_any_cast);
}

TEST(MetaDatenartVZApp, RefusesTablesOutOfOrder)
{
    // A container table ends with a record whose path is null. Parents must come before their
    // children, and this one lists /A/B while /A is still unknown.
    const MetaContainerDef kindZuerst[] = {{"/A/B", 1, nullptr, -1, nullptr, nullptr},
                                           {"/A", 1, nullptr, -1, nullptr, nullptr},
                                           {nullptr, -1, nullptr, -1, nullptr, nullptr}};
    const MetaContainerDef nurA[] = {{"/A", 1, nullptr, -1, nullptr, nullptr},
                                     {nullptr, -1, nullptr, -1, nullptr, nullptr}};
    // Two ways for a field to miss its container: /X/F has an unknown root, while /A/Fehlt/F has a
    // known root but an unknown direct parent.
    const MetaFeldDef ohneWurzel = feldRecord(0, "F", "/X/F", 1, FORMAT_STRING, &textFormat());
    const MetaFeldDef ohneEltern = feldRecord(0, "F", "/A/Fehlt/F", 1, FORMAT_STRING, &textFormat());
    // A zero-initialised record closes a field table, and a null pointer closes the list of
    // tables.
    const MetaFeldDef ende{};
    const MetaFeldDef tabelleOhneWurzel[] = {ohneWurzel, ende};
    const MetaFeldDef tabelleOhneEltern[] = {ohneEltern, ende};
    const MetaFeldDef* const listeOhneWurzel[] = {tabelleOhneWurzel, nullptr};
    const MetaFeldDef* const listeOhneEltern[] = {tabelleOhneEltern, nullptr};
    const MetaFeldDef* const keineFelder[] = {nullptr};

    const struct {
        const MetaContainerDef* container;
        const MetaFeldDef* const* felder;
        const char* pfad;
    } faelle[] = {{kindZuerst, keineFelder, "/A/B"},
                  {nurA, listeOhneWurzel, "/X/F"},
                  {nurA, listeOhneEltern, "/A/Fehlt/F"}};
    for (const auto& fall : faelle) {
        // A fresh application per case, so that nothing a refused init() left behind can influence
        // the next one.
        MetaDatenartVZApp app;
        try {
            app.init(fixtureApp(), fall.felder, fall.container, nullptr);
            FAIL() << fall.pfad;
        } catch (const std::runtime_error& e) {
            // The message must name the offending path; the rest of its wording is left open.
            EXPECT_NE(std::string::npos, std::string(e.what()).find(fall.pfad)) << e.what();
        }
    }
}

TEST(MetaContainer, AnswersTheContainerKeys)
{
    const MetaDatenartVZApp& app = fixture();
    const MetaContainer& liste = *app.getContainerNachPfad("/USt2A/Liste");
    EXPECT_EQ(10u, liste.getSchluesselListe().size());
    EXPECT_EQ("Liste", wert<std::string>(liste, "Name"));
    EXPECT_EQ("/USt2A/Liste", wert<std::string>(liste, "PfadName"));
    // The list has one entry per level from the root down: 1 for USt2A and 99 for Liste. MaxIndex,
    // checked next, is the last of them.
    EXPECT_EQ((std::vector<long>{1, 99}), wert<std::vector<long>>(liste, "MaxIndices"));
    EXPECT_EQ(99, wert<long>(liste, "MaxIndex"));
    // A container without this limit leaves the value unset, whereas /UN further down has one and
    // answers 5.
    EXPECT_TRUE(liste.getWert("MaxUSB").empty());
    const auto kinder = wert<std::vector<const IMetaContainer*>>(liste, "ContainerListe");
    ASSERT_EQ(1u, kinder.size());
    EXPECT_EQ("Pos", kinder[0]->getName());
    const auto felder = wert<std::vector<const IMetaFeld*>>(liste, "FelderListe");
    ASSERT_EQ(2u, felder.size());
    EXPECT_EQ("E3100101", felder[0]->getName());
    EXPECT_EQ("E3100301", felder[1]->getName());
    EXPECT_EQ(5, wert<long>(*app.getContainerNachPfad("/UN"), "MaxUSB"));
    // This list is stored as a pointer to a vector, unlike ContainerListe and FelderListe, which
    // are stored as vectors. The cast has to name the pointer type.
    EXPECT_TRUE(wert<const std::vector<const IMetaFeld*>*>(liste, "IndexFields")->empty());
    EXPECT_EQ("Liste", boost::any_cast<std::string>(liste.getWertParams("Annotation", {std::string("Gruppe")})));
    EXPECT_EQ(nullptr, wert<const IMetaFeld*>(*app.getContainerNachPfad("/USt2A"), "USBIndexFeld"));
    // A container without a maximum has no MaxIndex and adds nothing to its fields' MaxIndices.
    EXPECT_TRUE(app.getContainerNachPfad("/Anh")->getWert("MaxIndex").empty());
    EXPECT_EQ((std::vector<long>{3}), feldNamens("E3200101").getMaxIndices());
}

TEST(MetaFeld, AnswersTheFieldKeys)
{
    const MetaFeld& betrag = feldNamens("E3000601");
    EXPECT_EQ(34u, betrag.getSchluesselListe().size());
    EXPECT_EQ("E3000601", wert<std::string>(betrag, "Name"));
    EXPECT_EQ("E3000601", wert<std::string>(betrag, "UniqueName"));
    EXPECT_EQ("/USt2A/Allg/E3000601", wert<std::string>(betrag, "PfadName"));
    EXPECT_EQ(1, wert<long>(betrag, "MaxZeile"));
    EXPECT_EQ(3, wert<int>(betrag, "Validierung"));
    EXPECT_EQ(',', wert<char>(betrag, "DezimalTrenner"));
    EXPECT_EQ("3", wert<std::string>(betrag, "VordruckZeilennummer"));
    EXPECT_EQ("E", wert<std::string>(betrag, "EingefuegtKennzeichen"));
    EXPECT_EQ("", wert<std::string>(betrag, "Sonderdruck"));
    EXPECT_EQ("", wert<std::string>(betrag, "FormatKennzeichen"));
    EXPECT_FALSE(wert<bool>(betrag, "TransientField"));
    EXPECT_FALSE(wert<bool>(betrag, "ExplicitlyMandatory"));
    EXPECT_FALSE(wert<bool>(betrag, "IndexField"));
    EXPECT_EQ(-1, wert<int>(betrag, "HierarchyLevel4UsbMapping"));
    EXPECT_EQ(nullptr, wert<const IMetaFeld*>(betrag, "IndexFieldRequired4SbKzQuery"));
    // One entry per container level plus one for the field's own repetitions: USt2A, Allg and the
    // field each allow 1.
    EXPECT_EQ((std::vector<long>{1, 1, 1}), wert<std::vector<long>>(betrag, "MaxIndices"));
    // Maps the repetition numbers of an occurrence to a pair of codes. For {1, 1, 1} the second
    // code, 110, is what getWertIndex() returns for this field further down.
    EXPECT_EQ((MetaFeld::SbKzMap{{{1, 1, 1}, {"11", "110"}}}), wert<MetaFeld::SbKzMap>(betrag, "SbKz"));
    // These four keys belong to the field but have no value here, so the result is empty. A map
    // without entries, as for EnumerationCategoryValues below, is a value all the same and can be
    // cast.
    EXPECT_TRUE(betrag.getWert("SbKzRepetition1").empty());
    EXPECT_TRUE(betrag.getWert("InterneNr").empty());
    EXPECT_TRUE(betrag.getWert("EnumerationFreitextBezeichnung").empty());
    EXPECT_TRUE(betrag.getWert("CustomErrorMessageForRequired").empty());
    using Kategorien = std::map<std::string, std::map<std::string, std::string>>;
    EXPECT_TRUE(wert<Kategorien>(betrag, "EnumerationCategoryValues").empty());
    EXPECT_EQ("GeldBetragMitCent", wert<std::string>(betrag, "Feldtyp"));
    EXPECT_TRUE(betrag.getWert("Annotation").empty());
    // Tells an annotation with an empty text from a missing one: the field ID has it and yields an
    // empty string, the amount field lacks it and yields an empty result.
    EXPECT_EQ("", boost::any_cast<std::string>(
                      feldNamens("ID").getWertParams("Annotation", {std::string("A12_TDG_UNFILLABLE_OK")})));
    EXPECT_TRUE(betrag.getWertParams("Annotation", {std::string("A12_TDG_UNFILLABLE_OK")}).empty());
}

TEST(MetaFeld, MandatoryFieldsCarryTheirMessage)
{
    // The first field carries the general text number 85, the second a text of its own. The
    // placeholder $Feld$ is handed out unreplaced, so filling it in is left to the caller.
    EXPECT_EQ(formalErrorText(85), wert<std::string>(feldNamens("E3001201"), "CustomErrorMessageForRequired"));
    EXPECT_EQ("Bitte $Feld$ angeben.", wert<std::string>(feldNamens("E3001301"), "CustomErrorMessageForRequired"));
}

TEST(MetaFeld, NameOfAPathWithoutSlashIsThePath)
{
    const MetaFeldDef record = feldRecord(0, "Kz", "Kz", 1, FORMAT_STRING, &textFormat());
    // An application without init() is enough as the owner here, since the names come from the
    // record. With no container above the field, the root container is null.
    MetaDatenartVZApp app;
    const MetaFeld feld(&app, record, {});
    EXPECT_EQ("Kz", feld.getName());
    EXPECT_EQ("Kz", wert<std::string>(feld, "Name"));
    EXPECT_EQ(nullptr, feld.getWurzelContainer());
}

TEST(MetaFeld, EnumerationLengthsCountCodePoints)
{
    const MetaFeld& liste = feldNamens("E3000801");
    EXPECT_EQ(1, wert<int>(liste, "MinLaenge"));
    // The longest value is BBB with 3 characters. The last value consists of two umlauts, which
    // take four bytes in UTF-8, so counting bytes would give 4 here.
    EXPECT_EQ(3, wert<int>(liste, "MaxLaenge"));
    EXPECT_EQ("Enumeration", wert<std::string>(liste, "Feldtyp"));
    EXPECT_FALSE(wert<std::string>(liste, "Fehlertext").empty());
    EXPECT_EQ((std::vector<std::string>{"A", "BBB", "\xC3\x84\xC3\x96"}),
              wert<std::vector<std::string>>(liste, "EnumerationWerte"));
    const MetaFeld& text = feldNamens("ID");
    EXPECT_EQ(1, wert<int>(text, "MinLaenge"));
    EXPECT_EQ(20, wert<int>(text, "MaxLaenge"));
}

TEST(MetaFeld, ValidierungChecksOneValue)
{
    const MetaFeld& betrag = feldNamens("E3000601");
    // With a parameter the key checks that value, and the answer comes in three forms: true for a
    // valid value, an exception for an invalid one, or a ValidType as for the tax-office field
    // below. Without a parameter getWert() returns the plain number 3 for this field.
    EXPECT_TRUE(boost::any_cast<bool>(betrag.getWertParams("Validierung", {std::string("12,50")})));
    try {
        betrag.getWertParams("Validierung", {std::string("abc")});
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Der Wert 'abc' ist fuer das Feld '/USt2A/Allg/E3000601' nicht gueltig.", e.what());
    }
    try {
        // A call without the value is reported under the name of the internal key and not as a
        // wrong count.
        betrag.getWertParams("Validierung", {});
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Unerwarteter Fehler beim Aufruf des internen Schluessels MetaFeld::KEY_Validierung.", e.what());
    }
    // Tax-office fields cannot be checked without the tax-office data.
    EXPECT_EQ(FALSCH, boost::any_cast<ValidType>(
                          feldNamens("E3001101").getWertParams("Validierung", {std::string("1234567890")})));
    // A test identification number is only a warning: the value counts as valid.
    EXPECT_TRUE(boost::any_cast<bool>(feldNamens("E3000901").getWertParams("Validierung", {std::string("00234567895")})));
}

TEST(MetaFeld, LengthKeysTakeAtMostOneParameter)
{
    const MetaFeld& datum = feldNamens("E3000701");
    try {
        // Neither parameter has the right type, yet the message is about the number: the count is
        // checked before the type.
        datum.getWertParams("MaxLaenge", {1, 2});
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter darf hoechstens 1 sein", e.what());
    }
    try {
        datum.getWertParams("MinLaenge", {std::string("falsch")});
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Falscher Datentyp fuer Parameter (erwartet: DarstellungsInformation).", e.what());
    }
    const DarstellungsInformation leer;
    // An empty display description leaves the date at its own pattern, TT.MM.JJJJ, which has 10
    // characters.
    EXPECT_EQ(10, boost::any_cast<int>(datum.getWertParams("MaxLaenge", {&leer})));

    DarstellungsInformation jaText;
    jaText.add("WertWahr", "Ja, bitte");
    const MetaFeld& ja = feldNamens("E3001001");
    // The display text "Ja, bitte" has 9 characters. The cast to a const pointer is needed because
    // jaText is not const: boost::any would otherwise store a non-const pointer, which is a
    // different type to any_cast. The object leer is const already.
    EXPECT_EQ(9, boost::any_cast<int>(ja.getWertParams("MaxLaenge", {static_cast<const DarstellungsInformation*>(&jaText)})));
    // Without a display text the yes field answers its own length.
    EXPECT_EQ(1, boost::any_cast<int>(ja.getWertParams("MaxLaenge", {&leer})));
    // A type that is neither a date nor a yes type ignores the parameter.
    EXPECT_EQ(20, boost::any_cast<int>(feldNamens("ID").getWertParams("MaxLaenge", {&leer})));
}

TEST(MetaFeld, FindsSachbereichAndKennzahlOfAnOccurrence)
{
    const MetaFeld& liste = feldNamens("E3100101");
    EXPECT_EQ((std::vector<long>{1, 99, 1}), liste.getMaxIndices());
    // The two getters return the two codes stored for the same occurrence: getWertIndex() the
    // longer one, 120, and getEintragIndex() the shorter one, 12.
    EXPECT_EQ("120", liste.getWertIndex({1, 1, 1}, ""));
    EXPECT_EQ("12", liste.getEintragIndex({1, 1, 1}, ""));
    // The later record with the same pattern replaced the earlier one.
    EXPECT_EQ("122", liste.getWertIndex({1, 2, 1}, ""));
    // Occurrences without a code give an empty string and no exception. In turn: a repetition with
    // no record, too few levels, a number above the maximum of 99, a number below 1, and an index
    // value for a field that has no index field.
    EXPECT_EQ("", liste.getWertIndex({1, 3, 1}, ""));
    EXPECT_EQ("", liste.getWertIndex({1, 1}, ""));
    EXPECT_EQ("", liste.getWertIndex({1, 100, 1}, ""));
    EXPECT_EQ("", liste.getWertIndex({1, 0, 1}, ""));
    EXPECT_EQ("", liste.getWertIndex({1, 1, 1}, "A"));
    EXPECT_EQ("110", feldNamens("E3000601").getWertIndex({1, 1, 1}, ""));

    // Levels listed as counting 1 are looked up as repetition 1.
    const MetaFeld& position = feldNamens("E3100201");
    // The list names level 1, counted from 0, which is the second number of an occurrence. {1, 2,
    // 1, 1} and {1, 42, 1, 1} are therefore both looked up as {1, 1, 1, 1}.
    EXPECT_EQ((std::vector<long>{1}), wert<std::vector<long>>(position, "SbKzRepetition1"));
    EXPECT_EQ("130", position.getWertIndex({1, 2, 1, 1}, ""));
    EXPECT_EQ("13", position.getEintragIndex({1, 42, 1, 1}, ""));

    // With an SbKz index field, its value selects the repetition at the level of its container.
    const MetaFeld& nachArt = feldNamens("E3100301");
    EXPECT_EQ(&feldNamens("E3000801"), wert<const IMetaFeld*>(nachArt, "IndexFieldRequired4SbKzQuery"));
    // The second number stays 5 in all these calls, so the index value alone makes the difference.
    // BBB is one of the values of the index field but has no code here, while the empty text and Z
    // are not among its values; the three answers look the same to the caller.
    EXPECT_EQ("142", nachArt.getWertIndex({1, 5, 1}, "\xC3\x84\xC3\x96"));
    EXPECT_EQ("140", nachArt.getWertIndex({1, 5, 1}, "A"));
    EXPECT_EQ("", nachArt.getWertIndex({1, 5, 1}, "BBB"));
    EXPECT_EQ("", nachArt.getWertIndex({1, 5, 1}, ""));
    EXPECT_EQ("", nachArt.getWertIndex({1, 5, 1}, "Z"));
}

TEST(MetaFeld, EveryFieldAnswersEveryKeyOfItsList)
{
    for (const MetaFeld* feld : fixture().getAlleFelder()) {
        for (const std::string& key : feld->getSchluesselListe()) {
            EXPECT_NO_THROW(feld->getWert(key)) << feld->getName() << " " << key;
            // These two keys need a parameter to work on, so they are left out of the call with an
            // empty list. The remaining keys must accept it.
            if (key != "Annotation" && key != "Validierung") {
                EXPECT_NO_THROW(feld->getWertParams(key, {})) << feld->getName() << " " << key;
            }
        }
    }
    // ContainerListe of the application holds the roots, so nested containers such as Liste are
    // not visited by this loop.
    for (const IMetaContainer* container : wert<std::vector<const IMetaContainer*>>(fixture(), "ContainerListe")) {
        for (const std::string& key : container->getSchluesselListe()) {
            EXPECT_NO_THROW(container->getWert(key)) << container->getName() << " " << key;
        }
    }
    // Format keys come from the field's format.
    EXPECT_EQ(2, wert<int>(feldNamens("E3000601"), "Nachkommastellen"));
    EXPECT_EQ("X", wert<std::string>(feldNamens("E3001001"), "WertWahr"));
    EXPECT_EQ("TT.MM.JJJJ", wert<std::string>(feldNamens("E3000701"), "Format"));
}

TEST(MetaFeld, ConvertRefusesFormallyInvalidValues)
{
    const MetaFeld& betrag = feldNamens("E3000601");
    DarstellungsInformation punkt;
    punkt.add("DezimalTrenner", ".");
    // The description says how the incoming text is written, here with a point. The result uses
    // the field's own separator, the comma.
    EXPECT_EQ("1234,50", betrag.convert("1234.50", &punkt, false, nullptr));
    try {
        betrag.convert("12x", &punkt, false, nullptr);
        FAIL();
    } catch (const FormalUngueltigException& e) {
        const std::string text = e.what();
        // Position 0 means the message starts with this sentence, and the size check after it
        // demands that a reason follows. The reason itself is not pinned.
        EXPECT_EQ(0u, text.find("Der Wert '12x' ist mit der gegebenen Darstellungsinformation formal ungueltig: "));
        EXPECT_GT(text.size(), std::string("Der Wert '12x' ist mit der gegebenen Darstellungsinformation formal "
                                           "ungueltig: ")
                                   .size());
    }
    // Unchecked texts pass unchanged.
    EXPECT_EQ("  frei ", feldNamens("Unterschrift").convert("  frei ", nullptr, true, nullptr));
}

TEST(MetaFeld, LazyValuesAreSafeUnderConcurrentFirstReads)
{
    // A fresh form, so that every lazy value is computed by one of the racing threads.
    const auto app = ladeFixture();
    const std::vector<std::string> namen = {"ID", "E3000601", "E3000701", "E3000801", "E3100101"};
    const char* const schluessel[] = {"Name", "MinLaenge", "MaxLaenge", "Fehlertext", "EnumerationCategoryValues",
                                      "IndexFieldRequired4SbKzQuery"};
    // Starting gate: the threads spin on this flag until all of them exist, which makes their
    // first reads overlap as much as possible.
    std::atomic<bool> los{false};
    // The threads count their failures here and the test checks the sum once after joining them.
    std::atomic<int> fehler{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // The lambda captures by reference, so the form, the names and the counters must stay
        // alive until the threads are joined.
        threads.emplace_back([&] {
            while (!los) {
            }
            for (const auto& name : namen) {
                const MetaFeld* feld = app->getFeldNachName(name);
                for (const char* key : schluessel) {
                    const boost::any& a = feld->getWert(key);
                    const boost::any& b = feld->getWert(key);
                    // Equal addresses show that the value is computed once and kept, and that a
                    // returned reference still refers to it after a second read. Fehlertext may be
                    // unset for a field; the other keys listed must hold something, even if that
                    // is a null pointer.
                    if (&a != &b || (a.empty() && std::string(key) != "Fehlertext")) {
                        ++fehler;
                    }
                }
                if (boost::any_cast<const std::string&>(feld->getWert("Name")) != name) {
                    ++fehler;
                }
            }
        });
    }
    // Opened after the last thread was created; opening it earlier would let the first threads
    // finish before the others start.
    los = true;
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(0, fehler.load());
}

TEST(MetaEntity, StoresOnlyItsKeys)
{
    // A key array ends with a null pointer, since its length is not passed along.
    const char* const schluessel[] = {"A", "B", nullptr};
    MetaEntity entity(schluessel);
    // A known key without a value gives an empty result, while a key outside the array throws,
    // both when reading and when writing.
    EXPECT_TRUE(entity.getWert("A").empty());
    entity.setWert("A", 5);
    EXPECT_EQ(5, boost::any_cast<int>(entity.getWert("A")));
    EXPECT_THROW(entity.setWert("C", 1), SchluesselNichtDefiniertException);
    EXPECT_THROW(entity.getWert("C"), SchluesselNichtDefiniertException);
    EXPECT_EQ("MetaEntity", entity.getName());
    // Asking an entity without annotations for one gives an empty result and not an exception.
    EXPECT_TRUE(MetaEntity::getAnnotation(entity, "A", {std::string("x")}).empty());
}

TEST(MetaEntity, EntitiesOfOneKeyArrayKeepTheirOwnValues)
{
    // Entities built from one array share its key list, but each keeps its own values; a
    // copy takes the values it had and then goes its own way.
    const char* const schluessel[] = {"A", "B", "A", nullptr};
    MetaEntity erste(schluessel);
    MetaEntity zweite(schluessel);
    erste.setWert("A", 1);
    zweite.setWert("B", std::string("zwei"));
    MetaEntity kopie = erste;
    // Changes the copy after the copying. The first entity must keep its 1, which would fail if
    // both shared their values.
    kopie.setWert("A", 3);
    EXPECT_EQ(1, boost::any_cast<int>(erste.getWert("A")));
    EXPECT_TRUE(erste.getWert("B").empty());
    EXPECT_TRUE(zweite.getWert("A").empty());
    EXPECT_EQ("zwei", boost::any_cast<std::string>(zweite.getWert("B")));
    EXPECT_EQ(3, boost::any_cast<int>(kopie.getWert("A")));
    EXPECT_EQ((std::set<std::string>{"A", "B"}), erste.getSchluesselListe());
    EXPECT_TRUE(erste.hatSchluessel("B"));
    EXPECT_FALSE(erste.hatSchluessel("C"));
}

TEST(MetaEntity, AKeyArrayFilledAgainWithOtherKeysGetsItsOwnList)
{
    // The same storage, first with one set of keys, then with another: the second entity
    // must answer only the keys it was built with.
    const char* schluessel[] = {"A", "B", nullptr, nullptr};
    // Built before the array is changed, so it must hold its keys independently of the array. It
    // is const because the test only reads it.
    const MetaEntity vorher(schluessel);
    schluessel[1] = "C";
    schluessel[2] = "D";
    MetaEntity nachher(schluessel);
    nachher.setWert("D", 4);
    EXPECT_EQ(4, boost::any_cast<int>(nachher.getWert("D")));
    EXPECT_THROW(nachher.getWert("B"), SchluesselNichtDefiniertException);
    EXPECT_THROW(vorher.getWert("C"), SchluesselNichtDefiniertException);
    EXPECT_EQ((std::set<std::string>{"A", "C", "D"}), nachher.getSchluesselListe());
    EXPECT_EQ((std::set<std::string>{"A", "B"}), vorher.getSchluesselListe());
}

TEST(MetaDataValidierungIntern, AnswersTheRuleSetQueries)
{
    const MetaDataValidierungIntern& meta = *fixture().getRegelmengenMeta();
    EXPECT_EQ("tavo", meta.getAnwendung());
    EXPECT_EQ("Q71", meta.getDatenart());
    EXPECT_EQ("2023", meta.getVZ());
    EXPECT_EQ("2023", meta.getAppVersion());
    EXPECT_EQ("10.0", meta.getVersion());
    EXPECT_TRUE(meta.isVZbasiert());
    EXPECT_EQ(2023, meta.getBezugsjahr());
    EXPECT_EQ(',', meta.getDezimaltrenner());
    // The start of the year is midnight on the first of January of the reference year, 2023 here.
    EXPECT_EQ(boost::posix_time::time_from_string("2023-01-01 00:00:00"), meta.getJahresbeginn());
    EXPECT_FALSE(meta.istOhneA12DV());
    EXPECT_FALSE(meta.hatIndexFelder());
    EXPECT_TRUE(meta.getUsbIndexFeldNamen().empty());

    // getPfadName() turns a field name into its path, and getEindeutigenNamen() goes the other
    // way. Both return the path of a container unchanged, since containers are known by their
    // path.
    EXPECT_EQ("/USt2A/Allg/E3000601", meta.getPfadName("E3000601"));
    EXPECT_EQ("/USt2A/Liste", meta.getPfadName("/USt2A/Liste"));
    EXPECT_EQ("E3000601", meta.getEindeutigenNamen("/USt2A/Allg/E3000601"));
    EXPECT_EQ("/USt2A/Liste", meta.getEindeutigenNamen("/USt2A/Liste"));
    EXPECT_TRUE(meta.istFeldDefiniert("E3000601"));
    EXPECT_TRUE(meta.istFeldDefiniert("/USt2A/Allg/E3000601"));
    EXPECT_FALSE(meta.istFeldDefiniert("Nichts"));
    EXPECT_TRUE(meta.istContainerDefiniert("/USt2A/Liste"));
    EXPECT_FALSE(meta.istContainerDefiniert("/USt2A/Nichts"));
    EXPECT_EQ((std::vector<long>{1, 99, 1}), meta.getMaxIndicesFeld("E3100101"));
    EXPECT_EQ((std::vector<long>{1, 99}), meta.getMaxIndicesContainer("/USt2A/Liste"));
    EXPECT_EQ((std::vector<long>{1, 99, 1}), meta.getMaxIndices(meta.getMetaFeld("E3100101")));
    EXPECT_EQ(11, meta.getFeldNummer("E3100101"));
    EXPECT_TRUE(meta.istFeldEindeutigDefiniert("E3100101"));
    EXPECT_FALSE(meta.istIndexFeld("Nichts"));
    EXPECT_TRUE(meta.istExplizitPflicht("E3001201"));
    // The value -2 means that no limit is known. It is the answer for a field without one and for
    // an undefined name alike, so it cannot be used to test whether a name exists.
    EXPECT_EQ(-2, meta.getMaxUsb("E3100101"));
    EXPECT_EQ(-2, meta.getMaxUsb("Nichts"));
    EXPECT_EQ(5, meta.getMaxUsb("E4000101"));
    EXPECT_EQ(5, meta.getMaxUsb("/UN"));
    EXPECT_EQ(1, meta.getMaxZeile("E3100101"));
    EXPECT_EQ(3, meta.getMaxZeile("E3200101"));
    // Unknown names give 0 here and a null pointer for the format below, whereas getFeldNummer()
    // and getMaxIndicesFeld() throw for them.
    EXPECT_EQ(0, meta.getMaxZeile("Nichts"));
    EXPECT_NE(nullptr, meta.getFormatDefinition("E3100101"));
    EXPECT_EQ(nullptr, meta.getFormatDefinition("Nichts"));
    EXPECT_EQ("Bitte $Feld$ angeben.", meta.getPflichtfeldText("E3001301"));

    std::set<std::string> kinder;
    meta.getKindFelder(kinder, "/USt2A/Liste");
    EXPECT_EQ((std::set<std::string>{"E3100101", "E3100301"}), kinder);
    // The set is filled anew by each call and not added to: the two field names from the call
    // before are gone afterwards. Fields are listed by name and containers by path.
    meta.getKindContainer(kinder, "/USt2A/Liste");
    EXPECT_EQ((std::set<std::string>{"/USt2A/Liste/Pos"}), kinder);
    meta.getKinder(kinder, "/USt2A/Liste");
    EXPECT_EQ((std::set<std::string>{"/USt2A/Liste/Pos", "E3100101", "E3100301"}), kinder);
    // An unknown container empties the set without an exception, so the result looks like that of
    // a container without fields.
    meta.getKindFelder(kinder, "/Nichts");
    EXPECT_TRUE(kinder.empty());
}

TEST(MetaDataValidierungIntern, UndefinedNamesThrowRunTimeErrors)
{
    const MetaDataValidierungIntern& meta = *fixture().getRegelmengenMeta();
    const struct {
        // Wrapping the calls in std::function<void()> lets queries with different return types
        // share one table; their results are dropped.
        std::function<void()> aufruf;
        const char* text;
    } faelle[] = {
        {[&] { meta.getFeldNummer("Nichts"); }, "Feld <Nichts> in Regelmenge nicht definiert"},
        {[&] { meta.getMaxIndicesFeld("Nichts"); }, "Feld <Nichts> in Regelmenge nicht definiert"},
        {[&] { meta.getEindeutigenNamen("/Nichts"); }, "Feld </Nichts> in Regelmenge nicht definiert"},
        {[&] { meta.getMaxIndicesContainer("/Nichts"); }, "Container </Nichts> in Regelmenge nicht definiert"},
        {[&] { meta.getIndexFelder("/Nichts"); }, "Container </Nichts> in Regelmenge nicht definiert"},
        {[&] { meta.getPfadName("Nichts"); }, "Container <Nichts> in Regelmenge nicht definiert"},
        {[&] { meta.getMetaFeld("Nichts"); }, "The set of fields does not contain <Nichts>."},
    };
    for (const auto& fall : faelle) {
        try {
            fall.aufruf();
            FAIL() << fall.text;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(fall.text, e.what());
        }
    }
}

TEST(TrieNode, MarksEveryEndOfAnEnteredSequence)
{
    TrieNode wurzel;
    // The longer sequence goes in first, so entering {1} afterwards creates no new node but has to
    // mark the existing one as an end.
    wurzel.einfuegen({1, 2});
    wurzel.einfuegen({1});
    const TrieNode* eins = wurzel.getKind(1);
    ASSERT_NE(nullptr, eins);
    EXPECT_TRUE(eins->istEnde());
    ASSERT_NE(nullptr, eins->getKind(2));
    EXPECT_TRUE(eins->getKind(2)->istEnde());
    // getKind() looks at direct children: 2 was entered below 1 and is not found at the root. The
    // root itself is no end, as no empty sequence was entered.
    EXPECT_EQ(nullptr, wurzel.getKind(2));
    EXPECT_FALSE(wurzel.istEnde());
    // A copy must bring the whole tree along and not just the first level, so the lookup goes two
    // levels down.
    const TrieNode kopie = wurzel;
    EXPECT_NE(nullptr, kopie.getKind(1)->getKind(2));
}

} // namespace
} // namespace runtimetest
