// The tavo-host command: loads the plug-in with dlopen and drives it.
#include <iostream>
#include <string>
#include <vector>

#include <xercesc/util/PlatformUtils.hpp>

#include "host/TavoHostCommand.h"

#ifndef Q71_DEFAULT_PLUGIN
#define Q71_DEFAULT_PLUGIN ""
#endif

int main(int argc, char** argv)
{
    // A host initialises the XML parser before it calls any plug-in.
    xercesc::XMLPlatformUtils::Initialize();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int rc = tavo::host::runTavoHost(args, Q71_DEFAULT_PLUGIN, std::cout, std::cerr);
    xercesc::XMLPlatformUtils::Terminate();
    return rc;
}
