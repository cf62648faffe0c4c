#include "comp/tavooxa2/Enrichments.h"

#include <utility>

#include "comp/tavooxa2/OXADaten.h"
#include "comp/tavooxa2/ResultCodes.h"
#include "util/TextSearch.h"

namespace tavo::oxa2 {

AnreichernContent::AnreichernContent(BlockText getter, OXAIdentifier ziel) : getter_(getter), ziel_(std::move(ziel)) {}
AnreichernContent::~AnreichernContent() = default;

int AnreichernContent::process(plugin2::iface::IControlData*, OXADaten* block, ProcessingContext*,
                               plugin2::iface::IResultCollector*)
{
    if (block == nullptr) {
        return code::kOk;
    }
    const std::string wert = util::trim((block->*getter_)(), " \t\r\n");
    if (!wert.empty()) {
        block->addWert(&ziel_, wert);
    }
    return code::kOk;
}

AnreichernFixedContent::AnreichernFixedContent(std::string wert, OXAIdentifier ziel) : wert_(std::move(wert)), ziel_(std::move(ziel)) {}
AnreichernFixedContent::~AnreichernFixedContent() = default;

int AnreichernFixedContent::process(plugin2::iface::IControlData*, OXADaten* block, ProcessingContext*,
                                    plugin2::iface::IResultCollector*)
{
    if (block != nullptr && !wert_.empty()) {
        block->addWert(&ziel_, wert_);
    }
    return code::kOk;
}

AnreichernMappingInfos::AnreichernMappingInfos(const korvelrules_51_0::IMetaDatenartVZApp* meta) : meta_(meta) {}
AnreichernMappingInfos::~AnreichernMappingInfos() = default;

int AnreichernMappingInfos::process(plugin2::iface::IControlData*, OXADaten*, ProcessingContext*, plugin2::iface::IResultCollector*)
{
    return code::kOk;
}

AnreichernTeleNummer::AnreichernTeleNummer(bool schreibeInFeld) : schreibeInFeld_(schreibeInFeld) {}
AnreichernTeleNummer::~AnreichernTeleNummer() = default;

int AnreichernTeleNummer::process(plugin2::iface::IControlData*, OXAErklDaten*, ProcessingContext*, plugin2::iface::IResultCollector*)
{
    return code::kOk;
}

AnreichernErklOrdnungsbegriff::AnreichernErklOrdnungsbegriff(std::unique_ptr<IErklOrdnungsbegriff> ordnungsbegriff, bool schreibeInFeld) : ordnungsbegriff_(std::move(ordnungsbegriff)), schreibeInFeld_(schreibeInFeld) {}
AnreichernErklOrdnungsbegriff::~AnreichernErklOrdnungsbegriff() = default;

int AnreichernErklOrdnungsbegriff::process(plugin2::iface::IControlData*, OXAErklDaten*, ProcessingContext*, plugin2::iface::IResultCollector*)
{
    return code::kOk;
}

AnreichernEmpfaenger::AnreichernEmpfaenger() {}
AnreichernEmpfaenger::~AnreichernEmpfaenger() = default;

int AnreichernEmpfaenger::process(plugin2::iface::IProcessingData*, ProcessingContext*, plugin2::iface::IResultCollector*)
{
    return code::kOk;
}

}  // namespace tavo::oxa2
