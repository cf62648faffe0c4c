/*
 * Checks the key for the return transmission given in a declaration. The element holds either a
 * short producer code or a Base64 public key, and process tells them apart by length alone. A code
 * is tested for its permission through the host's IHersteller, a key is decoded and passed to the
 * host's IKeyChecker. Both host objects come from factories looked up by number and live only for
 * the one check.
 */
#include "comp/tavooxa2/CheckSchluesselRueckuebermittlungE.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "comp/tavooxa2/OXAErklDaten.h"
#include "comp/tavooxa2/ProcessingContext.h"
#include "comp/tavooxa2/ResultCodes.h"
#include "comp/tavooxa2/StepLog.h"
#include "platform/tavoapi/FactoryRegistry.h"
#include "platform/tavoapi/IControlData.h"
#include "platform/tavoapi/IHersteller.h"
#include "platform/tavoapi/IKeyChecker.h"
#include "platform/tavoapi/IUebertragungsdaten.h"
#include "util/Base64.h"
#include "util/LogText.h"
#include "util/TextSearch.h"
#include "util/Utf8.h"

namespace tavo::oxa2 {

namespace {

namespace iface = plugin2::iface;

constexpr int kSchluesselUngueltig = 610001048;
constexpr unsigned int kKeyCheckerFactoryId = 6;
constexpr unsigned int kHerstellerFactoryId = 7;
constexpr int kBerechtigungRueckuebermittlung = 4;
constexpr std::size_t kLaengsterHerstellerCode = 5;

const char* const kKeinGueltigerSchluessel =
    "Das Element <SchluesselRueckuebermittlung> enthaelt keinen gueltigen oeffentlichen Schluessel";

// The host object of a factory id, or null when the host offers none.
template <typename T>
std::unique_ptr<T> erzeuge(unsigned int factoryId, ProcessingContext* context)
{
    // The static_cast checks nothing at run time, so the factory id and T must belong together.
    // The caller owns the created object.
    const iface::FactoryFunc creator = iface::getFactoryFuncById(factoryId);
    if (creator == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<T>(static_cast<T*>(creator(context == nullptr ? nullptr : context->getHostContext())));
}

int ungueltig()
{
    logStep(4, kKeinGueltigerSchluessel);
    return kSchluesselUngueltig;
}

int pruefeHerstellerCode(const std::string& code, iface::IControlData* control, ProcessingContext* context)
{
    auto hersteller = erzeuge<iface::IHersteller>(kHerstellerFactoryId, context);
    // Without this interface the code is refused, whereas a missing key checker lets a key pass
    // with a log entry.
    if (hersteller == nullptr) {
        logStep(2, "Das Interface 'IHersteller' wird vom vorliegenden TAVO-Kern nicht angeboten");
        return ungueltig();
    }
    hersteller->setHerstellerId(code);
    if (!hersteller->hasBerechtigung(kBerechtigungRueckuebermittlung)) {
        return ungueltig();
    }
    // The same object is then set to the producer id of the transfer data, so both the code in the
    // element and the sender need the permission. Missing transfer data is tested as an empty id.
    const iface::IUebertragungsdaten* daten = control == nullptr ? nullptr : control->getUebertragungsdaten();
    hersteller->setHerstellerId(daten == nullptr ? std::string() : daten->getHerstellerId());
    return hersteller->hasBerechtigung(kBerechtigungRueckuebermittlung) ? code::kOk : ungueltig();
}

int pruefeOeffentlichenSchluessel(const std::string& schluessel, ProcessingContext* context)
{
    auto checker = erzeuge<iface::IKeyChecker>(kKeyCheckerFactoryId, context);
    if (checker == nullptr) {
        logStep(3, "Das Element <SchluesselRueckuebermittlung> kann mit der vorliegenden Version des TAVO-Kerns "
                   "nicht geprueft werden");
        return code::kOk;
    }
    std::string bytes;
    // A decoding failure gets its own log text with the reason, whose control characters are
    // escaped before they reach the log.
    try {
        bytes = util::decodeBase64(schluessel);
    } catch (const std::exception& e) {
        logStep(4, "Die Daten im Element <SchluesselRueckuebermittlung> liegen nicht in einer gueltigen "
                   "Base64-Kodierung vor: " +
                       util::escapeControlChars(e.what()));
        return kSchluesselUngueltig;
    }
    const int ergebnis = checker->checkKey(bytes);
    if (ergebnis == code::kOk) {
        return code::kOk;
    }
    logStep(4, kKeinGueltigerSchluessel);
    // A checker answering a code that counts as success elsewhere would let
    // the invalid key pass the pipeline.
    return isResultOk(ergebnis) ? kSchluesselUngueltig : ergebnis;
}

}  // namespace

CheckSchluesselRueckuebermittlungE::CheckSchluesselRueckuebermittlungE() = default;
CheckSchluesselRueckuebermittlungE::~CheckSchluesselRueckuebermittlungE() = default;

int CheckSchluesselRueckuebermittlungE::process(iface::IControlData* control, OXAErklDaten* r,
                                                ProcessingContext* context, iface::IResultCollector*)
{
    if (r == nullptr) {
        return code::kInkonsistenterZustand;
    }
    // With this value the key element is not looked at, so even a malformed key passes.
    if (r->getBescheid() == "2") {
        return code::kOk;
    }
    // Trimming comes before the length test, otherwise surrounding blanks could turn a code into a
    // supposed key. An absent key is accepted.
    const std::string schluessel = util::trim(r->getSchluesselRueckuebermittlung(), " \t\r\n");
    if (schluessel.empty()) {
        return code::kOk;
    }
    // Counts characters, not bytes: up to five are taken as a producer code, six or more as a key.
    if (util::utf8Length(schluessel) <= kLaengsterHerstellerCode) {
        return pruefeHerstellerCode(schluessel, control, context);
    }
    return pruefeOeffentlichenSchluessel(schluessel, context);
}

}  // namespace tavo::oxa2
