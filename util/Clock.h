#pragma once

namespace tavo::util {

/// The local calendar date and time of one reading of the system clock.
struct LocalClockReading {
    int year;
    int month; ///< 1 to 12
    int day;
    int hour;
    int minute;
    int second;
    int millisecond;
};

/// Reads the clock once and converts it to local time, so that second and millisecond (and date
/// and time) belong to the same moment.
LocalClockReading readLocalClock();

/// Where readLocalClock reads: the system clock unless replaced.
using LocalClockSource = LocalClockReading (*)();
/// Replaces the clock source (null: the system clock again) and returns the one before; for tests,
/// which fix and count the readings.
LocalClockSource setLocalClockSource(LocalClockSource source);

} // namespace tavo::util
