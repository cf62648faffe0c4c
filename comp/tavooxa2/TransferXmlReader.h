#pragma once

#include <cstddef>

namespace korvelrules_51_0 {
class IXMLReader;
}

namespace tavo::plugin2::iface {
class IHostContext;
class IProcessingData;
}  // namespace tavo::plugin2::iface

namespace tavo::oxa2 {

class OXADaten;

// Reads the delivery's transfer XML into a new block list handed to the data
// object; answers 0 or the result code of the first failure (the data object
// then receives no list). With createErklDaten every block is a KXML tax return.
int readNutzdaten(plugin2::iface::IHostContext* hostContext, plugin2::iface::IProcessingData* daten,
                  const korvelrules_51_0::IXMLReader* reader, bool createErklDaten);

// Reads one payload (the content of "Nutzdaten") into the block.
int readXml(plugin2::iface::IHostContext* hostContext, const char* start, std::size_t length, int blockNummer,
            const korvelrules_51_0::IXMLReader& reader, OXADaten& block, bool createErklDaten);

}  // namespace tavo::oxa2
