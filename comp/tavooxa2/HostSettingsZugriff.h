#pragma once

#include "platform/tavoapi/IHostContext.h"
#include "platform/tavoapi/ISettings.h"

namespace tavo::oxa2 {

// Keys of the host settings the plug-in reads, held masked and handed to the
// host as they stand.
extern const char* const kEinstellungTestDatum;
extern const char* const kEinstellungRegelTrace;

// The host's settings object (factory id 1); it belongs to the host. Null when
// the host offers none. The creator is looked up until the host has one.
plugin2::iface::ISettings* getHostSettings(plugin2::iface::IHostContext* hostContext);

}  // namespace tavo::oxa2
