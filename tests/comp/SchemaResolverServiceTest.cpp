#include <gtest/gtest.h>

#include <string>

#include "comp/tavooxa2/EmbeddedSchemas.h"
#include "comp/tavooxa2/SchemaResolverService.h"
#include "host/SchemaValidator.h"
#include "support/CountingContext.h"

namespace tavo::oxa2 {
namespace {

const unsigned char kEins[] = {1};
const unsigned char kZwei[] = {2};
const unsigned char kDrei[] = {3};

TEST(BaseResolverServiceTest, RegistersUpToTheNullEntryAndKeepsTheFirstOfAName)
{
    BaseResolverService service(nullptr, "a.xsd", nullptr, "L");
    const unsigned char* const daten[] = {kEins, kZwei, nullptr, kDrei};
    const char* const namen[] = {"a.xsd", "a.xsd", "b.xsd", "c.xsd"};
    const unsigned int gepackt[] = {10, 20, 30, 40};
    const unsigned int groessen[] = {11, 21, 31, 41};
    service.registerSchemas(daten, namen, gepackt, groessen);

    const unsigned char* zeiger = nullptr;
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
    for (const char* name : {"q71-2023.xsd", "Q71-2023.xsd ", "", "./Q71-2023.xsd", "Q71-2023"}) {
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
    ASSERT_EQ(kSchemaAnzahl, 3U);
    EXPECT_STREQ(kSchemaNamen[0], "korvel11_Q71_2023_extern.xsd");
    EXPECT_STREQ(kSchemaNamen[1], "Q71-2023.xsd");
    EXPECT_STREQ(kSchemaNamen[2], "Q71-2023-Nutzdaten.xsd");
    EXPECT_EQ(kSchemaDaten[kSchemaAnzahl], nullptr);
    for (std::size_t i = 0; i < kSchemaAnzahl; ++i) {
        SCOPED_TRACE(kSchemaNamen[i]);
        const unsigned char* d = kSchemaDaten[i];
        ASSERT_GE(kSchemaGroessenGepackt[i], 2U);
        EXPECT_EQ(d[0] & 0x0f, 8) << "deflate method";
        EXPECT_EQ((d[0] * 256 + d[1]) % 31, 0) << "header check bits";
        const std::string text = host::inflateZlib(d, kSchemaGroessenGepackt[i], kSchemaGroessen[i]);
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
