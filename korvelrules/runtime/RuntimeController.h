#pragma once
// The rule context that every generated rule receives.

#include <boost/date_time/posix_time/ptime.hpp>

#include <string>

namespace korvelrules_51_0 {

class CheckRunState;
class IErgebnis;
class IMetaDataValidierung;
class ValidationLogger;
class ValidierungsModus;

class RuntimeController {
public:
    // Nothing is owned; the reference date-time is copied out of the run options.
    RuntimeController(IErgebnis* ergebnis, CheckRunState* laufzustand, ValidationLogger* logger,
                      const ValidierungsModus* modus, IMetaDataValidierung* meta);
    RuntimeController(const RuntimeController&) = delete;
    RuntimeController& operator=(const RuntimeController&) = delete;
    virtual ~RuntimeController();

    virtual void regelNichtAusgewertet(const std::string& text) = 0;

    IMetaDataValidierung* getMeta() const { return meta_; }
    IErgebnis* getErgebnis() const { return ergebnis_; }
    ValidationLogger* getLogger() const { return logger_; }
    const ValidierungsModus* getModus() const { return modus_; }
    CheckRunState* getLaufzustand() const { return laufzustand_; }
    const boost::posix_time::ptime& getBezugszeitpunkt() const { return bezugszeitpunkt_; }

private:
    IMetaDataValidierung* meta_;
    IErgebnis* ergebnis_;
    ValidationLogger* logger_;
    const ValidierungsModus* modus_;
    CheckRunState* laufzustand_;
    boost::posix_time::ptime bezugszeitpunkt_;
};

} // namespace korvelrules_51_0
