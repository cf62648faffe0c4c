/*
 * Tests the receiver of a data header against the one receiver kind fixed at construction and
 * turns a mismatch into a result code with a log line. process trims the receiver and its id,
 * takes the state data from the context and hands all three to check, which picks the rule by the
 * kind character. Each rule tests the id before the receiver, so a block with both wrong reports
 * only the id.
 */
#include "comp/tavooxa2/CheckEmpfaenger.h"

#include <typeinfo>

#include "comp/tavooxa2/OXADaten.h"
#include "comp/tavooxa2/ProcessingContext.h"
#include "comp/tavooxa2/ResultCodes.h"
#include "comp/tavooxa2/StepLog.h"
#include "platform/tavoapi/ILandesDaten.h"
#include "util/Number.h"
#include "util/TextSearch.h"

namespace tavo::oxa2 {

namespace {

constexpr int kEmpfaengerUngueltig = 610001869;
constexpr int kBufaNummerUngueltig = 610001038;
constexpr int kLandeskuerzelUngueltig = 610001528;

const char* const kIdLandeskuerzel = "Als Empfaenger id im NutzdatenHeader ist der Wert 'L' (fuer Landeskuerzel) anzugeben";

int idFalsch(const char* text)
{
    logStep(4, text);
    return kEmpfaengerUngueltig;
}

// Serves the kinds 'C' and 'O'. The comparison is exact: for 'C' the id "L" with receiver "CS"
// passes, while "cs" is refused.
int checkFestesKuerzel(const std::string& empfaenger, const std::string& id, const std::string& kuerzel)
{
    if (id != "L") {
        return idFalsch(kIdLandeskuerzel);
    }
    if (empfaenger != kuerzel) {
        logStep(4, "Als Empfaenger im NutzdatenHeader ist der Wert '" + kuerzel + "' anzugeben");
        return kEmpfaengerUngueltig;
    }
    return code::kOk;
}

bool isGueltigeBufaNummer(const std::string& empfaenger, const plugin2::iface::ILandesDaten* landesDaten)
{
    // Without state data no number can be confirmed, so it counts as invalid rather than as
    // unchecked.
    if (landesDaten == nullptr) {
        return false;
    }
    // A std::bad_cast ends here as an invalid number, so the caller still returns its result code
    // instead of letting the exception leave the step.
    try {
        return landesDaten->isGueltigeBufaNummer(util::toInt(empfaenger));
    } catch (const std::bad_cast&) {
        return false;
    }
}

}  // namespace

CheckEmpfaenger::CheckEmpfaenger(const DataProcessingInfo& info) : CheckEmpfaenger(info.getValidReceiver()) {}
CheckEmpfaenger::CheckEmpfaenger(char gueltigeEmpfaengerArt) : gueltigeEmpfaengerArt_(gueltigeEmpfaengerArt) {}
CheckEmpfaenger::~CheckEmpfaenger() = default;

int CheckEmpfaenger::process(plugin2::iface::IControlData*, OXADaten* block, ProcessingContext* context,
                             plugin2::iface::IResultCollector*)
{
    if (block == nullptr) {
        return code::kInkonsistenterZustand;
    }
    // A missing context becomes null state data. The kinds 'F' and 'L' then refuse the receiver,
    // while the others never look at it.
    return check(util::trim(block->getEmpfaenger(), " \t\r\n"), util::trim(block->getEmpfaengerId(), " \t\r\n"),
                 context == nullptr ? nullptr : context->getLandesDaten());
}

int CheckEmpfaenger::check(const std::string& empfaenger, const std::string& id,
                           const plugin2::iface::ILandesDaten* landesDaten) const
{
    switch (gueltigeEmpfaengerArt_) {
    case 'C':
        return checkFestesKuerzel(empfaenger, id, "CS");
    case 'O':
        return checkFestesKuerzel(empfaenger, id, "OP");
    case 'F':
        if (id != "F") {
            return idFalsch("Als Empfaenger id im NutzdatenHeader ist der Wert 'F' (fuer Finanzamtsnummer) anzugeben");
        }
        if (!isGueltigeBufaNummer(empfaenger, landesDaten)) {
            logStep(4, "Empfaenger im NutzdatenHeader enthaelt ungueltige Bundesfinanzamtnummer");
            return kBufaNummerUngueltig;
        }
        return code::kOk;
    case 'L':
        if (id != "L") {
            return idFalsch(kIdLandeskuerzel);
        }
        if (landesDaten == nullptr || !landesDaten->isGueltigesLandeskuerzel(empfaenger)) {
            logStep(4, "Der Empfaenger im NutzdatenHeader enthaelt ein ungueltiges Landeskuerzel");
            return kLandeskuerzelUngueltig;
        }
        return code::kOk;
    case 'X':
        logStep(1, "Die Pruefung des Elements <Empfaenger> in den Nutzdaten ist deaktiviert");
        return code::kOk;
    default:
        // An unknown kind is a matter of configuration, not of the block, so it is logged and the
        // block passes.
        logStep(3, "Interner Fehler: Unbekannter Empfaengertyp im NutzdatenHeader erwartet");
        return code::kOk;
    }
}

}  // namespace tavo::oxa2
