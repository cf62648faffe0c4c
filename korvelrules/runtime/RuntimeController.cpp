#include "korvelrules/runtime/RuntimeController.h"

#include "korvelrules/engine/ValidierungsModus.h"

namespace korvelrules_51_0 {

RuntimeController::RuntimeController(IErgebnis* ergebnis, CheckRunState* laufzustand, ValidationLogger* logger,
                                     const ValidierungsModus* modus, IMetaDataValidierung* meta)
    : meta_(meta), ergebnis_(ergebnis), logger_(logger), modus_(modus), laufzustand_(laufzustand),
      bezugszeitpunkt_(modus != nullptr ? modus->bezugszeitpunkt : boost::posix_time::ptime())
{
}

RuntimeController::~RuntimeController() = default;

} // namespace korvelrules_51_0
