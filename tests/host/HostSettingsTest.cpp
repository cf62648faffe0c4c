/*
 * Checks how settings are parsed, looked up and handed to plug-ins. Lookups answer 0 and fill the
 * caller's variable, or answer non-zero and leave it alone, so the tests start each variable with
 * a recognisable value. The last test installs a settings object, fetches its creator under
 * factory id 1 and follows both through the withdrawal.
 */
#include "host/HostSettings.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/tavoapi/FactoryRegistry.h"

namespace tavo::host {
namespace {

TEST(HostSettingsTest, ParsesKeyValueLinesSkippingCommentsAndBlanks)
{
    const HostSettings settings = HostSettings::parse("# Kommentar\n\n  test.datum = 20240115 \nleer=\na=b=c\n");
    std::string value = "unberuehrt";
    EXPECT_EQ(settings.getEinstellungText("test.datum", value), 0);
    EXPECT_EQ(value, "20240115");
    EXPECT_EQ(settings.getEinstellungText("leer", value), 0);
    EXPECT_EQ(value, "");
    EXPECT_EQ(settings.getEinstellungText("a", value), 0);
    EXPECT_EQ(value, "b=c") << "only the first '=' separates";
}

TEST(HostSettingsTest, UnknownKeyAnswersNonZeroAndLeavesTheValue)
{
    HostSettings settings;
    std::string text = "vorher";
    bool flag = true;
    EXPECT_NE(settings.getEinstellungText("fehlt", text), 0);
    EXPECT_NE(settings.getEinstellungBool("fehlt", flag), 0);
    EXPECT_EQ(text, "vorher");
    EXPECT_TRUE(flag);
}

TEST(HostSettingsTest, BoolLookupAcceptsOnlyTruthValues)
{
    struct Case {
        const char* text;
        int answer;
        bool value;
    };
    // In the last two rows the value true is the starting value left untouched, not a parsed
    // result: answer 2 marks a key that exists but holds no truth value.
    const Case cases[] = {
        {"true", 0, true}, {"1", 0, true},    {"ja", 0, true},      {"false", 0, false},
        {"0", 0, false},   {"nein", 0, false}, {"vielleicht", 2, true}, {"", 2, true},
    };
    for (const Case& c : cases) {
        HostSettings settings;
        settings.set("schalter", c.text);
        bool value = true;
        EXPECT_EQ(settings.getEinstellungBool("schalter", value), c.answer) << "text '" << c.text << "'";
        EXPECT_EQ(value, c.value) << "text '" << c.text << "'";
    }
}

TEST(HostSettingsTest, LineWithoutEqualsSignIsRefusedWithItsNumber)
{
    try {
        // The first line is well formed, so the number in the message must count lines from 1.
        HostSettings::parse("a=1\nkaputt\n");
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
    HostSettings settings;
    // A pair needs a key before the equals sign, while an empty value, as in "leer=", is accepted.
    EXPECT_THROW(settings.setPair("=wert"), std::invalid_argument);
}

TEST(HostSettingsTest, InstalledSettingsAreHandedOutThroughFactoryId1)
{
    HostSettings settings;
    installSettings(&settings);
    const auto creator = plugin2::iface::getFactoryFuncById(1);
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(creator(nullptr), static_cast<plugin2::iface::ISettings*>(&settings));
    withdrawSettings();
    EXPECT_EQ(plugin2::iface::getFactoryFuncById(1), nullptr);
    // The creator fetched before the withdrawal stays callable and answers null, although the
    // registry no longer knows the id.
    EXPECT_EQ(creator(nullptr), nullptr);
}

}  // namespace
}  // namespace tavo::host
