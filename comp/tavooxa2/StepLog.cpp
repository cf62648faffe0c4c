/*
 * Looks the host logger up anew for every line and keeps no pointer to it; quoted only builds
 * text.
 */
#include "comp/tavooxa2/StepLog.h"

#include "util/LogText.h"
#include "util/Logging.h"

namespace tavo::oxa2 {

void logStep(int level, const std::string& text)
{
    if (plugin2::iface::IHostLogger* logger = util::getLogger()) {
        logger->log(level, text);
    }
}

std::string quoted(const std::string& text)
{
    return "\"" + util::escapeControlChars(text) + "\"";
}

}  // namespace tavo::oxa2
