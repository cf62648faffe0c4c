#pragma once

#include <string>

#include "platform/tavoapi/TavoApiExport.h"

namespace tavo::plugin2::iface {

// The transfer header of the delivery the host sends; the plug-in sets its
// receiver.
class TAVOAPI_EXPORT ITransferHeader {
public:
    virtual ~ITransferHeader();
    virtual void setEmpfaengerId(const std::string& empfaengerId) = 0;
    virtual void setEmpfaenger(const std::string& empfaenger) = 0;
};

}  // namespace tavo::plugin2::iface
