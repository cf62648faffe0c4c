#pragma once

#include <string>

#include "platform/tavoapi/IHostLogger.h"
#include "util/Logging.h"

namespace tavo::print2::businesslogic {

// One line to the host logger; nothing when the host offers none.
inline void printLog(int level, const std::string& text)
{
    if (plugin2::iface::IHostLogger* logger = util::getLogger()) {
        logger->log(level, text);
    }
}

}  // namespace tavo::print2::businesslogic
