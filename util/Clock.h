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

/// Reads the system clock once and converts it to local time, so that second and millisecond
/// (and date and time) belong to the same moment.
LocalClockReading readLocalClock();

} // namespace tavo::util
