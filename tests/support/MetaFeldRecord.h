#pragma once
// A field record of the generated metadata tables with empty texts and no flags, lists
// or annotations, for the small forms of tests, benchmarks and fuzz targets.

#include <cstdint>

#include "korvelrules/formats/FormatDef.h"
#include "korvelrules/runtime/MetaTables.h"

namespace q71test {

inline korvelrules_51_0::MetaFeldDef feldRecord(std::int32_t nummer, const char* name, const char* pfad,
                                                std::int32_t maxZeile, std::int32_t formatTyp,
                                                const korvelrules_51_0::FormatDef* format)
{
    korvelrules_51_0::MetaFeldDef f{};
    f.nummer = nummer;
    f.name = name;
    f.pfad = pfad;
    f.maxZeile = maxZeile;
    f.formatTyp = formatTyp;
    f.format = format;
    f.formatKennzeichen = "";
    f.sonderdruck = "";
    f.eingefuegtKennzeichen = "";
    f.vordruckZeilennummer = "";
    f.hierarchyLevel4UsbMapping = -1;
    f.pflichtFehlertext = "";
    return f;
}

} // namespace q71test
