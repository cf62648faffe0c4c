#include "comp/tavooxa2/HostSettingsZugriff.h"

#include "platform/tavoapi/FactoryRegistry.h"

namespace tavo::oxa2 {

// "test.datum" and "oxa.regeltrace", masked.
const char* const kEinstellungTestDatum = "2EA664EA4F4F95FC48DB";
const char* const kEinstellungRegelTrace = "35BB76B0134E93ED51C2006E39A6";

plugin2::iface::ISettings* getHostSettings(plugin2::iface::IHostContext* hostContext)
{
    static const plugin2::iface::FactoryFunc creator = plugin2::iface::getFactoryFuncById(1);
    if (creator == nullptr) {
        return nullptr;
    }
    return static_cast<plugin2::iface::ISettings*>(creator(hostContext));
}

}  // namespace tavo::oxa2
