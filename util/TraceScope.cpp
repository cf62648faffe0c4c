/*
 * Writes a function's entry and exit lines to the host logger; constructor and destructor share
 * logMarked, and the logger fetched on entry also serves the exit line.
 */
#include "util/TraceScope.h"

#include <locale>
#include <sstream>

#include "util/Logging.h"

namespace tavo::util {

namespace {

void logMarked(plugin2::iface::IHostLogger* logger, int level, const char* marker, const char* functionName)
{
    if (logger == nullptr) {
        return;
    }
    std::ostringstream text;
    text.imbue(std::locale::classic());
    // A broken stream throws instead of passing on a cut-off line; the destructor swallows that,
    // the constructor does not.
    text.exceptions(std::ios::badbit);
    text << marker << (functionName != nullptr ? functionName : "") << "<<";
    logger->log(level, text.str());
}

} // namespace

TraceScope::TraceScope(int level, const char* functionName)
    : logger_(getLogger()), level_(level), functionName_(functionName)
{
    logMarked(logger_, level_, "{{ Einstieg >>", functionName_);
}

TraceScope::~TraceScope()
{
    try {
        logMarked(logger_, level_, "}} Ausstieg >>", functionName_);
    } catch (...) {
        // Leaving a function must never fail because of its trace line.
    }
}

} // namespace tavo::util
