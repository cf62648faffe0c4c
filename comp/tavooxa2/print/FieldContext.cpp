/*
 * Bundles the arguments of a formatter call; the year text is moved in, the three pointers are
 * merely copied.
 */
#include "comp/tavooxa2/print/FieldContext.h"

#include <utility>

namespace tavo::print2::businesslogic::formatter {

FieldContext::FieldContext(const DataField* f, FormatState* s, std::string vz, const plugin2::iface::IPrintDaten* pd)
    : feld(f), state(s), veranlagungszeitraum(std::move(vz)), printDaten(pd)
{
}

FieldContext::~FieldContext() = default;

}  // namespace tavo::print2::businesslogic::formatter
