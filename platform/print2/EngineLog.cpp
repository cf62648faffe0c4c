/*
 * Forwards one line to the host's logger, fetching factory and logger anew on each call; if either
 * is null, the text is dropped silently.
 */
#include "platform/print2/EngineLog.h"

#include "platform/tavoapi/FactoryRegistry.h"
#include "platform/tavoapi/IHostLogger.h"

namespace tavo::print2 {

void engineLog(int level, const std::string& text)
{
    const auto creator = plugin2::iface::getFactoryFuncById(8);
    if (creator == nullptr) {
        return;
    }
    auto* logger = static_cast<plugin2::iface::IHostLogger*>(creator(nullptr));
    if (logger != nullptr) {
        logger->log(level, text);
    }
}

}  // namespace tavo::print2
