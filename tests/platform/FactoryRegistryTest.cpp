/*
 * Registers, replaces and withdraws creator functions under numeric ids and checks that a lookup
 * answers with what was stored last. Two creators at different addresses make the stored values
 * distinguishable, first on one thread, then with four readers against one writer. The registry
 * outlives a single test, so both tests end by withdrawing what they registered.
 */
#include "platform/tavoapi/FactoryRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace tavo::plugin2::iface {
namespace {

int g_marker = 0;

void* createMarker(IHostContext*)
{
    return &g_marker;
}

void* createOther(IHostContext*)
{
    return nullptr;
}

// Small ids and large ones are kept apart; both behave alike.
TEST(FactoryRegistryTest, RegisteredCreatorIsFoundAndWithdrawnByNull)
{
    for (const unsigned int id : {0u, 2u, 31u, 32u, 4711u}) {
        EXPECT_EQ(getFactoryFuncById(id), nullptr) << "an id without creator answers null: " << id;
        setFactoryFuncById(id, &createMarker);
        ASSERT_EQ(getFactoryFuncById(id), &createMarker) << id;
        EXPECT_EQ(getFactoryFuncById(id)(nullptr), &g_marker);
        // Ids 31 and 32 are both in the list, so 31 finds its neighbour empty only because 32 has
        // not had its turn yet.
        EXPECT_EQ(getFactoryFuncById(id + 1), nullptr) << "a neighbour stays empty: " << id;
        setFactoryFuncById(id, &createOther);
        EXPECT_EQ(getFactoryFuncById(id), &createOther) << "a second registration replaces the first: " << id;
        setFactoryFuncById(id, nullptr);
        EXPECT_EQ(getFactoryFuncById(id), nullptr) << id;
    }
}

// Lookups run on the plug-in's threads while the host may register; each sees either
// creator, never anything else.
TEST(FactoryRegistryTest, LookupsWhileTheHostRegisters)
{
    constexpr unsigned int kId = 5;
    std::atomic<bool> fertig{false};
    std::atomic<int> fremd{0};
    std::vector<std::thread> leser;
    for (int t = 0; t < 4; ++t) {
        leser.emplace_back([&] {
            while (!fertig.load()) {
                const FactoryFunc f = getFactoryFuncById(kId);
                // Null is a valid answer too, since the id is empty before the first registration
                // and after the last.
                if (f != nullptr && f != &createMarker && f != &createOther) {
                    ++fremd;
                }
            }
        });
    }
    for (int runde = 0; runde < 20000; ++runde) {
        setFactoryFuncById(kId, runde % 2 == 0 ? &createMarker : &createOther);
    }
    setFactoryFuncById(kId, nullptr);
    // The readers loop until they see this flag, so it must be set before the joins.
    fertig = true;
    for (std::thread& t : leser) {
        t.join();
    }
    EXPECT_EQ(fremd.load(), 0);
    EXPECT_EQ(getFactoryFuncById(kId), nullptr);
}

}  // namespace
}  // namespace tavo::plugin2::iface
