#pragma once

#include <cstddef>

namespace korvelrules_51_0 {
class IXMLReader;
class KXMLParserAblage;
}

namespace tavo::util::xml {
class XmlReaderShelf;
}

namespace tavo::plugin2::iface {
class IHostContext;
class IProcessingData;
}  // namespace tavo::plugin2::iface

namespace tavo::oxa2 {

class OXADaten;

// Reads the delivery's transfer XML into a new block list handed to the data
// object; answers 0 or the result code of the first failure (the data object
// then receives no list). With createErklDaten every block is a KXML tax return. Given shelves, the
// form's payload reader and the read of the envelope take their parsers from there and put them back.
int readNutzdaten(plugin2::iface::IHostContext* hostContext, plugin2::iface::IProcessingData* daten,
                  const korvelrules_51_0::IXMLReader* reader, bool createErklDaten,
                  korvelrules_51_0::KXMLParserAblage* parserAblage = nullptr,
                  util::xml::XmlReaderShelf* umschlagAblage = nullptr);

// Reads one payload (the content of "Nutzdaten") into the block.
int readXml(plugin2::iface::IHostContext* hostContext, const char* start, std::size_t length, int blockNummer,
            const korvelrules_51_0::IXMLReader& reader, OXADaten& block, bool createErklDaten);

}  // namespace tavo::oxa2
