#include "comp/tavooxa2/DeclarationChecks.h"

#include <utility>

#include "comp/tavooxa2/ResultCodes.h"

namespace tavo::oxa2 {

CheckMurnDaten::CheckMurnDaten(const korvelrules_51_0::IMetaDatenartVZApp* meta, bool murnDatenErlaubt, bool eingeschraenkt, std::vector<std::string> erlaubteWerte) : meta_(meta), murnDatenErlaubt_(murnDatenErlaubt), eingeschraenkt_(eingeschraenkt), erlaubteWerte_(std::move(erlaubteWerte)) {}
CheckMurnDaten::~CheckMurnDaten() = default;

int CheckMurnDaten::process(plugin2::iface::IControlData*, OXADaten*, ProcessingContext*, plugin2::iface::IResultCollector*)
{
    return code::kOk;
}

CheckAuthentification::CheckAuthentification(OXAIdentifier feld) : feld_(std::move(feld)) {}
CheckAuthentification::~CheckAuthentification() = default;

int CheckAuthentification::process(plugin2::iface::IControlData*, OXADaten*, ProcessingContext*, plugin2::iface::IResultCollector*)
{
    return code::kOk;
}

CheckErklEmpfaenger::CheckErklEmpfaenger(const DataProcessingInfo& info) : gueltigeEmpfaengerArt_(info.getValidReceiver()) {}
CheckErklEmpfaenger::~CheckErklEmpfaenger() = default;

int CheckErklEmpfaenger::process(plugin2::iface::IControlData*, OXAErklDaten*, ProcessingContext*, plugin2::iface::IResultCollector*)
{
    return code::kOk;
}

CheckRueckuebermittlungE::CheckRueckuebermittlungE() {}
CheckRueckuebermittlungE::~CheckRueckuebermittlungE() = default;

int CheckRueckuebermittlungE::process(plugin2::iface::IControlData*, OXAErklDaten*, ProcessingContext*, plugin2::iface::IResultCollector*)
{
    return code::kOk;
}

CheckSchluesselRueckuebermittlungE::CheckSchluesselRueckuebermittlungE() {}
CheckSchluesselRueckuebermittlungE::~CheckSchluesselRueckuebermittlungE() = default;

int CheckSchluesselRueckuebermittlungE::process(plugin2::iface::IControlData*, OXAErklDaten*, ProcessingContext*, plugin2::iface::IResultCollector*)
{
    return code::kOk;
}

CheckEingefuegtKennzeichen::CheckEingefuegtKennzeichen(const korvelrules_51_0::IMetaDatenartVZApp* meta) : meta_(meta) {}
CheckEingefuegtKennzeichen::~CheckEingefuegtKennzeichen() = default;

int CheckEingefuegtKennzeichen::process(plugin2::iface::IControlData*, OXADaten*, ProcessingContext*, plugin2::iface::IResultCollector*)
{
    return code::kOk;
}

}  // namespace tavo::oxa2
