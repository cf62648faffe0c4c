// The enrichments that fill fields of a block.
#include <gtest/gtest.h>

#include "comp/tavooxa2/Enrichments.h"
#include "comp/tavooxa2/OXAEErklDaten.h"

namespace tavo::oxa2 {
namespace {

TEST(EnrichmentsTest, ContentIsTrimmedAndOnlyWrittenWhenNotEmpty)
{
    const OXAIdentifier ziel("/Vorsatz/Bundesfinanzamtsnummer", true);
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
    EXPECT_EQ(AnreichernFixedContent("", ziel).process(nullptr, &block, nullptr, nullptr), 0);
    EXPECT_EQ(block.getWert(&ziel), "X");
}

}  // namespace
}  // namespace tavo::oxa2
