#include "platform/tavoapi/FactoryRegistry.h"

#include <array>
#include <atomic>
#include <map>
#include <mutex>

namespace tavo::plugin2::iface {

namespace {

// The plug-in asks for creators on every operation, from any number of threads at once;
// the ids in use are small, so their creators sit in atomic slots that a lookup reads
// without a lock. Other ids go to the map under the lock.
constexpr unsigned int kSlots = 32;

struct Registry {
    std::array<std::atomic<FactoryFunc>, kSlots> slots{};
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
    if (id < kSlots) {
        return r.slots[id].load(std::memory_order_acquire);
    }
    std::lock_guard<std::mutex> lock(r.mutex);
    const auto it = r.creators.find(id);
    return it == r.creators.end() ? nullptr : it->second;
}

void setFactoryFuncById(unsigned int id, FactoryFunc creator)
{
    Registry& r = registry();
    if (id < kSlots) {
        r.slots[id].store(creator, std::memory_order_release);
        return;
    }
    std::lock_guard<std::mutex> lock(r.mutex);
    if (creator == nullptr) {
        r.creators.erase(id);
        return;
    }
    r.creators[id] = creator;
}

}  // namespace tavo::plugin2::iface
