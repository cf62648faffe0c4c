#pragma once
// The validator of one form, as its callers start a check.

#include <map>
#include <string>

#include <boost/any.hpp>

namespace korvelrules_51_0 {

class IApplikationsBed;
class IDaten;
class IErgebnis;
class ILogger;
class IMetaDatenartVZApp;
class ValidierungsModus;

// Application conditions by name; the caller owns the conditions.
using ApplikationsBedingungen = std::map<std::string, IApplikationsBed*>;

class IQYValidator {
public:
    virtual ~IQYValidator();
    // Runs the formal check and the rules on the data; every finding goes to ergebnis.
    // Const: callers of the validator export hold a const validator and must be able
    // to run a check; each run keeps its state in its own command object.
    virtual void checkAll(IDaten* daten, const ApplikationsBedingungen& bedingungen, IErgebnis* ergebnis,
                          const ValidierungsModus* modus, ILogger* logger) const = 0;
    // The form's metadata, owned by the validator.
    virtual const IMetaDatenartVZApp* getMeta() const = 0;
    virtual boost::any getProperty(const std::string& key) const = 0;
};

} // namespace korvelrules_51_0
