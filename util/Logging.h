#pragma once

#include "platform/tavoapi/IHostLogger.h"

namespace tavo::util {

/// The host's logger, or null when the host offers none (then nothing is logged). The host's creator
/// is looked up once per process; it is called anew on every use, so callers fetch the logger for
/// each message instead of keeping it.
plugin2::iface::IHostLogger* getLogger();

/// While alive, getLogger() on this thread answers recorder instead of the host's logger (still null
/// when the host offers none), so that a step can hold its lines back until it knows they stand. Level
/// queries still go to the host. Captures nest; each gives back the previous one when it ends.
class LogCapture
{
public:
    explicit LogCapture(plugin2::iface::IHostLogger& recorder);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

private:
    plugin2::iface::IHostLogger* previous_;
};

/// The host's level query, or null when the host offers none (a null filter counts as "enabled").
plugin2::iface::IHostLogFilter* getLogFilter();

/// Hands a text to the host's logger; the text is built (makeText called) only when there is one.
template <typename MakeText>
void logLazily(int level, MakeText makeText)
{
    if (plugin2::iface::IHostLogger* logger = getLogger()) {
        logger->log(level, makeText());
    }
}

} // namespace tavo::util
