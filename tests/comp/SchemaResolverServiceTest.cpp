/*
 * Checks the lookup of embedded schemas by file name, the compressed streams behind that lookup,
 * and the agreement between a form's schema and its payload writer. The lookup tests register
 * parallel arrays with a resolver service and watch what a hit and a miss do to the output
 * parameters. The stream test inflates the embedded data with the recorded sizes and with sizes
 * that are off by one. The last test goes the whole way: metadata gives the fields, sample values
 * fill them, the writer turns them into XML, and a validator checks the finished delivery.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "comp/tavooxa2/EmbeddedSchemas.h"
#include "comp/tavooxa2/SchemaResolverService.h"
#include "comp/tavooxa2/SelectListService.h"
#include "generated/tavo_q71_2023/Meta_tavo_q71_2023.h"
#include "host/SchemaValidator.h"
#include "korvelrules/engine/RtExternalIdentifier.h"
#include "korvelrules/runtime/DatenImpl.h"
#include "korvelrules/runtime/IMetaContainer.h"
#include "korvelrules/runtime/IMetaFeld.h"
#include "korvelrules/runtime/IXMLWriter.h"
#include "support/CountingContext.h"
#include "support/FormSchemas.h"

namespace tavo::oxa2 {
namespace {

// Only the addresses of these arrays are compared; they tell the registered entries apart.
const unsigned char kEins[] = {1};
const unsigned char kZwei[] = {2};
const unsigned char kDrei[] = {3};

TEST(BaseResolverServiceTest, RegistersUpToTheNullEntryAndKeepsTheFirstOfAName)
{
    BaseResolverService service(nullptr, "a.xsd", nullptr, "L");
    // The four arrays are read in parallel by index. The null pointer at index 2 ends the table
    // even though the other arrays have entries there and beyond. Of the two entries named a.xsd
    // the one at index 0 wins, which gives the sizes 11 and 10.
    const unsigned char* const daten[] = {kEins, kZwei, nullptr, kDrei};
    const char* const namen[] = {"a.xsd", "a.xsd", "b.xsd", "c.xsd"};
    const unsigned int gepackt[] = {10, 20, 30, 40};
    const unsigned int groessen[] = {11, 21, 31, 41};
    service.registerSchemas(daten, namen, gepackt, groessen);

    const unsigned char* zeiger = nullptr;
    // Both sizes start at a value found in no table row, so a hit that forgot to set one would
    // show.
    unsigned int groesse = 99;
    unsigned int groesseGepackt = 99;
    ASSERT_TRUE(service.resolveSchema("a.xsd", zeiger, groesse, groesseGepackt));
    EXPECT_EQ(zeiger, kEins);
    EXPECT_EQ(groesse, 11U);
    EXPECT_EQ(groesseGepackt, 10U);
    // Behind the null entry nothing is read.
    EXPECT_FALSE(service.resolveSchema("b.xsd", zeiger, groesse, groesseGepackt));
    EXPECT_FALSE(service.resolveSchema("c.xsd", zeiger, groesse, groesseGepackt));
}

TEST(BaseResolverServiceTest, UnknownNameZeroesOnlyThePlainSize)
{
    BaseResolverService service(nullptr, nullptr, nullptr, nullptr);
    service.registerSchemas(kSchemaDaten, kSchemaNamen, kSchemaGroessenGepackt, kSchemaGroessen);
    // These are near misses: lower case, a trailing space, a leading path and a missing extension.
    // The lookup compares names exactly and normalises nothing.
    for (const char* name : {"q71-2023.xsd", "Q71-2023.xsd ", "", "./Q71-2023.xsd", "Q71-2023"}) {
        // The start values are not zero, so a parameter left alone can be told from one that was
        // cleared. A caller has to go by the return value, because after a miss the pointer and
        // the packed size still hold their old contents.
        const unsigned char* zeiger = kEins;
        unsigned int groesse = 7;
        unsigned int groesseGepackt = 8;
        EXPECT_FALSE(service.resolveSchema(name, zeiger, groesse, groesseGepackt)) << '"' << name << '"';
        EXPECT_EQ(groesse, 0U);
        EXPECT_EQ(zeiger, kEins);
        EXPECT_EQ(groesseGepackt, 8U);
    }
}

TEST(BaseResolverServiceTest, NamesAndLabelMayBeMissing)
{
    // A null schema name makes its getter return false and leave the output untouched, while a
    // null label is replaced by "NN".
    const BaseResolverService none(nullptr, nullptr, nullptr, nullptr);
    std::string name = "unberuehrt";
    EXPECT_FALSE(none.getMainSchemaName(name));
    EXPECT_FALSE(none.getSecondSchemaName(name));
    EXPECT_EQ(name, "unberuehrt");
    EXPECT_EQ(none.getLabel(), "NN");
    EXPECT_EQ(none.getExtraText(), "");

    const BaseResolverService both(nullptr, "haupt.xsd", "zweit.xsd", "Etikett");
    ASSERT_TRUE(both.getMainSchemaName(name));
    EXPECT_EQ(name, "haupt.xsd");
    ASSERT_TRUE(both.getSecondSchemaName(name));
    EXPECT_EQ(name, "zweit.xsd");
    EXPECT_EQ(both.getLabel(), "Etikett");
}

TEST(BaseResolverServiceTest, OwnsItsHostContext)
{
    int deletions = 0;
    // The service takes over this raw pointer, so the test must not delete it. The inner block
    // ends the service's life before the count is read.
    auto* context = new testing::CountingContext(deletions);
    {
        BaseResolverService service(context, nullptr, nullptr, nullptr);
        EXPECT_EQ(service.getHostContext(), context);
        EXPECT_EQ(static_cast<const BaseResolverService&>(service).getHostContext(), context);
    }
    EXPECT_EQ(deletions, 1);
}

// The sizes are recorded at build time from the texts; each stream must be a
// complete zlib stream of exactly its recorded size that inflates to exactly
// its recorded plain size.
TEST(EmbeddedSchemasTest, EachStreamIsZlibOfTheRecordedSizes)
{
    // An ASSERT, because the fixed indices and the loop below rely on this count.
    ASSERT_EQ(kSchemaAnzahl, 3U);
    EXPECT_STREQ(kSchemaNamen[0], "korvel11_Q71_2023_extern.xsd");
    EXPECT_STREQ(kSchemaNamen[1], "Q71-2023.xsd");
    EXPECT_STREQ(kSchemaNamen[2], "Q71-2023-Nutzdaten.xsd");
    // The data table has one more entry than the count, the null at which registerSchemas stops.
    EXPECT_EQ(kSchemaDaten[kSchemaAnzahl], nullptr);
    for (std::size_t i = 0; i < kSchemaAnzahl; ++i) {
        SCOPED_TRACE(kSchemaNamen[i]);
        const unsigned char* d = kSchemaDaten[i];
        // The header checks below read two bytes.
        ASSERT_GE(kSchemaGroessenGepackt[i], 2U);
        EXPECT_EQ(d[0] & 0x0f, 8) << "deflate method";
        // A zlib header, read as a big-endian 16-bit number, is a multiple of 31. For example,
        // 0x78 0x9c gives 30876, which is 31 * 996.
        EXPECT_EQ((d[0] * 256 + d[1]) % 31, 0) << "header check bits";
        const std::string text = host::inflateZlib(d, kSchemaGroessenGepackt[i], kSchemaGroessen[i]);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // check.
        EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0U);
        EXPECT_LT(kSchemaGroessenGepackt[i], kSchemaGroessen[i]);
        // A stream cut short, or read with a wrong plain size, is refused.
        EXPECT_THROW(host::inflateZlib(d, kSchemaGroessenGepackt[i] - 1, kSchemaGroessen[i]), std::runtime_error);
        EXPECT_THROW(host::inflateZlib(d, kSchemaGroessenGepackt[i], kSchemaGroessen[i] - 1), std::runtime_error);
        EXPECT_THROW(host::inflateZlib(d, kSchemaGroessenGepackt[i], kSchemaGroessen[i] + 1), std::runtime_error);
    }
}

}  // namespace
}  // namespace tavo::oxa2

namespace tavo::oxa2 {
namespace {

namespace k = korvelrules_51_0;

// A value of the right shape for a field, by its kind.
std::string beispielWert(const k::IMetaFeld& feld)
{
    // The pointer form of any_cast gives null when no string is held, so an absent key yields an
    // empty text instead of an exception.
    const auto text = [&feld](const char* schluessel) {
        const auto* wert = boost::any_cast<std::string>(&feld.getWert(schluessel));
        return wert != nullptr ? *wert : std::string();
    };
    const std::string typ = getFeldtyp(feld);
    if (typ == "Ja" || typ == "JaNein") {
        return text("WertWahr");
    }
    if (typ == "Zahl" || typ == "GeldBetragMitCent" || typ == "GeldBetragOhneCent") {
        const auto* stellen = boost::any_cast<int>(&feld.getWert("Nachkommastellen"));
        // With Nachkommastellen 2 the value is "1,00", with a decimal comma; with 0 or without the
        // key it is "1".
        return stellen != nullptr && *stellen > 0 ? "1,00" : "1";
    }
    if (typ == "Enumeration") {
        return boost::any_cast<const std::vector<std::string>&>(feld.getWert("EnumerationWerte")).front();
    }
    // The sample for String contains markup characters, so the delivery is well formed only if the
    // writer escapes values.
    const std::map<std::string, std::string> vordefiniert = {
        {"IBAN", "DE02120300000000202051"}, {"BIC", "BYLADEM1001"},       {"Steuernummer", "9198011310010"},
        {"IDNr", "04452397687"},            {"EMail", "a@b.example"},     {"Bundesfinanzamtsnummer", "9198"},
        {"Datum", "01.03.2023"},            {"DatumBereich", "01.01-31.12"}, {"String", "Text & <Zeichen>"},
    };
    const auto it = vordefiniert.find(typ);
    if (it == vordefiniert.end()) {
        throw std::runtime_error("no sample value for the field kind " + typ);
    }
    return it->second;
}

// Every field of the form, two occurrences of each repeated group, written by
// the form's own payload writer: the declaration schema takes what the writer
// writes, in its order.
TEST(EmbeddedSchemasTest, TheDeclarationSchemaTakesEveryFieldTheWriterWrites)
{
    const auto& form = tavo_q71_2023::getMetaInstanz();
    std::vector<const k::IMetaFeld*> felder;
    for (const k::IMetaContainer* c :
         boost::any_cast<const std::vector<const k::IMetaContainer*>&>(form.getWert("ContainerListe"))) {
        walkMetaContainer(*c, felder);
    }
    k::DatenImpl daten;
    std::size_t wiederholt = 0;
    for (const k::IMetaFeld* feld : felder) {
        const auto& pfad = boost::any_cast<const std::string&>(feld->getWert("PfadName"));
        // Each path starts with a slash, so the slashes count its steps: "/A/B/C" has three.
        const std::size_t stufen = static_cast<std::size_t>(std::count(pfad.begin(), pfad.end(), '/'));
        const bool inWiederholung = pfad.find("/Ang_Grdst/") != std::string::npos ||
                                    pfad.find("/Aufst_aller_vertr_Unt/Einz/") != std::string::npos;
        for (long n = 1; n <= (inWiederholung ? 2 : 1); ++n) {
            std::vector<long> indices(stufen, 1);
            // The last index belongs to the field and the one before it to the group that holds
            // it, so n counts occurrences of that group. For "/A/B/C" and n = 2 the indices are 1,
            // 2, 1. The path needs at least two steps.
            indices[stufen - 2] = n;
            const k::RtExternalIdentifier id(pfad, indices, -2);
            daten.addWert(&id, beispielWert(*feld));
        }
        wiederholt += inWiederholung ? 1 : 0;
    }
    // Counts fields, not occurrences. If a changed path no longer matched the searches above, the
    // repetition would go untested, and this stops the test then.
    ASSERT_EQ(wiederholt, 10U);

    const auto* writer = boost::any_cast<const k::IXMLWriter*>(form.getWert("XMLWriter"));
    ASSERT_NE(writer, nullptr);
    k::XMLWriterModus modus;
    modus.escapeValues = true;
    const std::string payload = writer->write(&daten, nullptr, nullptr, modus, 0);
    // Makes sure that a repeated group really reached the payload before the schema is asked.
    ASSERT_NE(payload.find("<Einz><E3300201>"), std::string::npos) << payload;

    // The writer supplies only the content of Nutzdaten, so the surrounding envelope is added by
    // hand to give the validator a complete document.
    const std::string delivery =
        "<Korvel xmlns=\"http://www.example.invalid/korvelxml/schema/v11\" version=\"11\">"
        "<TransferHeader version=\"11\"><Verfahren>KorvelErklaerung</Verfahren></TransferHeader>"
        "<DatenTeil><Nutzdatenblock><NutzdatenHeader version=\"11\"><NutzdatenTicket>1</NutzdatenTicket>"
        "<Empfaenger id=\"F\">9198</Empfaenger></NutzdatenHeader><Nutzdaten>" +
        payload + "</Nutzdaten></Nutzdatenblock></DatenTeil></Korvel>";
    host::SchemaValidator validator(testing::formSchemaResolver());
    const auto findings = validator.validate(delivery);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(findings.empty()) << findings.front();
}

}  // namespace
}  // namespace tavo::oxa2
