#include "platform/tavoapi/FactoryRegistry.h"

#include <gtest/gtest.h>

namespace tavo::plugin2::iface {
namespace {

int g_marker = 0;

void* createMarker(IHostContext*)
{
    return &g_marker;
}

TEST(FactoryRegistryTest, RegisteredCreatorIsFoundAndWithdrawnByNull)
{
    constexpr unsigned int kId = 4711;
    EXPECT_EQ(getFactoryFuncById(kId), nullptr) << "an id without creator answers null";
    setFactoryFuncById(kId, &createMarker);
    ASSERT_EQ(getFactoryFuncById(kId), &createMarker);
    EXPECT_EQ(getFactoryFuncById(kId)(nullptr), &g_marker);
    setFactoryFuncById(kId, nullptr);
    EXPECT_EQ(getFactoryFuncById(kId), nullptr);
}

}  // namespace
}  // namespace tavo::plugin2::iface
