#pragma once
// The caller's logger as a validation run sees it: the six levels pass through, and the
// rule trace and rule timings are added. Trace and timings cost one isTraceEnabled query
// of the wrapped logger when trace is off; the clock is then not read.

#include <cstdint>
#include <string>

namespace korvelrules_51_0 {

class IDaten;
class IIdentifier;
class ILogger;

// The steady clock of the rule timings in nanoseconds.
std::int64_t steadyClockNanos();

class ValidationLogger {
public:
    // Time points of the steady clock in nanoseconds; 0 is the zero time point.
    using Zeitpunkt = std::int64_t;
    // Where the time points come from.
    using Uhr = Zeitpunkt (*)();

    // The logger is not owned and must outlive this object. The clock is the steady clock
    // unless a caller (a test) hands in another.
    explicit ValidationLogger(ILogger* logger, Uhr uhr = &steadyClockNanos);
    ValidationLogger(const ValidationLogger&) = delete;
    ValidationLogger& operator=(const ValidationLogger&) = delete;
    virtual ~ValidationLogger();

    // Info line for a rule that is skipped, with the reason.
    virtual void regelNichtAusgewertet(const std::string& regelName, const std::string& text);
    // Info line for a finding of a rule at the occurrence id of the run's data.
    virtual void regelFeuert(const std::string& regelPfad, const IIdentifier* id, IDaten* daten);
    // Trace line before a rule is evaluated.
    virtual void regelWirdGeprueft(const std::string& regelName);

    virtual void info(const std::string& text);
    virtual void trace(const std::string& text);
    virtual void debug(const std::string& text);
    virtual void error(const std::string& text);
    virtual void fatal(const std::string& text);
    virtual void warn(const std::string& text);
    virtual bool isDebugEnabled() const;
    virtual bool isTraceEnabled() const;
    virtual bool isInfoEnabled() const;
    virtual bool isWarnEnabled() const;
    virtual bool isErrorEnabled() const;
    virtual bool isFatalEnabled() const;

    // Now, when trace is enabled; otherwise the zero time point.
    virtual Zeitpunkt getStartzeit() const;
    // Trace line "<name>: <microseconds since start> microsec".
    virtual void logDauer(const std::string& name, Zeitpunkt start);
    // As logDauer, with "(<index>)" after the name unless the index is 1.
    virtual void logLaufzeit(const std::string& name, int index, Zeitpunkt start);

    ILogger* getLogger() const { return logger_; }

private:
    std::string mikrosekundenSeit(Zeitpunkt start) const;

    ILogger* logger_;
    Uhr uhr_;
};

} // namespace korvelrules_51_0
