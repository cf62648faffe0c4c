#pragma once

#include <string>

namespace korvelrules_51_0 {
class IMetaDatenartVZApp;
class IXMLWriter;
}  // namespace korvelrules_51_0

namespace tavo::plugin2::iface {
class IHostContext;
}

namespace tavo::oxa2 {

class OXADaten;
class OXANutzdatenListe;

// The namespace of the transfer XML.
const std::string& getTransferNamespace();

// Writes every block of the list as "Nutzdatenblock" into the cleared output,
// without XML declaration and namespace declaration (the host's envelope
// declares the transfer namespace). Answers 0 or the result code of the first
// failure; the output then holds what was written before it.
int writeNutzdaten(plugin2::iface::IHostContext* hostContext, const korvelrules_51_0::IMetaDatenartVZApp* meta,
                   OXANutzdatenListe* liste, std::string& output, bool withMurnDaten);

// Appends one "Nutzdatenblock".
int writeNutzdatenblock(plugin2::iface::IHostContext* hostContext, const korvelrules_51_0::IXMLWriter& writer,
                        OXADaten& block, std::string& output, bool withMurnDaten);

}  // namespace tavo::oxa2
