/*
 * Runs the formal check first and then, if the run mode and the error count permit, the rule set.
 * execute puts the data and application conditions into the shared state before run, and the
 * controller hands that state on to the rules.
 */
#include "korvelrules/runtime/ValidationCommand.h"

#include "korvelrules/engine/IErgebnis.h"
#include "korvelrules/runtime/IValidatorIntern.h"
#include "korvelrules/runtime/MainValidatorController.h"

namespace korvelrules_51_0 {

ValidationCommand::ValidationCommand(IValidatorIntern* regeln, const ValidierungsModus* modus,
                                     IMetaDataValidierung* metaDaten, ILogger* logger)
    : CheckCommand(regeln, modus, metaDaten, logger)
{
}

ValidationCommand::~ValidationCommand() = default;

void ValidationCommand::execute(IDaten* daten, const std::map<std::string, IApplikationsBed*>& applikationsBedingungen,
                                IErgebnis* ergebnis)
{
    const ValidationLogger::Zeitpunkt start = logger_.getStartzeit();
    state_.setApplikationsBedingungen(applikationsBedingungen);
    state_.setDaten(daten);
    run(ergebnis);
    if (logger_.isTraceEnabled()) {
        // Reached only when run returns normally; an exception skips the duration message.
        logger_.logDauer("Die Validierung der neuen Schnittstelle benoetigt ", start);
    }
}

void ValidationCommand::run(IErgebnis* ergebnis)
{
    pruefeFormal(ergebnis);
    if (!isWeiterMitRegeln(ergebnis)) {
        return;
    }
    // The controller lives on this stack frame, so the rule set must not keep the pointer after
    // run returns.
    MainValidatorController controller(ergebnis, &state_, &logger_, &modus_, metaDaten_, this);
    logger_.info("Starte alleRegeln");
    // Without a rule set the run ends after the formal check.
    if (regeln_ != nullptr) {
        regeln_->init(&controller);
        regeln_->pruefeRegeln(&controller, &modus_);
    }
}

bool ValidationCommand::isWeiterMitRegeln(IErgebnis* ergebnis)
{
    if (modus_.formalePruefungModus == ValidierungsModus::kNurFormalePruefung) {
        if (logger_.isInfoEnabled()) {
            logger_.info("Ende der Plausibilitaetspruefung, da nur formale Pruefung.");
        }
        return false;
    }
    if (modus_.formalePruefungModus == ValidierungsModus::kRegelnOhneFormaleFehler) {
        const int fehler = ergebnis != nullptr ? ergebnis->getAnzahlFehler() : 0;
        // As many errors as warnungen_ are tolerated: with warnungen_ at 2, a count of 2 continues
        // and 3 stops. A null result counts as 0 errors.
        if (fehler <= warnungen_) {
            return true;
        }
        if (logger_.isInfoEnabled()) {
            logger_.info("Ende der Plausibilitaetspruefung, da Fehlern in der formalen Pruefung");
        }
        return false;
    }
    // In the remaining modes the rules run whatever the formal check found.
    return true;
}

} // namespace korvelrules_51_0
