#pragma once

// The print engine is a shared library: the plug-in derives from its classes,
// so their type information must exist once on both sides of the boundary.
#define PRINT2_EXPORT __attribute__((visibility("default")))
