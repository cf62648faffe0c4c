#pragma once
// The interface a generated rule set implements.

namespace korvelrules_51_0 {

class RuntimeController;
class ValidierungsModus;

class IValidatorIntern {
public:
    virtual ~IValidatorIntern();
    // Once per run, right before pruefeRegeln.
    virtual void init(RuntimeController* controller) = 0;
    // Evaluates the rules the mode's Regelart selects; the controller reports every finding.
    virtual void pruefeRegeln(RuntimeController* controller, const ValidierungsModus* modus) = 0;
};

} // namespace korvelrules_51_0
