#pragma once

#include "platform/tavoapi/IHostLogger.h"

namespace tavo::util {

/// Logs "{{ Einstieg >>NAME<<" when built and "}} Ausstieg >>NAME<<" when destroyed, both at the given
/// level, the exit line also when the function is left by an exception. Writes nothing when the host
/// has no logger.
class TraceScope
{
public:
    /// functionName is not copied: callers pass a text literal, the qualified name of their function.
    TraceScope(int level, const char* functionName);
    ~TraceScope();

    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

private:
    plugin2::iface::IHostLogger* logger_;
    int level_;
    const char* functionName_;
};

} // namespace tavo::util
