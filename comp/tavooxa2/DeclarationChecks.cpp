/*
 * Tests one data block or tax return per call and answers a result code: the authentication field,
 * the receiver, the kind of notice retrieval and fields that the plug-in fills itself. The first
 * three pass a catalogue number with the block's ticket to the result collector, while the
 * inserted-marker check logs its findings and answers a code of its own. A null block ends each
 * step with the inconsistent-state code. Null control data counts as missing transmission data and
 * is no error in itself.
 */
#include "comp/tavooxa2/DeclarationChecks.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>
#include <utility>

#include <boost/any.hpp>

#include "comp/tavooxa2/MetaZugriff.h"
#include "comp/tavooxa2/OXAErklDaten.h"
#include "comp/tavooxa2/ResultCodes.h"
#include "comp/tavooxa2/StepLog.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "korvelrules/runtime/IMetaFeld.h"
#include "platform/tavoapi/IControlData.h"
#include "platform/tavoapi/IResultCollector.h"
#include "platform/tavoapi/IUebertragungsdaten.h"
#include "util/LogText.h"
#include "util/Number.h"
#include "util/TextSearch.h"

namespace tavo::oxa2 {

namespace {

namespace iface = plugin2::iface;
namespace mr = korvelrules_51_0;

constexpr int kAuthentifiziertOhneFeld = 10442;
constexpr int kFeldOhneAuthentifizierung = 10441;
constexpr int kEmpfaengerPasstNichtZurStNr = 10010;
constexpr int kEmpfaengerIdFalsch = 10422;
constexpr int kArtRueckuebermittlungFalsch = 10150;
constexpr int kEingefuegtesFeld = 610301106;
constexpr int kPortalHersteller = 200;

// Made once: the trims take the set as a std::string.
const std::string kTrimmen = " \t\r\n";

const iface::IUebertragungsdaten* uebertragungsdaten(iface::IControlData* control)
{
    return control == nullptr ? nullptr : control->getUebertragungsdaten();
}

int meldeFehlerNummer(iface::IResultCollector* results, const std::string& ticket, int nummer)
{
    // Without a collector the number is lost but the failure is not: the caller gets the same code
    // either way.
    if (results != nullptr) {
        results->addFehlerNummer(ticket, nummer);
    }
    return code::kPlausibilisierungsfehler;
}

}  // namespace

// A sign or an inner blank makes the id no number: " 200 " gives 200, while "+200" and "2 00" give
// -1.
int herstellerNummer(const std::string& herstellerId)
{
    const std::string text = util::trim(herstellerId, kTrimmen);
    const bool ziffern = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        // The cast is needed because isdigit is undefined for negative values, which a non-ASCII
        // byte is where char is signed.
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
    return ziffern ? util::toInt(text, -1) : -1;
}

CheckAuthentification::CheckAuthentification(OXAIdentifier feld) : feld_(std::move(feld)) {}
CheckAuthentification::~CheckAuthentification() = default;

int CheckAuthentification::process(iface::IControlData* control, OXADaten* block, ProcessingContext*,
                                   iface::IResultCollector* results)
{
    if (block == nullptr) {
        return code::kInkonsistenterZustand;
    }
    const iface::IUebertragungsdaten* daten = uebertragungsdaten(control);
    // Missing transmission data counts as not authenticated, so a filled field is then reported.
    const bool authentifiziert = daten != nullptr && daten->isAuthentifiziert();
    // Blanks alone count as empty, so a field of spaces cannot stand for an authentication.
    const bool leer = util::trim(block->getWert(&feld_), kTrimmen).empty();
    if (authentifiziert && leer) {
        return meldeFehlerNummer(results, block->getNutzdatenTicket(), kAuthentifiziertOhneFeld);
    }
    if (!authentifiziert && !leer) {
        return meldeFehlerNummer(results, block->getNutzdatenTicket(), kFeldOhneAuthentifizierung);
    }
    return code::kOk;
}

CheckErklEmpfaenger::CheckErklEmpfaenger(const DataProcessingInfo& info) : empfaenger_(info) {}
CheckErklEmpfaenger::CheckErklEmpfaenger(char gueltigeEmpfaengerArt) : empfaenger_(gueltigeEmpfaengerArt) {}
CheckErklEmpfaenger::~CheckErklEmpfaenger() = default;

int CheckErklEmpfaenger::process(iface::IControlData* control, OXAErklDaten* r, ProcessingContext* context,
                                 iface::IResultCollector* results)
{
    if (r == nullptr) {
        return code::kInkonsistenterZustand;
    }
    const std::string empfaenger = util::trim(r->getEmpfaenger(), kTrimmen);
    const std::string id = util::trim(r->getEmpfaengerId(), kTrimmen);
    int ergebnis = code::kOk;
    // An id that is empty or "L" cannot be "F", so after this error the tax number test below is
    // skipped and one number at most is reported here. The kept result then ends the step before
    // the receiver kind is checked.
    if (id.empty() || id == "L") {
        ergebnis = meldeFehlerNummer(results, r->getNutzdatenTicket(), kEmpfaengerIdFalsch);
    }
    if (r->getOrdNrArt() == "S" && id == "F") {
        const std::string stNr = util::trim(r->getStNr(), kTrimmen);
        // The first four characters of the tax number must equal the whole trimmed receiver:
        // "2893081508152" fits "2893" but not "2866", and a receiver of another length never fits.
        // The size test stops a short number such as "289" from matching an equally short
        // receiver.
        if (stNr.size() < 4 || stNr.compare(0, 4, empfaenger) != 0) {
            return meldeFehlerNummer(results, r->getNutzdatenTicket(), kEmpfaengerPasstNichtZurStNr);
        }
    }
    if (ergebnis != code::kOk) {
        return ergebnis;
    }
    return empfaenger_.process(control, r, context, results);
}

CheckRueckuebermittlungE::CheckRueckuebermittlungE() = default;
CheckRueckuebermittlungE::~CheckRueckuebermittlungE() = default;

int CheckRueckuebermittlungE::process(iface::IControlData* control, OXAErklDaten* r, ProcessingContext*,
                                      iface::IResultCollector* results)
{
    if (r == nullptr) {
        return code::kInkonsistenterZustand;
    }
    const std::string& art = r->getArtRueckuebermittlung();
    // Both texts are compared untrimmed: with "1" the kind must be exactly "INTERNET", otherwise
    // even a single blank is a violation.
    const bool verstoss = r->getBescheid() == "1" ? art != "INTERNET" : !art.empty();
    if (!verstoss) {
        return code::kOk;
    }
    const iface::IUebertragungsdaten* daten = uebertragungsdaten(control);
    // Manufacturer 200 may send "PK" whether a notice is wanted or not; other wrong kinds are
    // reported for it too.
    if (daten != nullptr && herstellerNummer(daten->getHerstellerId()) == kPortalHersteller && art == "PK") {
        return code::kOk;
    }
    logStep(4, "Falls eine Bescheidabholung gewünscht ist, darf das Element <ArtRueckuebermittlung> nur den Wert "
               "\"INTERNET\" enthalten, andernfalls darf es nicht angegeben werden");
    return meldeFehlerNummer(results, r->getNutzdatenTicket(), kArtRueckuebermittlungFalsch);
}

CheckEingefuegtKennzeichen::CheckEingefuegtKennzeichen(const mr::IMetaDatenartVZApp* meta,
                                                       const FeldPfadTabelle* pfade)
    : meta_(meta), pfade_(pfade != nullptr && pfade->getMeta() == meta ? pfade : nullptr)
{
}

CheckEingefuegtKennzeichen::~CheckEingefuegtKennzeichen() = default;

// Walks through all fields instead of stopping at the first hit, so that one run logs every
// offending field; the code is answered once at the end. An invalid identifier or a failing
// metadata access ends the walk at once, even if hits were already found.
int CheckEingefuegtKennzeichen::process(iface::IControlData*, OXADaten* block, ProcessingContext*,
                                        iface::IResultCollector*)
{
    if (block == nullptr || meta_ == nullptr) {
        return code::kInkonsistenterZustand;
    }
    bool gefunden = false;
    std::unique_ptr<mr::IDatenIterator> it(block->createIterator());
    for (; it->isValid(); it->next()) {
        const mr::IIdentifier* id = it->getIdentifier();
        if (id == nullptr) {
            logStep(4, "Daten-Iterator liefert einen ungueltigen Identifier");
            return code::kValidatorFehler;
        }
        const std::string& name = id->getName();
        bool eingefuegt = false;
        // A path in the table is answered without touching the metadata; only unknown paths take
        // the slower way, which can throw.
        if (const FeldPfadTabelle::Eintrag* bekannt = pfade_ != nullptr ? pfade_->suche(name) : nullptr) {
            eingefuegt = bekannt->eingefuegt;
        } else {
            try {
                const mr::IMetaFeld* feld = findMetaFeld(*meta_, name);
                if (feld == nullptr) {
                    logStep(3, "Unbekanntes Feld " + quoted(name) +
                                   " - Meta-Informationen nicht gefunden, evtl. ist der XML-Datensatz nicht korrekt");
                    // A field without metadata has no marker to test, so it is logged and skipped
                    // and does not fail the block here.
                    continue;
                }
                eingefuegt = hatEingefuegtKennzeichen(*feld);
            } catch (const std::runtime_error& e) {
                logStep(4, "Unerwarteter Fehler beim Zugriff auf die Meta-Informationen zu " + quoted(name) + " : " +
                               util::escapeControlChars(e.what()));
                return code::kValidatorFehler;
            }
        }
        if (eingefuegt) {
            logStep(4, "Nutzdaten enthalten das Feld " + quoted(name) +
                           " mit dem Eingefuegt-Kennzeichen \"J\" oder \"P\"");
            gefunden = true;
        }
    }
    return gefunden ? kEingefuegtesFeld : code::kOk;
}

}  // namespace tavo::oxa2
