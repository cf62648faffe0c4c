#pragma once

#include <string>

#include "platform/tavoapi/TavoApiExport.h"

namespace tavo::plugin2::iface {

// The host's logger (factory id 8). The plug-in calls only log; the object
// belongs to the host.
class TAVOAPI_EXPORT IHostLogger {
public:
    virtual ~IHostLogger();
    virtual void log(int level, const std::string& text) = 0;
};

// The host's level query (factory id 9). The plug-in calls only isEnabled.
class TAVOAPI_EXPORT IHostLogFilter {
public:
    virtual ~IHostLogFilter();
    virtual int getLevel() const = 0;
    virtual bool isEnabled(int level) const = 0;
};

}  // namespace tavo::plugin2::iface
