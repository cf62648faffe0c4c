/*
 * Hands out the host's logger and log filter, both made by creator functions that are looked up by
 * id. A LogCapture puts its recorder into a thread-local pointer, and getLogger answers that
 * recorder only after the host itself has yielded a logger. The filter getter does not consult the
 * pointer.
 */
#include "util/Logging.h"

#include "platform/tavoapi/FactoryRegistry.h"

namespace tavo::util {

namespace {

constexpr unsigned int kLoggerFactoryId = 8;
constexpr unsigned int kLogFilterFactoryId = 9;

// The host registers its creators before it calls the plug-in; asking once is enough.
plugin2::iface::FactoryFunc cachedCreator(unsigned int id)
{
    if (id == kLoggerFactoryId) {
        // The static keeps the first answer, null included, so a later registration goes
        // unnoticed.
        static const plugin2::iface::FactoryFunc logger = plugin2::iface::getFactoryFuncById(kLoggerFactoryId);
        return logger;
    }
    static const plugin2::iface::FactoryFunc filter = plugin2::iface::getFactoryFuncById(kLogFilterFactoryId);
    return filter;
}

thread_local plugin2::iface::IHostLogger* capturingLogger = nullptr;

} // namespace

LogCapture::LogCapture(plugin2::iface::IHostLogger& recorder) : previous_(capturingLogger)
{
    capturingLogger = &recorder;
}

LogCapture::~LogCapture()
{
    // Captures on a thread must end in reverse order, or a stale pointer is put back.
    capturingLogger = previous_;
}

plugin2::iface::IHostLogger* getLogger()
{
    const plugin2::iface::FactoryFunc creator = cachedCreator(kLoggerFactoryId);
    auto* const host = creator != nullptr ? static_cast<plugin2::iface::IHostLogger*>(creator(nullptr)) : nullptr;
    return host != nullptr && capturingLogger != nullptr ? capturingLogger : host;
}

plugin2::iface::IHostLogFilter* getLogFilter()
{
    const plugin2::iface::FactoryFunc creator = cachedCreator(kLogFilterFactoryId);
    return creator != nullptr ? static_cast<plugin2::iface::IHostLogFilter*>(creator(nullptr)) : nullptr;
}

} // namespace tavo::util
