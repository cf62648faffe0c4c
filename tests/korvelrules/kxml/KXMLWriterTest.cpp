#include "korvelrules/kxml/KXMLWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "korvelrules/engine/EngineConstants.h"
#include "korvelrules/kxml/KXMLReader.h"
#include "korvelrules/kxml/KXMLWriterInternal.h"
#include "korvelrules/runtime/IMetaContainer.h"
#include "korvelrules/runtime/IMetaFeld.h"
#include "korvelrules/runtime/MetaContainer.h"
#include "korvelrules/kxml/KxmlTestMeta.h"
#include "korvelrules/kxml/KxmlTestSupport.h"

namespace {

using namespace korvelrules_51_0;
using namespace kxmltest;

std::string schreibe(const MetaDatenartVZApp& meta, TestDaten& daten, IMurnDaten* murn = nullptr,
                     bool escape = true)
{
    const KXMLWriter writer(&meta);
    XMLWriterModus modus;
    modus.escapeValues = escape;
    const std::map<std::string, std::string> zusatz;
    return writer.write(&daten, &zusatz, murn, modus, 0);
}

Werte lies(const std::string& nutzdaten)
{
    static const KXMLReader reader("QX", "", false, "", false, false);
    Gelesen gelesen;
    KXMLReadContext context = gelesen.context();
    reader.read(nutzdaten, &context, nullptr, gelesen.meldungen);
    return gelesen.daten.werte();
}

const std::string kWurzel = "<QX xmlns=\"urn:test:qx\" version=\"2023\">";

// Every main group's field out of order, a transient value and a group's value.
void fuelleUngeordnet(TestDaten& daten)
{
    daten.setze("/Kopf/Art", {1, 1}, "K");
    daten.setze("/Haupt/Liste/Detail/Text", {1, 2, 1, 1}, "T2");
    daten.setze("/Haupt/Liste/Betrag", {1, 2, 1}, "2");
    daten.setze("/Haupt/Liste/Betrag", {1, 1, 1}, "1");
    daten.setze("/Haupt/Allg/Name", {1, 1, 1}, "N");
    daten.setze("/Haupt/Allg/Ort", {1, 1, 1}, "O");
    daten.setze("/Haupt/Allg/Notiz", {1, 1, 1}, "nur im Speicher");
    daten.setze("/Haupt/Wert", {1, 1}, "W");
    daten.setze("/Haupt/Liste", {1, 1}, "ein Gruppenwert wird nicht geschrieben");
}

TEST(KXMLWriter, WritesGroupsAndFieldsInMetadataOrder)
{
    const auto meta = testMeta();
    TestDaten daten;
    fuelleUngeordnet(daten);
    EXPECT_EQ(schreibe(*meta, daten),
              kWurzel + "<Haupt><Wert>W</Wert><Allg><Ort>O</Ort><Name>N</Name></Allg><Liste><Betrag>1</Betrag>"
                        "</Liste><Liste><Betrag>2</Betrag><Detail><Text>T2</Text></Detail></Liste></Haupt>"
                        "<Kopf><Art>K</Art></Kopf></QX>");
}

// Rows 1 to anzahl of the list, each with its amount and its detail text.
void fuelleZeilen(TestDaten& daten, long anzahl, const std::string& textAnfang)
{
    for (long k = 1; k <= anzahl; ++k) {
        daten.setze("/Haupt/Liste/Betrag", {1, k, 1}, std::to_string(k));
        daten.setze("/Haupt/Liste/Detail/Text", {1, k, 1, 1}, textAnfang + std::to_string(k));
    }
}

// The values come by field: a row's group is met again long after it was made, and must be
// the same group, also once the groups of the write have outgrown their first table.
TEST(KXMLWriter, ValuesOfOneRowMeetInOneGroupWhateverComesBetween)
{
    const auto meta = testMeta();
    TestDaten zwei;
    fuelleZeilen(zwei, 2, "T");
    EXPECT_EQ(schreibe(*meta, zwei),
              kWurzel + "<Haupt><Liste><Betrag>1</Betrag><Detail><Text>T1</Text></Detail></Liste>"
                        "<Liste><Betrag>2</Betrag><Detail><Text>T2</Text></Detail></Liste></Haupt></QX>");
    TestDaten viele;
    fuelleZeilen(viele, 99, "T");
    const std::string geschrieben = schreibe(*meta, viele);
    EXPECT_EQ(lies(geschrieben), viele.werte());
    std::size_t listen = 0;
    for (std::size_t at = geschrieben.find("<Liste>"); at != std::string::npos; at = geschrieben.find("<Liste>", at + 1)) {
        ++listen;
    }
    EXPECT_EQ(listen, 99u);
}

TEST(KXMLWriter, DataWithoutWritableValuesGivesTheBareRoot)
{
    const auto meta = testMeta();
    TestDaten leer;
    EXPECT_EQ(schreibe(*meta, leer), kWurzel + "</QX>");
    TestDaten nurTransient;
    nurTransient.setze("/Haupt/Allg/Notiz", {1, 1, 1}, "x");
    EXPECT_EQ(schreibe(*meta, nurTransient), kWurzel + "</QX>");
}

TEST(KXMLWriter, AttachmentsFollowAsASecondElement)
{
    TestDaten innen;
    innen.setze("/Haupt/Wert", {1, 1}, "W");
    innen.setze("/Anhaenge/Anhaenge/Dokument/Titel", {1, 1, 2, 1}, "b");
    innen.setze("/Anhaenge/Anhaenge/Dokument/Titel", {1, 1, 1, 1}, "a");
    EXPECT_EQ(schreibe(*testMeta(), innen),
              kWurzel + "<Haupt><Wert>W</Wert></Haupt></QX><Anhaenge xmlns=\"urn:test:anhaenge\" version=\"2\">"
                        "<Dokument><Titel>a</Titel></Dokument><Dokument><Titel>b</Titel></Dokument></Anhaenge>");

    MetaVariante alt;
    alt.schemaVersion = "1.8";
    alt.anhaengeVersion = "1";
    TestDaten aussen;
    aussen.setze("/Anhaenge/Dokument/Titel", {1, 1, 1}, "a");
    EXPECT_EQ(schreibe(*testMeta(alt), aussen),
              kWurzel + "</QX><Anhaenge xmlns=\"urn:test:qx\" version=\"1\"><Dokument><Titel>a</Titel></Dokument>"
                        "</Anhaenge>");
}

TEST(KXMLWriter, EscapesValuesAndAttributesOnlyWhenAsked)
{
    MetaVariante variante;
    variante.mitMurnAnnotation = true;
    const auto meta = testMeta(variante);
    TestDaten daten;
    daten.setze("/Kopf/Art", {1, 1}, "a<b>&\"c'");
    TestMurn murn;
    murn.murnId = "m\"1";
    murn.referenzen.setze("/Kopf/Art", {1, 1}, "r&1\t\n");
    EXPECT_EQ(schreibe(*meta, daten, &murn, true),
              "<QX xmlns=\"urn:test:qx\" version=\"2023\" murnId=\"m&quot;1\"><Kopf>"
              "<Art referenzId=\"r&amp;1&#9;&#10;\">a&lt;b&gt;&amp;&quot;c&apos;</Art></Kopf></QX>");
    EXPECT_EQ(schreibe(*meta, daten, &murn, false),
              "<QX xmlns=\"urn:test:qx\" version=\"2023\" murnId=\"m\"1\"><Kopf><Art referenzId=\"r&1\t\n\">"
              "a<b>&\"c'</Art></Kopf></QX>");
}

// Every byte alone and between others, in content and in attribute values, against the
// replacements spelled out one by one.
TEST(KXMLWriter, EscapeReplacesExactlyItsCharacters)
{
    const auto erwartet = [](unsigned char c, bool attribut) -> std::string {
        switch (c) {
        case '&': return "&amp;";
        case '"': return "&quot;";
        case '\'': return "&apos;";
        case '<': return "&lt;";
        case '>': return "&gt;";
        case '\r': return "&#13;";
        case '\t': return attribut ? "&#9;" : "\t";
        case '\n': return attribut ? "&#10;" : "\n";
        default: return std::string(1, static_cast<char>(c));
        }
    };
    for (const bool attribut : {false, true}) {
        std::string alle;
        std::string alleErwartet;
        for (int c = 0; c < 256; ++c) {
            const std::string text = "a" + std::string(1, static_cast<char>(c)) + "bc";
            std::string out = "vorher";
            escapeXml(text, out, attribut);
            EXPECT_EQ(out, "vorhera" + erwartet(static_cast<unsigned char>(c), attribut) + "bc") << c << attribut;
            alle += static_cast<char>(c);
            alleErwartet += erwartet(static_cast<unsigned char>(c), attribut);
        }
        std::string out;
        escapeXml(alle + alle, out, attribut);
        EXPECT_EQ(out, alleErwartet + alleErwartet) << attribut;
    }
}

TEST(KXMLWriter, ReceiptReferencesOnlyWithTheFormsAnnotation)
{
    TestDaten daten;
    daten.setze("/Kopf/Art", {1, 1}, "K");
    TestMurn murn;
    murn.murnId = "M";
    murn.verifikationsId = "V";
    murn.referenzen.setze("/Kopf/Art", {1, 1}, "R");

    EXPECT_EQ(schreibe(*testMeta(), daten, &murn), kWurzel + "<Kopf><Art>K</Art></Kopf></QX>");

    MetaVariante variante;
    variante.mitMurnAnnotation = true;
    const auto meta = testMeta(variante);
    EXPECT_EQ(schreibe(*meta, daten, &murn),
              "<QX xmlns=\"urn:test:qx\" version=\"2023\" murnId=\"M\" verifikationsId=\"V\"><Kopf>"
              "<Art referenzId=\"R\">K</Art></Kopf></QX>");
    EXPECT_EQ(schreibe(*meta, daten, nullptr), kWurzel + "<Kopf><Art>K</Art></Kopf></QX>");
}

TEST(KXMLWriter, RootGroupLevelAsRootCarriesTheRootAttributes)
{
    MetaVariante variante;
    variante.rootGroupLevelAsRoot = true;
    TestDaten daten;
    daten.setze("/Haupt/Wert", {1, 1}, "W");
    EXPECT_EQ(schreibe(*testMeta(variante), daten), kWurzel + "<Wert>W</Wert></QX>");
}

struct Verweigerung {
    const char* name;
    std::function<void(TestDaten&)> fuelle;
    std::string meldung;
};

class RefusesData : public ::testing::TestWithParam<Verweigerung> {};

TEST_P(RefusesData, WithInvalidArgument)
{
    const auto meta = testMeta();
    TestDaten daten;
    daten.setze("/Haupt/Wert", {1, 1}, "W");
    GetParam().fuelle(daten);
    try {
        const std::string text = schreibe(*meta, daten);
        FAIL() << "written: " << text;
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(e.what(), GetParam().meldung);
    }
}

// One writer keeps what it learnt of the metadata across writes: a refused write must
// not change what it writes or refuses after it.
TEST_P(RefusesData, AlsoByAWriterThatHasWrittenBefore)
{
    static const auto meta = testMeta();
    static const KXMLWriter writer(meta.get());
    const XMLWriterModus modus;
    TestDaten gut;
    gut.setze("/Haupt/Liste/Betrag", {1, 1, 1}, "1");
    gut.setze("/Kopf/Art", {1, 1}, "K");
    const std::string erwartet = schreibe(*meta, gut);
    EXPECT_EQ(writer.write(&gut, nullptr, nullptr, modus, 0), erwartet);
    TestDaten daten;
    daten.setze("/Haupt/Wert", {1, 1}, "W");
    GetParam().fuelle(daten);
    try {
        const std::string text = writer.write(&daten, nullptr, nullptr, modus, 0);
        ADD_FAILURE() << "written: " << text;
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(e.what(), GetParam().meldung);
    }
    EXPECT_EQ(writer.write(&gut, nullptr, nullptr, modus, 0), erwartet);
}

INSTANTIATE_TEST_SUITE_P(
    KXMLWriter, RefusesData,
    ::testing::Values(
        Verweigerung{"Gap",
                     [](TestDaten& d) {
                         d.setze("/Haupt/Liste/Betrag", {1, 1, 1}, "1");
                         d.setze("/Haupt/Liste/Betrag", {1, 3, 1}, "3");
                     },
                     "The given data contains gaps (see /Haupt/Liste)."},
        Verweigerung{"GapOfTheFirstOccurrence",
                     [](TestDaten& d) { d.setze("/Haupt/Liste/Betrag", {1, 2, 1}, "2"); },
                     "The given data contains gaps (see /Haupt/Liste)."},
        Verweigerung{"GapAtTheTopLevel", [](TestDaten& d) { d.setze("/Kopf/Art", {2, 1}, "K"); },
                     "The given data contains gaps (see /Kopf)."},
        Verweigerung{"GapOfALeaf", [](TestDaten& d) { d.setze("/Kopf/Art", {1, 2}, "K"); },
                     "The given data contains gaps (see /Kopf/Art)."},
        Verweigerung{"SameIndexTwiceThroughUsbNumbers",
                     [](TestDaten& d) {
                         d.setze("/Haupt/Liste/Betrag", {1, 1, 1}, "1");
                         d.setze("/Haupt/Liste/Betrag", {1, 1, 1}, "1", 4);
                     },
                     "The given data contains gaps (see /Haupt/Liste/Betrag)."},
        Verweigerung{"IndexZero", [](TestDaten& d) { d.setze("/Haupt/Allg/Name", {1, 1, 0}, "N"); },
                     "The field identifier '/Haupt/Allg/Name' has an index below 1."},
        Verweigerung{"NegativeIndex", [](TestDaten& d) { d.setze("/Haupt/Liste/Betrag", {1, -1, 1}, "N"); },
                     "The field identifier '/Haupt/Liste/Betrag' has an index below 1."},
        Verweigerung{"FewerIndicesThanSteps", [](TestDaten& d) { d.setze("/Haupt/Allg/Name", {1, 1}, "N"); },
                     "The field identifier '/Haupt/Allg/Name' has fewer indices than path steps."},
        Verweigerung{"UnknownField", [](TestDaten& d) { d.setze("/Haupt/Allg/Unbekannt", {1, 1, 1}, "x"); },
                     "The field identifier '/Haupt/Allg/Unbekannt' is not modelled in the meta data."},
        Verweigerung{"FieldByNameNotPath", [](TestDaten& d) { d.setze("Name", {1, 1, 1}, "x"); },
                     "The field identifier 'Name' is not modelled in the meta data."},
        Verweigerung{"AttachmentBesideTheInnerLevel",
                     [](TestDaten& d) {
                         d.setze("/Anhaenge/Anhaenge/Dokument/Titel", {1, 1, 1, 1}, "a");
                         d.setze("/Anhaenge/Extra", {1, 1}, "verloren");
                     },
                     "The given data contains attachments outside '/Anhaenge/Anhaenge' (see /Anhaenge/Extra)."}),
    [](const ::testing::TestParamInfo<Verweigerung>& info) { return std::string(info.param.name); });

TEST(KXMLWriter, RefusesParametersAndHModels)
{
    const auto meta = testMeta();
    const KXMLWriter writer(meta.get());
    TestDaten daten;
    XMLWriterModus modus;
    const std::map<std::string, std::string> zusatz = {{"a", "b"}};
    try {
        writer.write(&daten, &zusatz, nullptr, modus, 0);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The parameter 'zusatzDaten' must be empty or null.");
    }
    modus.vorsatz = "x";
    try {
        writer.write(&daten, nullptr, nullptr, modus, 0);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The parameter 'vorsatz' inside the parameter 'parameter' must be empty.");
    }
    EXPECT_THROW(writer.write(nullptr, nullptr, nullptr, XMLWriterModus(), 0), std::invalid_argument);

    MetaVariante hModell;
    hModell.a12dv = false;
    const auto h = testMeta(hModell);
    try {
        KXMLWriter abgelehnt(h.get());
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The given IMetaDatenartVZApp must not correspond to an H model.");
    }
}

struct RundreiseFall {
    const char* name;
    MetaVariante variante;
    std::string nutzdaten;
};

class RoundTrips : public ::testing::TestWithParam<RundreiseFall> {};

TEST_P(RoundTrips, ReadWriteReadKeepsEveryValue)
{
    const auto meta = testMeta(GetParam().variante);
    const Werte erste = lies(GetParam().nutzdaten);
    ASSERT_FALSE(erste.empty());
    TestDaten daten;
    for (const auto& [schluessel, wert] : erste) {
        daten.setze(schluessel.first, schluessel.second, wert);
    }
    const std::string geschrieben = schreibe(*meta, daten);
    EXPECT_EQ(lies(geschrieben), erste) << geschrieben;
}

const std::string kHauptTeil =
    "<QX xmlns=\"urn:test:qx\" version=\"2023\"><Haupt><Allg><Name>a &lt;b&gt; &amp; \"c\" 'd' "
    "\xE2\x82\xAC\xF0\x9D\x84\x9E</Name><Ort> &#13;&#10;\t&#13; </Ort></Allg><Liste><Betrag>1</Betrag></Liste>"
    "<Liste><Betrag>2</Betrag><Detail><Text/></Detail></Liste><Liste><Detail><Text>drei</Text></Detail></Liste>"
    "</Haupt><Kopf><Art>K</Art></Kopf></QX>";

MetaVariante altesSchema()
{
    MetaVariante variante;
    variante.schemaVersion = "1.8";
    variante.anhaengeVersion = "1";
    return variante;
}

INSTANTIATE_TEST_SUITE_P(
    KXMLWriter, RoundTrips,
    ::testing::Values(
        RundreiseFall{"InnerAttachmentLevel", MetaVariante(),
                      kHauptTeil + "<Anhaenge xmlns=\"urn:test:anhaenge\" version=\"2\"><Dokument><Titel>t1</Titel>"
                                   "<Inhalt>i1</Inhalt></Dokument><Dokument><Titel>t2</Titel></Dokument></Anhaenge>"},
        RundreiseFall{"AttachmentsDirectlyBelow", altesSchema(),
                      kHauptTeil + "<Anhaenge version=\"1\"><Dokument><Inhalt>i1</Inhalt></Dokument><Dokument>"
                                   "<Titel>t2</Titel></Dokument></Anhaenge>"},
        RundreiseFall{"NoAttachments", MetaVariante(), kHauptTeil}),
    [](const ::testing::TestParamInfo<RundreiseFall>& info) { return std::string(info.param.name); });

TEST(KXMLWriter, ManyOccurrencesAndLargeValuesRoundTrip)
{
    const auto meta = testMeta();
    TestDaten daten;
    for (long k = 1; k <= 100000; ++k) {
        daten.setze("/Haupt/Liste/Betrag", {1, k, 1}, std::to_string(k));
    }
    std::string gross;
    for (int k = 0; k < 1024 * 1024; ++k) {
        gross += "a<&\r\xE2\x82\xAC\"'>\n";
    }
    daten.setze("/Kopf/Art", {1, 1}, gross);
    const std::string geschrieben = schreibe(*meta, daten);
    const Werte gelesen = lies(geschrieben);
    // Compared whole rather than printed: the values are megabytes long.
    EXPECT_TRUE(gelesen == daten.werte()) << gelesen.size() << " values read back of " << daten.size();
}

TEST(KXMLWriter, OneWriterServesSeveralThreads)
{
    const auto meta = testMeta();
    TestDaten daten;
    fuelleZeilen(daten, 500, "t");
    const std::string erwartet = schreibe(*meta, daten);
    std::vector<int> gleich(4, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < gleich.size(); ++t) {
        threads.emplace_back([&meta, &daten, &erwartet, &gleich, t] {
            for (int runde = 0; runde < 10; ++runde) {
                gleich[t] += schreibe(*meta, daten) == erwartet ? 1 : 0;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(gleich, std::vector<int>(4, 10));

    // One writer whose first writes come at once from every thread.
    const KXMLWriter geteilt(meta.get());
    std::vector<int> auchGleich(4, 0);
    threads.clear();
    for (std::size_t t = 0; t < auchGleich.size(); ++t) {
        threads.emplace_back([&geteilt, &daten, &erwartet, &auchGleich, t] {
            const XMLWriterModus modus;
            for (int runde = 0; runde < 10; ++runde) {
                auchGleich[t] += geteilt.write(&daten, nullptr, nullptr, modus, 0) == erwartet ? 1 : 0;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(auchGleich, std::vector<int>(4, 10));
}

} // namespace

// The metadata of the small form, with /Haupt/Allg/Name left out of its group's list of
// fields: the writer's plan, which walks the lists, does not know the field, while a
// lookup by its path still finds it.
class OhneNameInDerListe : public IMetaDatenartVZApp {
public:
    OhneNameInDerListe() : meta_(testMeta()), allg_(*meta_->getContainerNachPfad("/Haupt/Allg")) {}
    const std::set<std::string>& getSchluesselListe() const override { return meta_->getSchluesselListe(); }
    const std::string& getName() const override { return meta_->getName(); }
    const boost::any& getWert(const std::string& schluessel) const override { return meta_->getWert(schluessel); }
    boost::any getWertParams(const std::string& schluessel, const std::vector<boost::any>& parameter) const override
    {
        const auto* pfad = parameter.size() == 1 ? boost::any_cast<std::string>(&parameter[0]) : nullptr;
        if (schluessel == keys::MetaContainer && pfad != nullptr && *pfad == "/Haupt/Allg") {
            return static_cast<const IMetaContainer*>(&allg_);
        }
        return meta_->getWertParams(schluessel, parameter);
    }

private:
    class Gruppe : public IMetaContainer {
    public:
        explicit Gruppe(const IMetaContainer& inner) : inner_(inner)
        {
            for (const IMetaFeld* feld :
                 boost::any_cast<std::vector<const IMetaFeld*>>(inner.getWert(keys::FelderListe))) {
                if (boost::any_cast<std::string>(feld->getWert(keys::PfadName)) != "/Haupt/Allg/Name") {
                    felder_.push_back(feld);
                }
            }
            felderWert_ = felder_;
        }
        const std::set<std::string>& getSchluesselListe() const override { return inner_.getSchluesselListe(); }
        const std::string& getName() const override { return inner_.getName(); }
        const boost::any& getWert(const std::string& schluessel) const override
        {
            return schluessel == keys::FelderListe ? felderWert_ : inner_.getWert(schluessel);
        }
        boost::any getWertParams(const std::string& schluessel, const std::vector<boost::any>& parameter) const override
        {
            return inner_.getWertParams(schluessel, parameter);
        }

    private:
        const IMetaContainer& inner_;
        std::vector<const IMetaFeld*> felder_;
        boost::any felderWert_;
    };

    std::unique_ptr<MetaDatenartVZApp> meta_;
    Gruppe allg_;
};

// A field the plan does not know shares its groups with the fields it knows: the group
// occurs once, with the unknown field, which has no place in the list, first.
TEST(KXMLWriter, AFieldOutsideThePlanSharesItsGroupWithPlannedFields)
{
    const OhneNameInDerListe meta;
    TestDaten daten;
    daten.setze("/Haupt/Allg/Ort", {1, 1, 1}, "O");
    daten.setze("/Haupt/Allg/Name", {1, 1, 1}, "N");
    daten.setze("/Haupt/Wert", {1, 1}, "W");
    const KXMLWriter writer(&meta);
    const std::string erwartet =
        kWurzel + "<Haupt><Wert>W</Wert><Allg><Name>N</Name><Ort>O</Ort></Allg></Haupt></QX>";
    EXPECT_EQ(writer.write(&daten, nullptr, nullptr, XMLWriterModus(), 0), erwartet);
    EXPECT_EQ(KXMLWriterInternal(meta).write(daten, nullptr, XMLWriterModus()), erwartet);
}

// The writer works out its plan once from the metadata; a write without the plan asks
// the metadata for everything and must write exactly the same.
TEST(KXMLWriter, WritesTheSameWithAndWithoutItsPlan)
{
    struct Fall {
        MetaVariante variante;
        std::function<void(TestDaten&)> fuelle;
        // The transient value and the group's value are not written.
        std::size_t nichtGeschrieben;
    };
    MetaVariante wurzelEbene;
    wurzelEbene.rootGroupLevelAsRoot = true;
    MetaVariante mitMurn;
    mitMurn.mitMurnAnnotation = true;
    const auto alles = [](TestDaten& d) {
        fuelleUngeordnet(d);
        d.setze("/Haupt/Allg/Ort", {1, 1, 1}, "O&<");
        d.setze("/Anhaenge/Anhaenge/Dokument/Titel", {1, 1, 2, 1}, "b");
        d.setze("/Anhaenge/Anhaenge/Dokument/Titel", {1, 1, 1, 1}, "a");
    };
    const auto aussen = [](TestDaten& d) {
        d.setze("/Haupt/Wert", {1, 1}, "W");
        d.setze("/Anhaenge/Dokument/Inhalt", {1, 1, 1}, "i");
        d.setze("/Anhaenge/Dokument/Titel", {1, 2, 1}, "t");
    };
    const auto viele = [](TestDaten& d) {
        for (long k = 40; k >= 1; --k) {
            d.setze("/Haupt/Liste/Betrag", {1, k, 1}, std::to_string(k));
            d.setze("/Haupt/Liste/Detail/Text", {1, k, 1, 1}, "t" + std::to_string(k));
        }
    };
    const std::vector<Fall> faelle = {{MetaVariante(), alles, 2},
                                      {wurzelEbene, alles, 2},
                                      {mitMurn, alles, 2},
                                      {altesSchema(), aussen, 0},
                                      {MetaVariante(), viele, 0}};
    for (std::size_t i = 0; i < faelle.size(); ++i) {
        const auto meta = testMeta(faelle[i].variante);
        TestDaten daten;
        faelle[i].fuelle(daten);
        TestMurn murn;
        murn.murnId = "M";
        murn.referenzen.setze("/Kopf/Art", {1, 1}, "R");
        XMLWriterModus modus;
        modus.escapeValues = true;
        const auto plan = KXMLWriterInternal::plane(*meta);
        const std::string mitPlan = KXMLWriterInternal(*meta, plan.get()).write(daten, &murn, modus);
        EXPECT_EQ(KXMLWriterInternal(*meta).write(daten, &murn, modus), mitPlan) << "case " << i;
        EXPECT_EQ(lies(mitPlan).size(), daten.size() - faelle[i].nichtGeschrieben) << "case " << i << ": " << mitPlan;
    }
}
