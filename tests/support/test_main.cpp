// Test main shared by every test program: initialises the XML parser once,
// as the host does before it calls the plug-in.
#include <gtest/gtest.h>
#include <xercesc/util/PlatformUtils.hpp>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    xercesc::XMLPlatformUtils::Initialize();
    const int rc = RUN_ALL_TESTS();
    xercesc::XMLPlatformUtils::Terminate();
    return rc;
}
