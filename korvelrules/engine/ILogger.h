#pragma once
// The only way the engine logs. Callers ask the level's query before they build a text.

#include <string>

namespace korvelrules_51_0 {

class ILogger {
public:
    virtual ~ILogger();
    virtual void debug(const std::string& text) = 0;
    virtual void info(const std::string& text) = 0;
    virtual void trace(const std::string& text) = 0;
    virtual void warn(const std::string& text) = 0;
    virtual void error(const std::string& text) = 0;
    virtual void fatal(const std::string& text) = 0;
    virtual bool isDebugEnabled() const = 0;
    virtual bool isInfoEnabled() const = 0;
    virtual bool isTraceEnabled() const = 0;
    virtual bool isWarnEnabled() const = 0;
    virtual bool isErrorEnabled() const = 0;
    virtual bool isFatalEnabled() const = 0;
};

} // namespace korvelrules_51_0
