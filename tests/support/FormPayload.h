#pragma once
// Reads a whole payload ("<Q71 ...>...</Q71>") with the form's own reader into the engine's
// data object, as the plug-in does, for the tests, benchmarks and fuzz targets of the
// form's validator. What the reader reports goes nowhere; its exceptions reach the caller.

#include <string>

#include <boost/any.hpp>

#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"
#include "korvelrules/runtime/DatenImpl.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "korvelrules/runtime/IXMLReader.h"
#include "Steuerung.h"

namespace q71test {

inline void liesNutzdaten(const tavo_q71_2023::QYValidator_tavo_q71_2023& validator, const std::string& payload,
                          korvelrules_51_0::DatenImpl& daten)
{
    using namespace korvelrules_51_0;
    const auto* reader = boost::any_cast<const IXMLReader*>(validator.getMeta()->getWert("XMLReader"));
    Steuerung steuerung;
    KXMLReadContext context;
    context.steuerungsInformation = &steuerung;
    context.daten = &daten;
    KXMLMeldungen meldungen;
    reader->read(payload, &context, nullptr, meldungen);
}

} // namespace q71test
