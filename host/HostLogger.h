#pragma once

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "platform/tavoapi/IHostLogger.h"

namespace tavo::host {

// The host's logger (factory id 8): every message becomes one line
// "LEVEL text", LEVEL being the numeric level 0 to 4. Lines go to a sink,
// are kept in memory for inspection, or both. Messages below the minimum level
// are dropped. Safe to call from several threads.
class HostLogger final : public plugin2::iface::IHostLogger {
public:
    // Keeps the lines in memory only (what tests use).
    HostLogger();
    // Writes the lines to sink, which must outlive the logger.
    explicit HostLogger(std::ostream& sink, int minLevel = 0);
    ~HostLogger() override;

    HostLogger(const HostLogger&) = delete;
    HostLogger& operator=(const HostLogger&) = delete;

    void log(int level, const std::string& text) override;

    // Switches keeping lines in memory on or off (on by default without sink).
    void setCapture(bool capture);
    // The kept lines, in the order they were logged, without line ends.
    std::vector<std::string> lines() const;
    void clear();

    int minLevel() const;
    void setMinLevel(int level);

private:
    mutable std::mutex mutex_;
    std::ostream* sink_;
    int minLevel_;
    bool capture_;
    std::vector<std::string> lines_;
};

// The host's level query (factory id 9): a level is enabled when it is at
// least the threshold.
class HostLogFilter final : public plugin2::iface::IHostLogFilter {
public:
    explicit HostLogFilter(int threshold = 0);
    ~HostLogFilter() override;

    int getLevel() const override;
    bool isEnabled(int level) const override;
    void setLevel(int threshold);

private:
    int threshold_;
};

// Offers logger and level query through factory ids 8 and 9. Either may be
// null: its creator then answers null, which callers take as "no logger" or
// "everything enabled". Neither object is owned; both must stay alive until
// they are replaced or withdrawn.
void installLogging(HostLogger* logger, HostLogFilter* filter);
// Withdraws the creators of ids 8 and 9: the host then offers no logger.
void withdrawLogging();

// Installs logging for the lifetime of a scope and withdraws it at the end.
class ScopedLogging {
public:
    ScopedLogging(HostLogger* logger, HostLogFilter* filter);
    ~ScopedLogging();
    ScopedLogging(const ScopedLogging&) = delete;
    ScopedLogging& operator=(const ScopedLogging&) = delete;
};

}  // namespace tavo::host
