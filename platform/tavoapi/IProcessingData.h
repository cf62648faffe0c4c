#pragma once

#include <cstddef>
#include <string>

#include "platform/tavoapi/TavoApiExport.h"

namespace tavo::plugin2::iface {

class IControlData;
class INutzdaten;

// The host data object of a data-processing call: the delivery text, the
// control data and, after reading, the declaration list.
class TAVOAPI_EXPORT IProcessingData {
public:
    virtual ~IProcessingData();
    // The delivery's transfer XML.
    virtual const std::string& getXml() const = 0;
    // Owned by the data object.
    virtual IControlData* getControlData() = 0;
    // What setNutzdaten received last; null before.
    virtual INutzdaten* getNutzdaten() = 0;
    // Takes ownership of the list (a former list is deleted).
    virtual void setNutzdaten(INutzdaten* nutzdaten) = 0;
    // The span of the "DatenTeil" content inside getXml.
    virtual void setDatenTeil(std::size_t start, std::size_t length) = 0;
    // The rewritten data blocks.
    virtual void setXml(const std::string& xml) = 0;
};

}  // namespace tavo::plugin2::iface
