/*
 * Maps the rule engine's log calls onto the numeric levels of the host logger and tells the engine
 * which levels are worth a call. The host logger is looked up anew for each text, and without one
 * the text is dropped. The adapter itself keeps just the settings pointer, which the debug and
 * trace queries read.
 */
#include "comp/tavooxa2/OxaLoggerAdapter.h"

#include <string>

#include "comp/tavooxa2/HostSettingsZugriff.h"
#include "util/LogText.h"
#include "util/Logging.h"

namespace tavo::oxa2 {

namespace {

void logOxa(int level, const std::string& text)
{
    if (plugin2::iface::IHostLogger* logger = util::getLogger()) {
        // Engine texts carry field names and values: one line each.
        logger->log(level, "OXA  " + util::escapeControlChars(text));
    }
}

}  // namespace

OxaLoggerAdapter::OxaLoggerAdapter(plugin2::iface::IHostContext* hostContext)
    : settings_(getHostSettings(hostContext))
{
}

OxaLoggerAdapter::~OxaLoggerAdapter() = default;

// Debug and info share level 1, error and fatal share level 4, so the host log cannot tell these
// pairs apart.
void OxaLoggerAdapter::debug(const std::string& text) { logOxa(1, text); }
void OxaLoggerAdapter::info(const std::string& text) { logOxa(1, text); }
void OxaLoggerAdapter::trace(const std::string& text) { logOxa(0, text); }
void OxaLoggerAdapter::warn(const std::string& text) { logOxa(3, text); }
void OxaLoggerAdapter::error(const std::string& text) { logOxa(4, text); }
void OxaLoggerAdapter::fatal(const std::string& text) { logOxa(4, text); }

bool OxaLoggerAdapter::isDebugEnabled() const
{
    if (settings_ == nullptr) {
        return false;
    }
    // The engine asks for every value: the key is made once, not on each call.
    static const std::string schluessel = kEinstellungRegelTrace;
    bool an = false;
    // Read on each query, so a changed setting takes effect at once; a non-zero return counts as
    // off.
    return settings_->getEinstellungBool(schluessel, an) == 0 && an;
}

bool OxaLoggerAdapter::isTraceEnabled() const { return isDebugEnabled(); }
bool OxaLoggerAdapter::isInfoEnabled() const { return true; }
bool OxaLoggerAdapter::isWarnEnabled() const { return true; }
bool OxaLoggerAdapter::isErrorEnabled() const { return true; }
bool OxaLoggerAdapter::isFatalEnabled() const { return true; }

}  // namespace tavo::oxa2
