#include "comp/tavooxa2/DeliveryChecks.h"

#include <utility>

#include "comp/tavooxa2/ResultCodes.h"

namespace tavo::oxa2 {

CheckMaxNumSammeldaten::CheckMaxNumSammeldaten(const DataProcessingInfo& info, int meldungsNummer) : maxAnzahl_(info.isAllowMultipleData()), meldungsNummer_(meldungsNummer) {}
CheckMaxNumSammeldaten::~CheckMaxNumSammeldaten() = default;

int CheckMaxNumSammeldaten::process(plugin2::iface::IProcessingData*, ProcessingContext*, plugin2::iface::IResultCollector*)
{
    return code::kOk;
}

CheckNutzdatenTickets::CheckNutzdatenTickets() {}
CheckNutzdatenTickets::~CheckNutzdatenTickets() = default;

int CheckNutzdatenTickets::process(plugin2::iface::IProcessingData*, ProcessingContext*, plugin2::iface::IResultCollector*)
{
    return code::kOk;
}

CheckPrintWriteAccess::CheckPrintWriteAccess() {}
CheckPrintWriteAccess::~CheckPrintWriteAccess() = default;

int CheckPrintWriteAccess::process(plugin2::iface::IProcessingData*, ProcessingContext*, plugin2::iface::IResultCollector*)
{
    return code::kOk;
}

CheckNdhZusatzInfo::CheckNdhZusatzInfo() {}
CheckNdhZusatzInfo::~CheckNdhZusatzInfo() = default;

int CheckNdhZusatzInfo::process(plugin2::iface::IControlData*, OXADaten*, ProcessingContext*, plugin2::iface::IResultCollector*)
{
    return code::kOk;
}

}  // namespace tavo::oxa2
