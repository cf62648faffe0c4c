#include "comp/tavooxa2/HostSettingsZugriff.h"

#include <atomic>

#include "platform/tavoapi/FactoryRegistry.h"

namespace tavo::oxa2 {

// "test.datum" and "oxa.regeltrace", masked.
const char* const kEinstellungTestDatum = "2EA664EA4F4F95FC48DB";
const char* const kEinstellungRegelTrace = "35BB76B0134E93ED51C2006E39A6";

plugin2::iface::ISettings* getHostSettings(plugin2::iface::IHostContext* hostContext)
{
    // Kept once found; a host that registers its creator late is still asked.
    static std::atomic<plugin2::iface::FactoryFunc> cached{nullptr};
    plugin2::iface::FactoryFunc creator = cached.load(std::memory_order_acquire);
    if (creator == nullptr) {
        creator = plugin2::iface::getFactoryFuncById(1);
        if (creator == nullptr) {
            return nullptr;
        }
        cached.store(creator, std::memory_order_release);
    }
    return static_cast<plugin2::iface::ISettings*>(creator(hostContext));
}

}  // namespace tavo::oxa2
