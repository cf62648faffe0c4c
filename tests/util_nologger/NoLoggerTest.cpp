// A process whose host offers no logger: this program never registers the creators before the
// first use, so the creators cached by the plug-in stay null for good.
#include <gtest/gtest.h>

#include "platform/tavoapi/FactoryRegistry.h"
#include "platform/tavoapi/IHostLogger.h"
#include "util/Logging.h"
#include "util/TraceScope.h"

namespace {

class CountingLogger : public tavo::plugin2::iface::IHostLogger
{
public:
    void log(int, const std::string&) override { ++lines; }
    int lines = 0;
};

CountingLogger g_lateLogger;
int g_creatorCalls = 0;

void* lateCreator(tavo::plugin2::iface::IHostContext*)
{
    ++g_creatorCalls;
    return static_cast<tavo::plugin2::iface::IHostLogger*>(&g_lateLogger);
}

} // namespace

TEST(HostWithoutLogger, LogsNothingAndAsksTheHostOnlyOnce)
{
    EXPECT_EQ(tavo::util::getLogger(), nullptr);
    EXPECT_EQ(tavo::util::getLogFilter(), nullptr) << "a missing level query counts as enabled";
    { tavo::util::TraceScope scope(2, "tavo::oxa2::SelectListService::getSelectList"); }

    // A creator that appears later is never looked up.
    tavo::plugin2::iface::setFactoryFuncById(8, &lateCreator);
    EXPECT_EQ(tavo::util::getLogger(), nullptr);
    { tavo::util::TraceScope scope(0, "spaet"); }
    EXPECT_EQ(g_creatorCalls, 0);
    EXPECT_EQ(g_lateLogger.lines, 0);
    tavo::plugin2::iface::setFactoryFuncById(8, nullptr);
}
