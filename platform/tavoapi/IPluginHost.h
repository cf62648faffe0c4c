#pragma once

#include <map>
#include <string>

#include "platform/tavoapi/TavoApiExport.h"

namespace tavo::plugin2::iface {

// Information the plug-in attaches to a registration, ordered by key.
using PluginInfo = std::map<std::string, std::string>;

// Kinds of service a plug-in registers.
enum ServiceKind : int {
    kServiceSelectList = 1,
    kServiceDataProcessing = 2,
    kServiceProcessingInfo = 4,
    kServiceSchemaResolver = 7,
};

// The registration object the host hands to tavo_plugin2_initialize.
class TAVOAPI_EXPORT IPluginHost {
public:
    virtual ~IPluginHost();
    // Product version, file version, version of the plug-in's utility library.
    virtual int setVersions(const std::string& productVersion, const std::string& fileVersion,
                            const std::string& utilVersion) = 0;
    // One service: its kind, the name of the export that creates it, the
    // plug-in's name and the information map. The host copies what it keeps.
    virtual int registerService(int kind, const std::string& factoryExportName, const std::string& pluginName,
                                const PluginInfo& info) = 0;
};

}  // namespace tavo::plugin2::iface
