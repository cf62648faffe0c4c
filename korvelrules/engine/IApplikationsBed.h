#pragma once
// A named application condition of rules, supplied by the caller of a validation.

#include <set>

namespace korvelrules_51_0 {

class IDaten;
class IIdentifier;
class ILogger;

class IApplikationsBed {
public:
    // True when the condition is fulfilled for this occurrence. erzeugt starts empty and
    // is discarded by the caller; formalFehler holds the occurrences with formal errors
    // of this run.
    virtual bool isErfuellt(IDaten* daten, const IIdentifier* feld, std::set<const IIdentifier*>& erzeugt,
                            const std::set<const IIdentifier*>& formalFehler, ILogger* logger) = 0;
    // Comes second in the virtual table, after isErfuellt.
    virtual ~IApplikationsBed();
};

} // namespace korvelrules_51_0
