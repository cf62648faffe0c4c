#pragma once

#include <string>

#include "platform/tavoapi/TavoApiExport.h"

namespace tavo::plugin2::iface {

// One data block of a delivery, as the host sees it.
class TAVOAPI_EXPORT INutzdatenblock {
public:
    virtual ~INutzdatenblock();
    virtual const std::string& getNutzdatenTicket() const = 0;
};

// The declaration list of a delivery: built by the plug-in when it reads,
// then owned by the host's data object.
class TAVOAPI_EXPORT INutzdaten {
public:
    virtual ~INutzdaten();
    // Writes the structure of the list to the host log (never field values).
    virtual void dump() const = 0;
};

}  // namespace tavo::plugin2::iface
