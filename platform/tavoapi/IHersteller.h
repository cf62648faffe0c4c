#pragma once

#include <string>

#include "platform/tavoapi/TavoApiExport.h"

namespace tavo::plugin2::iface {

// The host's manufacturer information (factory id 7), deleted by the caller.
class TAVOAPI_EXPORT IHersteller {
public:
    virtual ~IHersteller();
    virtual void setHerstellerId(const std::string& herstellerId) = 0;
    // True when the manufacturer set last holds the permission.
    virtual bool hasBerechtigung(int berechtigung) const = 0;
};

}  // namespace tavo::plugin2::iface
