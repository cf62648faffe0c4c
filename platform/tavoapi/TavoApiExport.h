#pragma once

// Everything of the host library is visible across the plug-in boundary: the
// factory registry and the type information of the interfaces must exist once.
#define TAVOAPI_EXPORT __attribute__((visibility("default")))
