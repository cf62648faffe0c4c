/*
 * Fetches the host's progress object through the factory registry and passes loop positions to it;
 * where there is no factory, the null pointer travels on and reporting becomes a no-op.
 */
#include "comp/tavooxa2/ProcessingContext.h"

#include "platform/tavoapi/FactoryRegistry.h"

namespace tavo::oxa2 {

namespace {
constexpr unsigned int kProgressFactoryId = 4;
}

std::unique_ptr<plugin2::iface::IProgress> createProgress(plugin2::iface::IHostContext* hostContext)
{
    const plugin2::iface::FactoryFunc creator = plugin2::iface::getFactoryFuncById(kProgressFactoryId);
    if (creator == nullptr) {
        return nullptr;
    }
    // The cast is unchecked, so the factory under this id must create an IProgress.
    return std::unique_ptr<plugin2::iface::IProgress>(static_cast<plugin2::iface::IProgress*>(creator(hostContext)));
}

void reportProgress(plugin2::iface::IProgress* progress, int category, int done, int total)
{
    if (progress != nullptr) {
        progress->report(category, done, total);
    }
}

}  // namespace tavo::oxa2
