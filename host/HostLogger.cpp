/*
 * Filters, formats and stores log messages, and publishes one logger and one level filter to
 * plug-ins through global pointers. The registered creators return the installed objects
 * themselves instead of new ones, so a receiver must not delete them. The logger's minimum level
 * and the filter's threshold are separate values: changing one leaves the other as it was.
 */
#include "host/HostLogger.h"

#include <atomic>
#include <locale>
#include <sstream>

#include "platform/tavoapi/FactoryRegistry.h"

namespace tavo::host {

namespace iface = plugin2::iface;

namespace {

constexpr unsigned int kLoggerFactoryId = 8;
constexpr unsigned int kLogFilterFactoryId = 9;

// Plug-ins cache the creator on first use, so the creators stay fixed and the
// objects they hand out are looked up at every call.
std::atomic<HostLogger*> g_logger{nullptr};
std::atomic<HostLogFilter*> g_filter{nullptr};

void* createLogger(iface::IHostContext*)
{
    return static_cast<iface::IHostLogger*>(g_logger.load());
}

void* createLogFilter(iface::IHostContext*)
{
    return static_cast<iface::IHostLogFilter*>(g_filter.load());
}

}  // namespace

HostLogger::HostLogger() : sink_(nullptr), minLevel_(0), capture_(true) {}

HostLogger::HostLogger(std::ostream& sink, int minLevel) : sink_(&sink), minLevel_(minLevel), capture_(false) {}

HostLogger::~HostLogger() = default;

void HostLogger::log(int level, const std::string& text)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A level equal to the minimum passes: with minimum 2, level 1 is dropped and log(2, "x")
    // gives "2 x".
    if (level < minLevel_) {
        return;
    }
    std::ostringstream line;
    line.imbue(std::locale::classic());
    line << level << ' ' << text;
    // Written and flushed while the lock is held, so lines from several threads do not mix.
    if (sink_ != nullptr) {
        *sink_ << line.str() << '\n' << std::flush;
    }
    if (capture_) {
        lines_.push_back(line.str());
    }
}

void HostLogger::setCapture(bool capture)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Lines already kept stay in memory when capturing is switched off; clear removes them.
    capture_ = capture;
}

std::vector<std::string> HostLogger::lines() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

void HostLogger::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

int HostLogger::minLevel() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return minLevel_;
}

void HostLogger::setMinLevel(int level)
{
    std::lock_guard<std::mutex> lock(mutex_);
    minLevel_ = level;
}

HostLogFilter::HostLogFilter(int threshold) : threshold_(threshold) {}

HostLogFilter::~HostLogFilter() = default;

int HostLogFilter::getLevel() const
{
    return threshold_;
}

bool HostLogFilter::isEnabled(int level) const
{
    return level >= threshold_;
}

void HostLogFilter::setLevel(int threshold)
{
    threshold_ = threshold;
}

void installLogging(HostLogger* logger, HostLogFilter* filter)
{
    // The pointers are set before the creators are registered, so a creator found in the registry
    // already sees the new objects.
    g_logger.store(logger);
    g_filter.store(filter);
    iface::setFactoryFuncById(kLoggerFactoryId, &createLogger);
    iface::setFactoryFuncById(kLogFilterFactoryId, &createLogFilter);
}

void withdrawLogging()
{
    iface::setFactoryFuncById(kLoggerFactoryId, nullptr);
    iface::setFactoryFuncById(kLogFilterFactoryId, nullptr);
    // A creator pointer that a plug-in has cached still works after the withdrawal; clearing the
    // pointers makes it answer null.
    g_logger.store(nullptr);
    g_filter.store(nullptr);
}

ScopedLogging::ScopedLogging(HostLogger* logger, HostLogFilter* filter)
{
    installLogging(logger, filter);
}

ScopedLogging::~ScopedLogging()
{
    withdrawLogging();
}

}  // namespace tavo::host
