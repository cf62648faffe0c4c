#pragma once

#include <string>

#include "korvelrules/engine/ILogger.h"
#include "platform/tavoapi/IHostContext.h"
#include "platform/tavoapi/ISettings.h"

namespace tavo::oxa2 {

// The rule engine's logger: every text goes to the host logger, prefixed
// "OXA  ". The rule trace and timing lines are on only while the host's
// trace switch is set.
class OxaLoggerAdapter : public korvelrules_51_0::ILogger {
public:
    explicit OxaLoggerAdapter(plugin2::iface::IHostContext* hostContext);
    ~OxaLoggerAdapter() override;

    void debug(const std::string& text) override;
    void info(const std::string& text) override;
    void trace(const std::string& text) override;
    void warn(const std::string& text) override;
    void error(const std::string& text) override;
    void fatal(const std::string& text) override;
    bool isDebugEnabled() const override;
    bool isInfoEnabled() const override;
    bool isTraceEnabled() const override;
    bool isWarnEnabled() const override;
    bool isErrorEnabled() const override;
    bool isFatalEnabled() const override;

private:
    plugin2::iface::ISettings* settings_;
};

}  // namespace tavo::oxa2
