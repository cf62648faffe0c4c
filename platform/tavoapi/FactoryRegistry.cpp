#include "platform/tavoapi/FactoryRegistry.h"

#include <map>
#include <mutex>

namespace tavo::plugin2::iface {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<unsigned int, FactoryFunc> creators;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

}  // namespace

FactoryFunc getFactoryFuncById(unsigned int id)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const auto it = r.creators.find(id);
    return it == r.creators.end() ? nullptr : it->second;
}

void setFactoryFuncById(unsigned int id, FactoryFunc creator)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (creator == nullptr) {
        r.creators.erase(id);
        return;
    }
    r.creators[id] = creator;
}

}  // namespace tavo::plugin2::iface
