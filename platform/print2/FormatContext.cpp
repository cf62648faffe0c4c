/*
 * Ties a variable map to an id fixed at construction.
 */
#include "platform/print2/FormatContext.h"

namespace tavo::print2 {

FormatContext::FormatContext(int contextId) : contextId_(contextId) {}
FormatContext::~FormatContext() = default;

}  // namespace tavo::print2
