#include "korvelrules/runtime/MainValidatorController.h"

#include "korvelrules/engine/ValidationLogger.h"

namespace korvelrules_51_0 {

MainValidatorController::MainValidatorController(IErgebnis* ergebnis, CheckRunState* laufzustand,
                                                 ValidationLogger* logger, const ValidierungsModus* modus,
                                                 IMetaDataValidierung* meta, CheckCommand* command)
    : RuntimeController(ergebnis, laufzustand, logger, modus, meta), command_(command)
{
}

MainValidatorController::~MainValidatorController() = default;

void MainValidatorController::regelNichtAusgewertet(const std::string& text)
{
    if (getLogger() != nullptr) {
        getLogger()->regelNichtAusgewertet(regelPfad_, text);
    }
}

void MainValidatorController::setAktuelleRegel(const std::string& regelPfad, const int& regelTyp, int regelFlag)
{
    regelPfad_ = regelPfad;
    regelTyp_ = regelTyp;
    regelFlag_ = regelFlag;
}

} // namespace korvelrules_51_0
