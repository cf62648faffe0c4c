#pragma once

#include <string>

#include "platform/tavoapi/ProcessingInfoList.h"
#include "platform/tavoapi/TavoApiExport.h"

namespace tavo::print2 {
class ObjectFactory;
}

namespace tavo::plugin2::iface {

class IPrintDaten;
class IProcessingData;

// The host's print interface: renders one block with the print template and
// the print classes registered in the factory.
class TAVOAPI_EXPORT IPrintService {
public:
    virtual ~IPrintService();
    // 0 when printed, else a host code. The last two arguments are reserved
    // and passed as 0.
    virtual int print(IProcessingData* daten, IPrintDaten* printDaten, print2::ObjectFactory* factory,
                      const ProcessingInfoList& processingInfo, const std::string& druckvorlage,
                      bool mehrereNutzdatenbloecke, int reserviert1, int reserviert2) = 0;
};

}  // namespace tavo::plugin2::iface
