#pragma once

#include <string>

namespace tavo::plugin2::iface {
class IPrintDaten;
}

namespace tavo::print2 {
class DataField;
class FormatState;
}  // namespace tavo::print2

namespace tavo::print2::businesslogic::formatter {

// The input of one formatter call. Nothing is owned: the caller keeps the
// field and the state alive for the call.
class FieldContext {
public:
    FieldContext(const DataField* feld, FormatState* state, std::string veranlagungszeitraum,
                 const plugin2::iface::IPrintDaten* printDaten);
    virtual ~FieldContext();

    const DataField* feld;
    FormatState* state;
    // The assessment year ("export.meta.veranlagungszeitraum"); empty when unset.
    std::string veranlagungszeitraum;
    // Null when the state has no data set service.
    const plugin2::iface::IPrintDaten* printDaten;
};

}  // namespace tavo::print2::businesslogic::formatter
