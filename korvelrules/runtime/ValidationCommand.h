#pragma once
// One validation of a declaration: the formal check of every value, then the rules of
// the generated rule set on a rule context, unless the run options stop after the
// formal check. A command serves exactly one execute.

#include <map>
#include <string>

#include "korvelrules/runtime/CheckCommand.h"

namespace korvelrules_51_0 {

class IApplikationsBed;
class IDaten;

class ValidationCommand : public CheckCommand {
public:
    ValidationCommand(IValidatorIntern* regeln, const ValidierungsModus* modus, IMetaDataValidierung* metaDaten,
                      ILogger* logger);
    ~ValidationCommand() override;

    // Exceptions of the metadata, formats and rule set pass through.
    void execute(IDaten* daten, const std::map<std::string, IApplikationsBed*>& applikationsBedingungen,
                 IErgebnis* ergebnis);
    void run(IErgebnis* ergebnis);
    bool isWeiterMitRegeln(IErgebnis* ergebnis);
};

} // namespace korvelrules_51_0
