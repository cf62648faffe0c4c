/*
 * Decides whether the release-date rules apply to the current processing call. setKontext stores
 * the call's objects as plain pointers, and isErfuellt reads the control data from there, so the
 * context must be set anew before the objects of an earlier call are gone. When the caller asks to
 * skip the rules, the manufacturer id of the transmission data is compared as a number with a
 * masked built-in list.
 */
#include "comp/tavooxa2/OxaApplikationsbedingung.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/tavoapi/IControlData.h"
#include "platform/tavoapi/IUebertragungsdaten.h"
#include "util/LogText.h"
#include "util/Logging.h"
#include "util/TextRewrite.h"

namespace tavo::oxa2 {

namespace {

// Manufacturer ids whose calls may switch the release-date rules off, masked.
const char* const kFreigegebeneHersteller[] = {"6BF327AE50", "6BF327AC55"};

void log(int level, const std::string& text)
{
    if (plugin2::iface::IHostLogger* logger = util::getLogger()) {
        logger->log(level, text);
    }
}

// As the standard text-to-int conversion reads a number; false when it reads none.
bool parseInt(const std::string& text, int& value)
{
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    // Where long is wider than int, a number can pass strtol without ERANGE and still not fit,
    // hence the explicit limits. "12ab" gives 12; an empty text leaves end at the start and gives
    // false with value untouched.
    if (end == text.c_str() || errno == ERANGE || number < INT_MIN || number > INT_MAX) {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

}  // namespace

OxaApplikationsbedingung::OxaApplikationsbedingung() = default;
OxaApplikationsbedingung::~OxaApplikationsbedingung() = default;

void OxaApplikationsbedingung::setKontext(plugin2::iface::IControlData* control, OXADaten* block,
                                          ProcessingContext* context, OxaErgebnisAdapter* ergebnis)
{
    control_ = control;
    block_ = block;
    context_ = context;
    ergebnis_ = ergebnis;
}

CheckFreigabedatumPruefen::CheckFreigabedatumPruefen() = default;
CheckFreigabedatumPruefen::~CheckFreigabedatumPruefen() = default;

bool CheckFreigabedatumPruefen::isErfuellt(korvelrules_51_0::IDaten*, const korvelrules_51_0::IIdentifier*,
                                           std::set<const korvelrules_51_0::IIdentifier*>&,
                                           const std::set<const korvelrules_51_0::IIdentifier*>&,
                                           korvelrules_51_0::ILogger*)
{
    // The flag exists only in the extended interface. The cast also gives null for null control
    // data, so without a context the rules stay on.
    const auto* control2 = dynamic_cast<const plugin2::iface::IControlData2*>(getControlData());
    if (control2 == nullptr) {
        log(2, "Das Bearbeitungsflag \"TAVO_VALIDIERE_OHNE_FREIGABEDATUM\" wird vom TAVO-Kern nicht unterstuetzt");
        return true;
    }
    if (!control2->isValidiereOhneFreigabedatum()) {
        return true;
    }
    // Data reported as absent and a null pointer are treated alike: both let the flag take effect
    // without a manufacturer check.
    const plugin2::iface::IUebertragungsdaten* uebertragung =
        control2->hasUebertragungsdaten() ? control2->getUebertragungsdaten() : nullptr;
    if (uebertragung == nullptr || isHerstellerFreigegeben(uebertragung->getHerstellerId())) {
        log(2, "Pruefungen zum Freigabedatum werden deaktiviert");
        return false;
    }
    log(3, "Pruefungen zum Freigabedatum werden nicht deaktiviert");
    return true;
}

bool isHerstellerFreigegeben(const std::string& herstellerId)
{
    int nummer = 0;
    if (!parseInt(herstellerId, nummer)) {
        log(4, "Die Hersteller-ID " + util::escapeControlChars(herstellerId) + " ist nicht numerisch");
        return false;
    }
    for (const char* masked : kFreigegebeneHersteller) {
        int freigegeben = 0;
        // Comparing numbers instead of texts makes leading zeros and blanks irrelevant. An entry
        // that yields no number is skipped and matches nothing.
        if (parseInt(util::unmaskText(masked), freigegeben) && freigegeben == nummer) {
            return true;
        }
    }
    return false;
}

}  // namespace tavo::oxa2
