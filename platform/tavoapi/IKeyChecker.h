#pragma once

#include <string>

#include "platform/tavoapi/TavoApiExport.h"

namespace tavo::plugin2::iface {

// The host's public-key check (factory id 6), deleted by the caller.
class TAVOAPI_EXPORT IKeyChecker {
public:
    virtual ~IKeyChecker();
    // key: the decoded key bytes. 0 when the key is valid, else a host code.
    virtual int checkKey(const std::string& key) = 0;
};

}  // namespace tavo::plugin2::iface
