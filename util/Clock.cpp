/*
 * Serves local time through a replaceable function pointer, which is atomic so that swapping and
 * reading it from different threads is no data race.
 */
#include "util/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace tavo::util {

namespace {

LocalClockReading readSystemClock()
{
    const auto now = std::chrono::system_clock::now();
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
    auto millis = sinceEpoch - seconds;
    // duration_cast truncates toward zero, so times before 1970 can leave negative millis: -1500
    // ms splits into -1 s and -500 ms, corrected here to -2 s and 500 ms.
    if (millis.count() < 0) {
        millis += std::chrono::seconds(1);
        seconds -= std::chrono::seconds(1);
    }
    const std::time_t t = static_cast<std::time_t>(seconds.count());
    std::tm local{};
    // Writes into the caller's own tm, unlike localtime with its shared buffer.
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
            local.tm_min,         local.tm_sec,     static_cast<int>(millis.count())};
}

std::atomic<LocalClockSource> g_source{&readSystemClock};

} // namespace

LocalClockReading readLocalClock()
{
    return g_source.load()();
}

LocalClockSource setLocalClockSource(LocalClockSource source)
{
    return g_source.exchange(source != nullptr ? source : &readSystemClock);
}

} // namespace tavo::util
