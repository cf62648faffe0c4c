#pragma once

#include <memory>

#include "platform/tavoapi/IHostContext.h"
#include "platform/tavoapi/ILandesDaten.h"
#include "platform/tavoapi/IProgress.h"

namespace tavo::oxa2 {

// What every processing step of one processData call may ask of the host;
// owns nothing.
class ProcessingContext {
public:
    ProcessingContext(plugin2::iface::IHostContext* hostContext, plugin2::iface::ILandesDaten* landesDaten)
        : hostContext_(hostContext), landesDaten_(landesDaten)
    {
    }

    plugin2::iface::IHostContext* getHostContext() const { return hostContext_; }
    // May be null when the host passes no state data.
    plugin2::iface::ILandesDaten* getLandesDaten() const { return landesDaten_; }

private:
    plugin2::iface::IHostContext* hostContext_;
    plugin2::iface::ILandesDaten* landesDaten_;
};

// The host's progress object (factory id 4); null when the host offers none.
std::unique_ptr<plugin2::iface::IProgress> createProgress(plugin2::iface::IHostContext* hostContext);

// Reports when there is a progress object.
void reportProgress(plugin2::iface::IProgress* progress, int category, int done, int total);

}  // namespace tavo::oxa2
