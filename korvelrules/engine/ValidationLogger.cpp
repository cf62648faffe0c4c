/*
 * Puts the rule trace and the rule timings on top of a wrapped logger. Plain level calls and level
 * queries are handed straight on, while the rule lines and timings first ask whether trace is
 * enabled. A timing is a pair of calls: getStartzeit gives the start, which the caller keeps and
 * passes to logDauer or logLaufzeit. The object holds just the logger pointer and the clock
 * function, so several timings can overlap.
 */
#include "korvelrules/engine/ValidationLogger.h"

#include <chrono>

#include "korvelrules/engine/IDaten.h"
#include "korvelrules/engine/ILogger.h"

namespace korvelrules_51_0 {

std::int64_t steadyClockNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The pointer is stored unchecked and the logging methods call through it directly, so it must not
// be null.
ValidationLogger::ValidationLogger(ILogger* logger, Uhr uhr) : logger_(logger), uhr_(uhr) {}

std::string ValidationLogger::mikrosekundenSeit(Zeitpunkt start) const {
    // Integer division drops the remainder: 1999 nanoseconds are reported as "1 microsec".
    return std::to_string((uhr_() - start) / 1000) + " microsec";
}

ValidationLogger::~ValidationLogger() = default;

void ValidationLogger::regelNichtAusgewertet(const std::string& regelName, const std::string& text) {
    // Trace decides whether the line appears, although it is written at info level; regelFeuert
    // does the same.
    if (logger_->isTraceEnabled())
        logger_->info("Regel <" + regelName + "> wird nicht ausgewertet. " + text);
}

void ValidationLogger::regelFeuert(const std::string& regelPfad, const IIdentifier* id, IDaten* daten) {
    if (!logger_->isTraceEnabled())
        return;
    // The path is looked up after the trace test, so a run without trace does not pay for it.
    // Without data the line shows an empty path.
    const std::string pfad = daten ? daten->getPfad(id) : std::string();
    logger_->info("Regel '" + regelPfad + "' feuert fuer '" + pfad + "'");
}

void ValidationLogger::regelWirdGeprueft(const std::string& regelName) {
    if (logger_->isTraceEnabled())
        logger_->trace("Regel '" + regelName + "' wird geprueft.");
}

void ValidationLogger::info(const std::string& text) { logger_->info(text); }
void ValidationLogger::trace(const std::string& text) { logger_->trace(text); }
void ValidationLogger::debug(const std::string& text) { logger_->debug(text); }
void ValidationLogger::error(const std::string& text) { logger_->error(text); }
void ValidationLogger::fatal(const std::string& text) { logger_->fatal(text); }
void ValidationLogger::warn(const std::string& text) { logger_->warn(text); }
bool ValidationLogger::isDebugEnabled() const { return logger_->isDebugEnabled(); }
bool ValidationLogger::isTraceEnabled() const { return logger_->isTraceEnabled(); }
bool ValidationLogger::isInfoEnabled() const { return logger_->isInfoEnabled(); }
bool ValidationLogger::isWarnEnabled() const { return logger_->isWarnEnabled(); }
bool ValidationLogger::isErrorEnabled() const { return logger_->isErrorEnabled(); }
bool ValidationLogger::isFatalEnabled() const { return logger_->isFatalEnabled(); }

ValidationLogger::Zeitpunkt ValidationLogger::getStartzeit() const {
    // The 0 carries no mark of its own: the logging calls subtract it like a real start, so the
    // trace setting should stay the same between both calls.
    return logger_->isTraceEnabled() ? uhr_() : 0;
}

void ValidationLogger::logDauer(const std::string& name, Zeitpunkt start) {
    if (logger_->isTraceEnabled())
        logger_->trace(name + ": " + mikrosekundenSeit(start));
}

void ValidationLogger::logLaufzeit(const std::string& name, int index, Zeitpunkt start) {
    if (!logger_->isTraceEnabled())
        return;
    // Index 1 leaves the name bare, while index 2 turns "name" into "name(2)".
    const std::string zusatz = index == 1 ? std::string() : "(" + std::to_string(index) + ")";
    logger_->trace(name + zusatz + ": " + mikrosekundenSeit(start));
}

} // namespace korvelrules_51_0
