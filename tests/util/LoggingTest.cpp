/*
 * Exercises the way from a log call to the host's logger. getLogger and getLogFilter ask a creator
 * that is looked up once and then called on each use, TraceScope writes a line on entry and on
 * exit, and LogCapture diverts lines while it lives. The host's logger is shared state, so the
 * tests install theirs through ScopedLogging, which must go before the logger does.
 */
#include "util/Logging.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/HostLogger.h"
#include "platform/tavoapi/FactoryRegistry.h"
#include "util/TraceScope.h"

using tavo::host::HostLogFilter;
using tavo::host::HostLogger;
using tavo::host::ScopedLogging;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The plug-in asks the host for its creators once per process; the reference host registers them
// before anything is logged, as a real host does before it calls the plug-in.
const bool g_creatorsCached = [] {
    tavo::host::installLogging(nullptr, nullptr);
    tavo::util::getLogger();
    tavo::util::getLogFilter();
    return true;
}();

void tracedFunctionThatThrows()
{
    tavo::util::TraceScope scope(1, "tavo::oxa2::readXml");
    throw std::runtime_error("kaputt");
}

int g_foreignCreatorCalls = 0;

void* foreignCreator(tavo::plugin2::iface::IHostContext*)
{
    ++g_foreignCreatorCalls;
    return nullptr;
}

} // namespace

TEST(TraceScope, WritesEntryAndExitLinesByteExactly)
{
    ASSERT_TRUE(g_creatorsCached);
    HostLogger logger;
    ScopedLogging logging(&logger, nullptr);
    {
        // The inner block ends the scope before the lines are read, otherwise the exit line would
        // be missing.
        tavo::util::TraceScope scope(2, "tavo::oxa2::readNutzdaten");
        logger.log(2, "innen");
    }
    EXPECT_THAT(logger.lines(), ElementsAre("2 {{ Einstieg >>tavo::oxa2::readNutzdaten<<", "2 innen",
                                            "2 }} Ausstieg >>tavo::oxa2::readNutzdaten<<"));
}

TEST(TraceScope, WritesExitLineWhenLeftByAnException)
{
    HostLogger logger;
    ScopedLogging logging(&logger, nullptr);
    EXPECT_THROW(tracedFunctionThatThrows(), std::runtime_error);
    EXPECT_THAT(logger.lines(),
                ElementsAre("1 {{ Einstieg >>tavo::oxa2::readXml<<", "1 }} Ausstieg >>tavo::oxa2::readXml<<"));
}

TEST(TraceScope, ExitLineGoesToTheLoggerFetchedAtEntry)
{
    HostLogger first;
    HostLogger second;
    ScopedLogging logging(&first, nullptr);
    {
        tavo::util::TraceScope scope(0, "f");
        // Swaps the logger while the scope is open. The exit line still goes to the first one,
        // which therefore has to outlive the scope.
        tavo::host::installLogging(&second, nullptr);
        EXPECT_EQ(tavo::util::getLogger(), &second) << "the creator is called anew on every use";
    }
    EXPECT_THAT(first.lines(), ElementsAre("0 {{ Einstieg >>f<<", "0 }} Ausstieg >>f<<"));
    EXPECT_THAT(second.lines(), IsEmpty());
}

TEST(HostLogging, CreatorReturningNullMeansNoLogger)
{
    ScopedLogging logging(nullptr, nullptr);
    EXPECT_EQ(tavo::util::getLogger(), nullptr);
    EXPECT_EQ(tavo::util::getLogFilter(), nullptr);
    // With no logger, entry and exit must both pass quietly instead of using the null pointer.
    tavo::util::TraceScope scope(0, "ohne Logger");
}

TEST(HostLogging, HandsOutTheHostsFilterAndNeverAsksForTheCreatorAgain)
{
    HostLogger logger;
    HostLogFilter filter(2);
    {
        ScopedLogging logging(&logger, &filter);
        ASSERT_EQ(tavo::util::getLogFilter(), &filter);
        EXPECT_FALSE(tavo::util::getLogFilter()->isEnabled(1));
        EXPECT_EQ(tavo::util::getLogger(), &logger);
    }
    tavo::plugin2::iface::setFactoryFuncById(8, &foreignCreator);
    // Null comes from the host's own creator, because the scope above has ended. The foreign
    // creator would return null as well, so the call count is what tells the two apart.
    EXPECT_EQ(tavo::util::getLogger(), nullptr);
    EXPECT_EQ(g_foreignCreatorCalls, 0) << "the creator looked up first stays in use";
    tavo::plugin2::iface::setFactoryFuncById(8, nullptr);
}

namespace {

class Recorder : public tavo::plugin2::iface::IHostLogger
{
public:
    void log(int level, const std::string& text) override { lines.push_back(std::to_string(level) + " " + text); }
    std::vector<std::string> lines;
};

} // namespace

TEST(LogCapture, TakesTheLinesOfItsThreadWhileAliveAndNests)
{
    HostLogger host;
    ScopedLogging logging(&host, nullptr);
    Recorder outer;
    Recorder inner;
    {
        tavo::util::LogCapture capture(outer);
        tavo::util::getLogger()->log(1, "a");
        {
            tavo::util::LogCapture nested(inner);
            // Declared after nested and so destroyed before it, which means that the exit line is
            // written while the inner capture is still active. The next line logged goes to outer
            // again.
            tavo::util::TraceScope scope(2, "f");
        }
        tavo::util::getLogger()->log(1, "b");
    }
    tavo::util::getLogger()->log(3, "c");
    EXPECT_THAT(outer.lines, ElementsAre("1 a", "1 b"));
    EXPECT_THAT(inner.lines, ElementsAre("2 {{ Einstieg >>f<<", "2 }} Ausstieg >>f<<"));
    EXPECT_THAT(host.lines(), ElementsAre("3 c"));
}

TEST(LogCapture, CapturesNothingWhenTheHostHasNoLogger)
{
    ScopedLogging logging(nullptr, nullptr);
    Recorder recorder;
    tavo::util::LogCapture capture(recorder);
    // A capture does not stand in for a missing logger: callers still get null and can skip their
    // work.
    EXPECT_EQ(tavo::util::getLogger(), nullptr);
}
