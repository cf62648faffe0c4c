/*
 * Checks one data block against a form's rules and turns the outcome into a single result code.
 * Each run builds its options, logger and finding adapter as locals, walks the block for empty
 * contexts if asked to, and then lets the rule engine check the block with the registered
 * conditions. Findings of both passes reach the caller's collector, and their counts decide the
 * code. The conditions outlive a run, but their context is set before the engine starts and
 * cleared afterwards, so one object must not serve two runs at the same time.
 */
#include "comp/tavooxa2/OxaValidator.h"

#include <locale>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "comp/tavooxa2/DefdatenSteuernummerImpl.h"
#include "comp/tavooxa2/FeldPfadTabelle.h"
#include "comp/tavooxa2/HostSettingsZugriff.h"
#include "comp/tavooxa2/MetaZugriff.h"
#include "comp/tavooxa2/OXADaten.h"
#include "comp/tavooxa2/OxaErgebnisAdapter.h"
#include "comp/tavooxa2/OxaLoggerAdapter.h"
#include "comp/tavooxa2/ProcessingContext.h"
#include "comp/tavooxa2/ResultCodes.h"
#include "korvelrules/engine/ValidierungsModus.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "platform/tavoapi/IControlData.h"
#include "platform/tavoapi/IResultCollector.h"
#include "util/LogText.h"
#include "util/Logging.h"
#include "util/Number.h"
#include "util/TextRewrite.h"

namespace tavo::oxa2 {

namespace mr = korvelrules_51_0;

namespace {

void log(int level, const std::string& text)
{
    if (plugin2::iface::IHostLogger* logger = util::getLogger()) {
        logger->log(level, text);
    }
}

bool isContainerName(const mr::IMetaDatenartVZApp& meta, const std::string& name)
{
    return findMetaContainer(meta, name) != nullptr;
}

// Without a control object or without chosen hint rules, the error rules run. With hint rules
// chosen, a plausibility run takes all rules and any other run the hint rules alone.
int regelart(const plugin2::iface::IControlData* control)
{
    if (control == nullptr || !control->isHinweisregelnGewaehlt()) {
        return mr::ValidierungsModus::kFehlerregeln;
    }
    return control->isPlausibilisierung() ? mr::ValidierungsModus::kAlleRegeln : mr::ValidierungsModus::kHinweisregeln;
}

// Reads the test date into the run options; 0 or the code that stops the step.
int applyTestDatum(plugin2::iface::IHostContext* hostContext, const plugin2::iface::IControlData* control,
                   mr::ValidierungsModus& modus)
{
    plugin2::iface::ISettings* settings = getHostSettings(hostContext);
    if (settings == nullptr) {
        return code::kOk;
    }
    std::string text;
    // An unknown setting is no reason to stop: the run goes on without a test date, just as with
    // an empty one.
    if (settings->getEinstellungText(kEinstellungTestDatum, text) != 0) {
        log(2, "Die Einstellung 'test.datum' ist unbekannt.");
        return code::kOk;
    }
    if (text.empty()) {
        return code::kOk;
    }
    // A missing control object counts as a real case, so a set test date stops the run here too.
    if (control == nullptr || !control->isTestfall()) {
        log(4, "Wenn in den Einstellungen ein Test-Datum gesetzt ist, darf kein Echtfall übergeben werden.");
        return code::kTestdatumImEchtfall;
    }
    try {
        if (text.size() < 8) {
            throw std::invalid_argument("Das Test-Datum ist kuerzer als 8 Zeichen");
        }
        // The parser wants a "T" between date and time, which the setting lacks: "20240115123000"
        // becomes "20240115T123000". The length check above keeps substr(8) within the text, and
        // its exception ends in the same handler as one from the parser.
        modus.bezugszeitpunkt = boost::posix_time::from_iso_string(text.substr(0, 8) + "T" + text.substr(8));
    } catch (const std::exception& e) {
        log(4, "Fehler beim Auswerten des Test-Datums '" + util::escapeControlChars(text) +
                   "': " + util::escapeControlChars(e.what()));
        return code::kTestdatumUngueltig;
    }
    return code::kOk;
}

void logEinstellung(bool leereKontextePruefen)
{
    util::logLazily(1, [leereKontextePruefen] {
        return std::string("Pruefung auf leere Kontexte explizit ") +
               (leereKontextePruefen ? "aktiviert" : "deaktiviert");
    });
}

std::string message(const char* before, int count, const char* after)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << before << count << after;
    return text.str();
}

}  // namespace

// A null validator is accepted here and gives null metadata, which leaves the check inactive; the
// run itself then refuses to start.
OxaValidator::OxaValidator(const mr::IQYValidator* validator, const FeldPfadTabelle* pfade)
    : OxaValidator(validator, isLeereKontextePruefungAktiv(validator == nullptr ? nullptr : validator->getMeta()),
                   pfade)
{
    // Lets meldeAufbau repeat the lines about the schema version, which the other constructor does
    // not log.
    ausSchemaversion_ = true;
}

// The path table is kept only if it belongs to the very metadata object of the validator, compared
// by address. Otherwise it is dropped and each container question goes to the metadata, since a
// table of another form could answer wrongly.
OxaValidator::OxaValidator(const mr::IQYValidator* validator, bool leereKontextePruefen,
                           const FeldPfadTabelle* pfade)
    : validator_(validator),
      leereKontextePruefen_(leereKontextePruefen),
      pfade_(pfade != nullptr && validator != nullptr && pfade->getMeta() == validator->getMeta() ? pfade : nullptr)
{
    logEinstellung(leereKontextePruefen);
    addApplikationsbedingung("TAVO_DV_Freigabedatum_pruefen", std::make_unique<CheckFreigabedatumPruefen>());
}

void OxaValidator::meldeAufbau() const
{
    if (ausSchemaversion_) {
        // Logs as in the constructor; the metadata, hence the answer, are the same.
        isLeereKontextePruefungAktiv(validator_ == nullptr ? nullptr : validator_->getMeta());
    }
    logEinstellung(leereKontextePruefen_);
}

OxaValidator::~OxaValidator() = default;

void OxaValidator::addApplikationsbedingung(const std::string& name, std::unique_ptr<OxaApplikationsbedingung> bedingung)
{
    // The map holds a plain pointer for the engine, the vector owns the object. The pointer has to
    // be taken first, because the move below empties the argument.
    bedingungen_[name] = bedingung.get();
    bedingungObjekte_.push_back(std::move(bedingung));
}

void OxaValidator::setKontextAllerBedingungen(plugin2::iface::IControlData* control, OXADaten* block,
                                              ProcessingContext* context, OxaErgebnisAdapter* ergebnis)
{
    // Goes through the owning vector, not the map, so a condition whose name was overwritten gets
    // its context set and cleared as well.
    for (const auto& bedingung : bedingungObjekte_) {
        bedingung->setKontext(control, block, context, ergebnis);
    }
}

int OxaValidator::process(plugin2::iface::IControlData* control, OXADaten* block, ProcessingContext* context,
                          plugin2::iface::IResultCollector* results)
{
    // The run is a method of its own so that each of its early returns still passes through the
    // clearing below.
    const int result = runValidation(control, block, context, results);
    // The conditions must not keep pointers to objects of this call.
    setKontextAllerBedingungen(nullptr, nullptr, nullptr, nullptr);
    return result;
}

int OxaValidator::runValidation(plugin2::iface::IControlData* control, OXADaten* block, ProcessingContext* context,
                                plugin2::iface::IResultCollector* results)
{
    if (block == nullptr || results == nullptr || validator_ == nullptr) {
        log(4, "Inkonsistenter Zustand: Es liegen keine Erklaerungssteuerdaten zur Validierung vor");
        return code::kInkonsistenterZustand;
    }
    plugin2::iface::IHostContext* hostContext = context == nullptr ? nullptr : context->getHostContext();
    plugin2::iface::ILandesDaten* landesDaten = context == nullptr ? nullptr : context->getLandesDaten();
    OxaLoggerAdapter logger(hostContext);
    mr::ValidierungsModus modus;
    // Without state data the engine skips the state-dependent checks.
    std::unique_ptr<DefdatenSteuernummerImpl> defdaten;
    // modus receives just the raw pointer, so defdaten is declared outside this block to live
    // until checkAll has returned.
    if (landesDaten != nullptr) {
        defdaten = std::make_unique<DefdatenSteuernummerImpl>(landesDaten);
        modus.defdatenSteuernummer = defdaten.get();
    }
    modus.regelart = regelart(control);
    // Comes before any finding is written: a bad test date ends the run with an untouched
    // collector.
    if (const int code = applyTestDatum(hostContext, control, modus); code != code::kOk) {
        return code;
    }

    const mr::IMetaDatenartVZApp* meta = validator_->getMeta();
    // Without metadata a container cannot be told from a field, so the check stays off even when
    // it was requested.
    const bool leereKontexte = leereKontextePruefen_ && meta != nullptr;
    int anzahlLeer = 0;
    if (leereKontexte) {
        std::unique_ptr<mr::IDatenIterator> it(block->createIterator());
        for (; it->isValid(); it->next()) {
            const mr::IIdentifier* id = it->getIdentifier();
            if (id == nullptr) {
                log(4, "Daten-Iterator liefert einen ungueltigen Identifier");
                return code::kValidatorFehler;
            }
            try {
                const FeldPfadTabelle::Eintrag* bekannt = pfade_ != nullptr ? pfade_->suche(id->getName()) : nullptr;
                // A table entry decides by its group flag; a name without an entry is looked up in
                // the metadata. Fields are skipped. What remains is a container that the block
                // lists as an entry of its own, which is reported as an empty context.
                if (bekannt != nullptr ? !bekannt->gruppe : !isContainerName(*meta, id->getName())) {
                    continue;
                }
            } catch (const std::runtime_error& e) {
                log(4, "Unerwarteter Fehler beim Zugriff auf die Meta-Informationen zu \"" +
                           util::escapeControlChars(id->getName()) + "\" : " + util::escapeControlChars(e.what()));
                return code::kValidatorFehler;
            }
            const std::string pfad = block->getPfad(id);
            const std::string text = util::replaceAll("Der Kontext '%s' ist leer.", "%s", pfad);
            const auto& indices = id->getIndices();
            // Only the first index goes into the finding: indices 3 and 1 give "3", none give an
            // empty text.
            results->addFormaleMeldung(block->getNutzdatenTicket(), pfad, "",
                                       indices.empty() ? std::string() : util::toString(indices.front()), "", {}, "",
                                       "", "formalePruefung", "kontextLeer", text);
            log(2, util::escapeControlChars(text));
            // Counted by hand, because these findings go straight to the collector and bypass the
            // adapter's counters.
            ++anzahlLeer;
        }
    }

    // While the empty-context check is on, the result adapter reads a present container as the value "x".
    OxaErgebnisAdapter ergebnis(control, block, meta, results, leereKontexte);
    // The conditions receive the address of the local adapter, so this has to follow its
    // construction; process clears the pointer once this method has returned.
    setKontextAllerBedingungen(control, block, context, &ergebnis);
    try {
        // Whatever is thrown here becomes a result code; findings delivered before the exception
        // are not withdrawn.
        validator_->checkAll(block, bedingungen_, &ergebnis, &modus, &logger);
    } catch (const std::exception& e) {
        // The engine's ValidatorException, and whatever else a rule run lets through.
        log(4, std::string("Aufruf des Validators scheiterte: ") + util::escapeControlChars(e.what()));
        return code::kValidatorFehler;
    } catch (...) {
        log(4, "Aufruf des Validators scheiterte: unbekannte Ausnahme");
        return code::kValidatorFehler;
    }

    // Two rule errors and one empty context make 3. Errors take precedence: hints decide the code
    // only if this sum is 0.
    const int fehler = ergebnis.getAnzahlFehler() + anzahlLeer;
    if (fehler > 0) {
        log(2, message("Es wurden ", fehler, " Plausibilisierungsfehler gefunden"));
        return code::kPlausibilisierungsfehler;
    }
    if (ergebnis.getAnzahlHinweise() > 0) {
        log(2, message("Es wurden ", ergebnis.getAnzahlHinweise(), " Hinweise gefunden"));
        return code::kNurHinweise;
    }
    util::logLazily(1, [] { return std::string("Beende Validierung: Keine Fehler gefunden"); });
    return code::kOk;
}

bool isLeereKontextePruefungAktiv(const mr::IMetaDatenartVZApp* meta)
{
    const boost::any* wert = meta == nullptr ? nullptr : &meta->getWert("kXMLSchemaSpecificationVersion");
    // The pointer form of any_cast returns null for a value of another type instead of throwing,
    // so a missing text and a wrong type end in the same branch.
    const auto* text = wert == nullptr ? nullptr : boost::any_cast<std::string>(wert);
    if (text == nullptr) {
        log(1, "Keine K-XML Schemaversion angegeben, Pruefung auf leere Kontexte inaktiv");
        return false;
    }
    // "1.1" turns the check off. "2.0" turns it on, and so does "10.0", whose second character is
    // not a dot.
    const bool aktiv = !(text->size() >= 2 && text->compare(0, 2, "1.") == 0);
    util::logLazily(1, [text, aktiv] {
        return "K-XML Schemaversion " + util::escapeControlChars(*text) + ", Pruefung auf leere Kontexte " +
               (aktiv ? "aktiv" : "inaktiv");
    });
    return aktiv;
}

}  // namespace tavo::oxa2
