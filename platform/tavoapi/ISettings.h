#pragma once

#include <string>

#include "platform/tavoapi/TavoApiExport.h"

namespace tavo::plugin2::iface {

// The host's settings (factory id 1). The object belongs to the host.
// Lookups answer 0 when the key is known and leave the out value untouched
// otherwise.
class TAVOAPI_EXPORT ISettings {
public:
    virtual ~ISettings();
    virtual int getEinstellungText(const std::string& key, std::string& value) const = 0;
    virtual int getEinstellungBool(const std::string& key, bool& value) const = 0;
};

}  // namespace tavo::plugin2::iface
