#pragma once
// German local time, independent of the machine's time zone: the reference date of a
// validation and the current date of the date checks.

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace korvelrules_51_0 {

// The German wall-clock time (CET, CEST from the last Sunday of March 02:00 to the
// last Sunday of October 03:00) of a UTC instant.
boost::posix_time::ptime utcNachDeutscheZeit(const boost::posix_time::ptime& utc);

// Now, in whole seconds, in German local time.
boost::posix_time::ptime getZeitJetzt();

// Today's date in Germany.
boost::gregorian::date getDatumHeute();

} // namespace korvelrules_51_0
