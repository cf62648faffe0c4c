/*
 * Checks the host's log output and level filter, first on their own and then through the factory
 * registry that plug-ins ask. The direct tests pin the line format, the inclusive thresholds and
 * the kept lines. The registry tests install objects, fetch the creators for ids 8 and 9 and
 * follow what these answer while objects are exchanged and withdrawn. What is installed outlives a
 * single call, so both registry tests finish with it withdrawn.
 */
#include "host/HostLogger.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/tavoapi/FactoryRegistry.h"

namespace tavo::host {
namespace {

namespace iface = plugin2::iface;

TEST(HostLoggerTest, WritesLevelAndTextAsOneLineToTheSink)
{
    std::ostringstream sink;
    HostLogger logger(sink);
    logger.log(4, "Fehler beim Lesen");
    // An empty text still makes a line: the level, the separating blank and the line end.
    logger.log(0, "");
    EXPECT_EQ(sink.str(), "4 Fehler beim Lesen\n0 \n");
    EXPECT_TRUE(logger.lines().empty()) << "a logger with a sink keeps nothing unless asked";
}

TEST(HostLoggerTest, DropsMessagesBelowTheMinimumLevel)
{
    std::ostringstream sink;
    HostLogger logger(sink, 3);
    // Capturing is switched on beside the sink to show that the threshold holds for both: level 2
    // reaches neither, level 3 reaches both.
    logger.setCapture(true);
    logger.log(2, "Zusammenfassung");
    logger.log(3, "Warnung");
    logger.log(4, "Fehler");
    EXPECT_EQ(sink.str(), "3 Warnung\n4 Fehler\n");
    EXPECT_EQ(logger.lines(), (std::vector<std::string>{"3 Warnung", "4 Fehler"}));
}

TEST(HostLoggerTest, CapturingLoggerKeepsLinesInOrderUntilCleared)
{
    HostLogger logger;
    logger.log(1, "a");
    logger.log(2, "b");
    EXPECT_EQ(logger.lines(), (std::vector<std::string>{"1 a", "2 b"}));
    logger.clear();
    EXPECT_TRUE(logger.lines().empty());
}

TEST(HostLogFilterTest, EnablesLevelsFromTheThresholdOn)
{
    HostLogFilter filter(2);
    EXPECT_EQ(filter.getLevel(), 2);
    EXPECT_FALSE(filter.isEnabled(1));
    EXPECT_TRUE(filter.isEnabled(2));
    EXPECT_TRUE(filter.isEnabled(4));
    filter.setLevel(0);
    EXPECT_TRUE(filter.isEnabled(0));
}

// Answers null both when no creator is registered and when a creator has no object to hand out.
iface::IHostLogger* loggerFromHost()
{
    const iface::FactoryFunc creator = iface::getFactoryFuncById(8);
    return creator == nullptr ? nullptr : static_cast<iface::IHostLogger*>(creator(nullptr));
}

iface::IHostLogFilter* filterFromHost()
{
    const iface::FactoryFunc creator = iface::getFactoryFuncById(9);
    return creator == nullptr ? nullptr : static_cast<iface::IHostLogFilter*>(creator(nullptr));
}

TEST(HostLoggingTest, InstalledObjectsAreHandedOutThroughFactoryIds8And9)
{
    HostLogger logger;
    HostLogFilter filter(1);
    {
        // The inner block ends the scope before the checks below, while the logger and the filter
        // live on.
        ScopedLogging logging(&logger, &filter);
        ASSERT_EQ(loggerFromHost(), &logger);
        ASSERT_EQ(filterFromHost(), &filter);
        loggerFromHost()->log(2, "ueber die Fabrik");
    }
    EXPECT_EQ(logger.lines(), (std::vector<std::string>{"2 ueber die Fabrik"}));
    EXPECT_EQ(iface::getFactoryFuncById(8), nullptr) << "the scope withdraws the creators";
    EXPECT_EQ(iface::getFactoryFuncById(9), nullptr);
}

TEST(HostLoggingTest, CreatorKeptByACallerAnswersTheCurrentObject)
{
    // Plug-ins keep the creator for the life of the process.
    HostLogger first;
    HostLogger second;
    installLogging(&first, nullptr);
    const iface::FactoryFunc creator = iface::getFactoryFuncById(8);
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(filterFromHost(), nullptr) << "no level query installed";
    installLogging(&second, nullptr);
    EXPECT_EQ(creator(nullptr), static_cast<iface::IHostLogger*>(&second));
    withdrawLogging();
    EXPECT_EQ(creator(nullptr), nullptr) << "after withdrawal the kept creator answers null";
}

}  // namespace
}  // namespace tavo::host
