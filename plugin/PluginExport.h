#pragma once

// The plug-in library is built with hidden visibility: only what carries this
// mark is exported to the host.
#define Q71_PLUGIN_EXPORT __attribute__((visibility("default")))
