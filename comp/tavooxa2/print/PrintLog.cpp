/*
 * Passes a line to the host logger, which is fetched anew on each call.
 */
#include "comp/tavooxa2/print/PrintLog.h"

#include "util/Logging.h"

namespace tavo::print2 {

void printLog(int level, const std::string& text)
{
    if (plugin2::iface::IHostLogger* logger = util::getLogger()) {
        logger->log(level, text);
    }
}

}  // namespace tavo::print2
