#pragma once

#include "platform/tavoapi/IHostLogger.h"

namespace tavo::util {

/// The host's logger, or null when the host offers none (then nothing is logged). The host's creator
/// is looked up once per process; it is called anew on every use, so callers fetch the logger for
/// each message instead of keeping it.
plugin2::iface::IHostLogger* getLogger();

/// The host's level query, or null when the host offers none (a null filter counts as "enabled").
plugin2::iface::IHostLogFilter* getLogFilter();

} // namespace tavo::util
