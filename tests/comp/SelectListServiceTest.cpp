/*
 * Checks how a service turns form metadata into an XML document listing the permitted values of
 * open enumerations. A small form built from static tables supplies the normal cases, and
 * hand-written metadata classes supply a field whose id is absent. The fixture wraps the metadata
 * in a validator double, sends one request through a new service and keeps the XML and the log for
 * the assertions. Result code, output text and log lines are checked together, because several
 * causes share one code. The last part asks the same of a complete generated form, which has no
 * such list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "comp/tavooxa2/SelectListService.h"
#include "generated/tavo_q71_2023/Meta_tavo_q71_2023.h"
#include "host/HostLogger.h"
#include "korvelrules/engine/IQYValidator.h"
#include "korvelrules/formats/FormatDef.h"
#include "korvelrules/formats/FormatFactory.h"
#include "korvelrules/runtime/IMetaContainer.h"
#include "korvelrules/runtime/IMetaFeld.h"
#include "korvelrules/runtime/MetaDatenartVZApp.h"
#include "korvelrules/runtime/MetaTables.h"
#include "support/CountingContext.h"
#include "support/MetaFeldRecord.h"

namespace tavo::oxa2 {
namespace {

namespace k = korvelrules_51_0;

// A small form with open enumerations in several groups, listed in an order
// that differs from the byte order of their paths and names.
const k::MetaContainerDef kContainer[] = {
    {"/Z", 1, "", -1, "", nullptr},
    {"/A", 1, "", -1, "", nullptr},
    {"/A/B", 99, "", -1, "", nullptr},
    {nullptr, -1, nullptr, -1, nullptr, nullptr},
};

// The value lists end with a null pointer instead of carrying a count.
const char* const kZWerte[] = {"z1", nullptr};
// The values are deliberately unsorted and must be written in this order. They also cover markup
// characters, which need escaping, and UTF-8 sequences of two and four bytes, which must come
// through unchanged.
const char* const kAuswahlWerte[] = {"b", "a&<", "\xC3\x84rger \xF0\x9F\x98\x80", nullptr};
const char* const kFreiWerte[] = {"1", nullptr};
const char* const kGeschlossenWerte[] = {"x", "y", nullptr};
const k::FormatDefOffeneEnumeration kOffenZ{{}, 10, kZWerte};
const k::FormatDefOffeneEnumeration kOffenAuswahl{{}, 20, kAuswahlWerte};
const k::FormatDefOffeneEnumeration kOffenFrei{{}, 5, kFreiWerte};
const k::FormatDefEnumeration kGeschlossen{{}, "", kGeschlossenWerte, nullptr, nullptr, nullptr, "", 0};
const k::FormatDefString kText{{}, 1, 20, 1, 20, "", "", false, false};

// The type number and the format record must match. The parameter is a pointer to the common base,
// so the compiler does not notice a wrong pairing.
k::MetaFeldDef feld(std::int32_t nummer, const char* name, const char* pfad, std::int32_t typ,
                    const k::FormatDef* format)
{
    return q71test::feldRecord(nummer, name, pfad, 1, typ, format);
}

const std::vector<k::MetaFeldDef>& felder()
{
    // Static, because ladeFixture passes the address of these rows to metadata that is used after
    // this call. The empty last row closes the table.
    static const std::vector<k::MetaFeldDef> tabelle = {
        feld(0, "Offen", "/Z/Offen", k::FORMAT_OFFENE_ENUMERATION, &kOffenZ),
        feld(1, "Text", "/A/Text", k::FORMAT_STRING, &kText),
        feld(2, "Frei", "/A/B/Frei", k::FORMAT_OFFENE_ENUMERATION, &kOffenFrei),
        feld(3, "Wahl", "/A/B/Wahl", k::FORMAT_ENUMERATION, &kGeschlossen),
        feld(4, "Auswahl", "/A/Auswahl", k::FORMAT_OFFENE_ENUMERATION, &kOffenAuswahl),
        k::MetaFeldDef{},
    };
    return tabelle;
}

// Only the A12DV flag varies between the fixtures. It decides whether a list of all fields
// identifies them by path or by name.
k::MetaAppDef app(bool a12dv)
{
    return k::MetaAppDef{"51.0.0", ',', "T01", 2023, 2023, "2023", "tavo", "1.0", "", true, false, "T01", "2.0",
                         "http://www.example.invalid/t01", "1", "http://www.example.invalid/anhaenge", a12dv,
                         nullptr, 0};
}

std::unique_ptr<k::MetaDatenartVZApp> ladeFixture(bool a12dv)
{
    // A null-terminated list of field tables, here with a single one. It is static for the same
    // reason as the rows it points to.
    static const k::MetaFeldDef* const tabellen[] = {felder().data(), nullptr};
    auto meta = std::make_unique<k::MetaDatenartVZApp>();
    meta->init(app(a12dv), tabellen, kContainer, nullptr);
    return meta;
}

// Stands in for a rule validator of which only the metadata matters: checkAll does nothing and
// getProperty returns an empty value. The metadata is not owned and may be null, which one test
// uses to provoke an error.
class MetaValidator : public k::IQYValidator {
public:
    explicit MetaValidator(const k::IMetaDatenartVZApp* meta) : meta_(meta) {}
    ~MetaValidator() override;
    void checkAll(k::IDaten*, const k::ApplikationsBedingungen&, k::IErgebnis*, const k::ValidierungsModus*,
                  k::ILogger*) const override
    {
    }
    const k::IMetaDatenartVZApp* getMeta() const override { return meta_; }
    boost::any getProperty(const std::string&) const override { return boost::any(); }

private:
    const k::IMetaDatenartVZApp* meta_;
};

MetaValidator::~MetaValidator() = default;

// Lines end with a carriage return and a line feed. The closing root tag in the expected texts has
// no line break after it.
const std::string kKopf = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                          "<TavoGetAuswahlListen xmlns=\"http://www.example.invalid/TavoXML/1.0/"
                          "TavoGetAuswahlListen\">\r\n";

class SelectListServiceTest : public ::testing::Test {
protected:
    // Sends a single request with a new validator and service. Output and log are cleared first,
    // so what the assertions see belongs to this request alone; calling it again discards the
    // earlier answer.
    int request(const k::IMetaDatenartVZApp* meta, const std::string& feldId)
    {
        // Declared before the service, which is given a reference to it, so it is also destroyed
        // after the service.
        const MetaValidator validator(meta);
        SelectListService service(validator, nullptr);
        xml_.clear();
        logger_.clear();
        return service.getSelectList(feldId, xml_);
    }

    // The lines of levels 1 to 4 (the trace scope writes at level 2 as well).
    std::vector<std::string> meldungen() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : logger_.lines()) {
            // The trace lines are recognised by their text and not by their level, because the
            // message about absent list data is written at level 2 too and has to stay in.
            if (line.find("Einstieg >>") == std::string::npos && line.find("Ausstieg >>") == std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    host::HostLogger logger_;
    // Members are initialised in the order of declaration, so logger_ has to stand above this one,
    // which takes its address.
    host::ScopedLogging logging_{&logger_, nullptr};
    std::string xml_ = "unberuehrt";
};

TEST_F(SelectListServiceTest, AllFieldsAreListedByPathInByteOrderWithTheirValues)
{
    const auto meta = ladeFixture(true);
    ASSERT_EQ(request(meta.get(), ""), 0);
    // The form declares Offen first, yet /A/Auswahl comes first here, then /A/B/Frei, then
    // /Z/Offen. The first two differ at the fourth character, where A sorts before B. The text
    // field and the closed enumeration do not appear.
    EXPECT_EQ(xml_, kKopf +
                        "\t<AuswahlListe>\r\n"
                        "\t\t<Feldkennung>/A/Auswahl</Feldkennung>\r\n"
                        "\t\t<ListenElement>b</ListenElement>\r\n"
                        "\t\t<ListenElement>a&amp;&lt;</ListenElement>\r\n"
                        "\t\t<ListenElement>\xC3\x84rger \xF0\x9F\x98\x80</ListenElement>\r\n"
                        "\t</AuswahlListe>\r\n"
                        "\t<AuswahlListe>\r\n"
                        "\t\t<Feldkennung>/A/B/Frei</Feldkennung>\r\n"
                        "\t\t<ListenElement>1</ListenElement>\r\n"
                        "\t</AuswahlListe>\r\n"
                        "\t<AuswahlListe>\r\n"
                        "\t\t<Feldkennung>/Z/Offen</Feldkennung>\r\n"
                        "\t\t<ListenElement>z1</ListenElement>\r\n"
                        "\t</AuswahlListe>\r\n"
                        "</TavoGetAuswahlListen>");
    EXPECT_EQ(meldungen(), std::vector<std::string>());
}

TEST_F(SelectListServiceTest, WithoutA12DVTheFieldNamesAreTheIds)
{
    const auto meta = ladeFixture(false);
    ASSERT_EQ(request(meta.get(), ""), 0);
    const auto auswahl = xml_.find("<Feldkennung>Auswahl</Feldkennung>");
    const auto frei = xml_.find("<Feldkennung>Frei</Feldkennung>");
    const auto offen = xml_.find("<Feldkennung>Offen</Feldkennung>");
    // Checking this one position is enough. npos is the largest possible value, so if Offen was
    // found and the two comparisons below hold, the other two were found as well.
    ASSERT_NE(offen, std::string::npos) << xml_;
    EXPECT_LT(auswahl, frei) << xml_;
    EXPECT_LT(frei, offen) << xml_;
}

TEST_F(SelectListServiceTest, OneFieldByItsGivenId)
{
    const auto meta = ladeFixture(true);
    // A field can be requested by its path or by its bare name, and the answer repeats the id as
    // the caller wrote it: asking for "Frei" gives "Frei" and not the path, even with A12DV set.
    for (const char* id : {"/A/B/Frei", "Frei"}) {
        ASSERT_EQ(request(meta.get(), id), 0) << id;
        EXPECT_EQ(xml_, kKopf + "\t<AuswahlListe>\r\n\t\t<Feldkennung>" + id +
                            "</Feldkennung>\r\n\t\t<ListenElement>1</ListenElement>\r\n\t</AuswahlListe>\r\n"
                            "</TavoGetAuswahlListen>");
    }
}

TEST_F(SelectListServiceTest, AnswersWithoutListsAndTheirLogLines)
{
    const auto meta = ladeFixture(true);
    // One request that yields no list, with the code and the single log line expected for it.
    struct Case {
        const char* feldId;
        int code;
        const char* log;
    };
    // All rows share one code, so only the log tells the causes apart. A known field without an
    // open enumeration gives the level 2 message, while an unknown id gives the level 1 message.
    // The group path /A/B counts as unknown because it names no field. In the last row the line
    // feed in the id is logged as a backslash and an n, so the message stays on one line.
    const Case cases[] = {
        {"Wahl", 610001008, "2 Keine Auswahllisten-Daten fuer die angegebene Datenart-Version vorhanden."},
        {"/A/Text", 610001008, "2 Keine Auswahllisten-Daten fuer die angegebene Datenart-Version vorhanden."},
        {"Unbekannt", 610001008, "1 Keine Informationen zu Feld Unbekannt gefunden."},
        {"/A/B", 610001008, "1 Keine Informationen zu Feld /A/B gefunden."},
        {"Zeile\nneu", 610001008, "1 Keine Informationen zu Feld Zeile\\nneu gefunden."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(request(meta.get(), c.feldId), c.code) << c.feldId;
        EXPECT_EQ(xml_, "") << c.feldId;
        EXPECT_EQ(meldungen(), std::vector<std::string>{c.log}) << c.feldId;
    }
    // Without metadata the request gets a different code, which separates a failure from a form
    // that merely has no lists.
    EXPECT_EQ(request(nullptr, ""), 610001032);
    EXPECT_EQ(xml_, "");

    // Text the caller's output already held is no answer.
    const MetaValidator validator(meta.get());
    SelectListService service(validator, nullptr);
    std::string vorher = "alt";
    EXPECT_EQ(service.getSelectList("Wahl", vorher), 610001008);
    EXPECT_EQ(vorher, "alt");
    // A successful answer is appended to the text already there. A caller who wants the XML alone
    // has to clear the string before the call.
    EXPECT_EQ(service.getSelectList("Frei", vorher), 0);
    EXPECT_EQ(vorher.rfind("alt<?xml", 0), 0U) << vorher;
}

TEST_F(SelectListServiceTest, TraceScopeFramesTheRequestAtLevel2)
{
    const auto meta = ladeFixture(true);
    // This request ends with a failure code, so the closing trace line must be written on that way
    // out too.
    request(meta.get(), "Wahl");
    const auto lines = logger_.lines();
    ASSERT_GE(lines.size(), 2U);
    EXPECT_EQ(lines.front(), "2 {{ Einstieg >>tavo::oxa2::SelectListService::getSelectList<<");
    EXPECT_EQ(lines.back(), "2 }} Ausstieg >>tavo::oxa2::SelectListService::getSelectList<<");
}

// Field metadata without the key that names the field: the lists collected
// before it are written, the request fails.
class OhneIdFeld : public k::IMetaFeld {
public:
    ~OhneIdFeld() override;
    const std::set<std::string>& getSchluesselListe() const override { return schluessel_; }
    const std::string& getName() const override { return leer_; }
    const boost::any& getWert(const std::string& schluessel) const override
    {
        // Claims to be an open enumeration, so the service takes the field up and then asks for
        // its id, for which it gets an empty value. Both results are members, so the returned
        // reference lives as long as the field.
        return schluessel == "Feldtyp" ? typ_ : nichts_;
    }
    const std::string& getWertIndex(const std::vector<long>&, const std::string&) const override { return leer_; }
    boost::any getWertParams(const std::string&, const std::vector<boost::any>&) const override { return {}; }
    const std::string& getEintragIndex(const std::vector<long>&, const std::string&) const override { return leer_; }
    std::string convert(const std::string& wert, const k::DarstellungsInformation*, bool,
                        const k::IDefdatenSteuernummer*) const override
    {
        return wert;
    }

private:
    std::set<std::string> schluessel_;
    std::string leer_;
    boost::any typ_ = std::string("NichtAbgeschlosseneEnumeration");
    boost::any nichts_;
};

OhneIdFeld::~OhneIdFeld() = default;

// A metadata group assembled by hand from fields and child groups. It stores only pointers, so the
// fields and children have to outlive it.
class Gruppe : public k::IMetaContainer {
public:
    Gruppe(std::vector<const k::IMetaFeld*> felder, std::vector<const k::IMetaContainer*> kinder)
        : felder_(std::move(felder)), kinder_(std::move(kinder))
    {
    }
    ~Gruppe() override;
    const std::set<std::string>& getSchluesselListe() const override { return schluessel_; }
    const std::string& getName() const override { return name_; }
    const boost::any& getWert(const std::string& schluessel) const override
    {
        // The values were stored as vectors of const pointers, and any_cast demands exactly that
        // type; a vector of another element type would not be recognised on the reading side.
        return schluessel == "FelderListe" ? felder_ : schluessel == "ContainerListe" ? kinder_ : nichts_;
    }
    boost::any getWertParams(const std::string&, const std::vector<boost::any>&) const override { return {}; }

private:
    std::set<std::string> schluessel_;
    std::string name_;
    boost::any felder_;
    boost::any kinder_;
    boost::any nichts_;
};

Gruppe::~Gruppe() = default;

// The root above hand-made groups. It answers the two keys for the group list and the A12DV flag,
// and gives an empty value for others.
class GruppenMeta : public k::IMetaDatenartVZApp {
public:
    explicit GruppenMeta(std::vector<const k::IMetaContainer*> wurzeln) : wurzeln_(std::move(wurzeln)) {}
    ~GruppenMeta() override;
    const std::set<std::string>& getSchluesselListe() const override { return schluessel_; }
    const std::string& getName() const override { return name_; }
    const boost::any& getWert(const std::string& schluessel) const override
    {
        return schluessel == "ContainerListe" ? wurzeln_ : schluessel == "A12DV" ? a12dv_ : nichts_;
    }
    boost::any getWertParams(const std::string&, const std::vector<boost::any>&) const override { return {}; }

private:
    std::set<std::string> schluessel_;
    std::string name_;
    boost::any wurzeln_;
    // Set to true, so fields are identified by path, as the assertion on /A/Auswahl in the test
    // below expects.
    boost::any a12dv_ = true;
    boost::any nichts_;
};

GruppenMeta::~GruppenMeta() = default;

TEST_F(SelectListServiceTest, AFieldWithoutIdFailsAfterWritingTheListsBeforeIt)
{
    // Has to stay alive for the whole test, because the field fetched from it is owned by this
    // metadata.
    const auto fixture = ladeFixture(true);
    const auto* auswahl =
        boost::any_cast<const k::IMetaFeld*>(fixture->getWertParams("MetaFeld", {std::string("Auswahl")}));
    ASSERT_NE(auswahl, nullptr);
    // The field, its group, the root group and the metadata are declared from the inside out. Each
    // holds pointers to the ones before it, and destruction runs in reverse.
    const OhneIdFeld ohneId;
    const Gruppe kind({&ohneId}, {});
    // The valid field sits directly in the root group and the faulty one in a child group, so the
    // valid list is already collected when the fault is met.
    const Gruppe wurzel({auswahl}, {&kind});
    const GruppenMeta meta({&wurzel});
    EXPECT_EQ(request(&meta, ""), 610001032);
    // The request failed, yet the output is not empty. A caller must check the code before using
    // the text.
    EXPECT_NE(xml_.find("<Feldkennung>/A/Auswahl</Feldkennung>"), std::string::npos) << xml_;
    // The name in this message is that of the absent metadata key, since the field has no id that
    // could be reported.
    EXPECT_EQ(meldungen(), std::vector<std::string>{"4 Keine Informationen zu Feld Feldkennung gefunden."});
}

TEST(SelectListServiceOwnershipTest, OwnsItsHostContext)
{
    int deletions = 0;
    {
        // The metadata is null here; creating and destroying a service must work without it, as no
        // request is made.
        const MetaValidator validator(nullptr);
        // The service takes over the raw pointer, and the end of the block destroys it before the
        // count is read.
        SelectListService service(validator, new testing::CountingContext(deletions));
    }
    EXPECT_EQ(deletions, 1);
}

}  // namespace
}  // namespace tavo::oxa2

namespace tavo::oxa2 {
namespace {

// The annual VAT return has no open enumeration: no field, and not the form
// as a whole, has a select list.
TEST(SelectListOfTheFormTest, NoFieldOfTheFormHasASelectList)
{
    const auto& form = tavo_q71_2023::getMetaInstanz();
    const MetaValidator validator(&form);
    SelectListService service(validator, nullptr);
    host::HostLogger logger;
    const host::ScopedLogging logging(&logger, nullptr);
    std::vector<const k::IMetaFeld*> felder;
    for (const k::IMetaContainer* c :
         boost::any_cast<const std::vector<const k::IMetaContainer*>&>(form.getWert("ContainerListe"))) {
        walkMetaContainer(*c, felder);
    }
    // Without this fixed count the loop below would also pass on an empty or incomplete field
    // list.
    ASSERT_EQ(felder.size(), 218U);
    const std::string keineDaten = "2 Keine Auswahllisten-Daten fuer die angegebene Datenart-Version vorhanden.";
    for (const k::IMetaFeld* feld : felder) {
        const auto& pfad = boost::any_cast<const std::string&>(feld->getWert("PfadName"));
        std::string xml;
        logger.clear();
        ASSERT_EQ(service.getSelectList(pfad, xml), 610001008) << pfad;
        EXPECT_EQ(xml, "") << pfad;
        // Ties the answer to its cause: the field is refused because of its kind, and not because
        // the lookup by path failed.
        EXPECT_NE(getFeldtyp(*feld), "NichtAbgeschlosseneEnumeration") << pfad;
        const auto lines = logger.lines();
        // The log also holds the trace lines of the request, so the message is searched for
        // instead of comparing the whole log.
        EXPECT_NE(std::find(lines.begin(), lines.end(), keineDaten), lines.end()) << pfad;
    }
    std::string xml;
    // The request for the whole form gives the same code as each single field and leaves the
    // output empty, without even an XML header.
    EXPECT_EQ(service.getSelectList("", xml), 610001008);
    EXPECT_EQ(xml, "");
    // An id that the form does not have ends with this code too, so the code alone does not prove
    // that a field exists.
    EXPECT_EQ(service.getSelectList("E9999999", xml), 610001008);
}

}  // namespace
}  // namespace tavo::oxa2
