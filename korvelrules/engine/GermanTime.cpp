#include "korvelrules/engine/GermanTime.h"

#include <boost/date_time/local_time/local_time.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

namespace korvelrules_51_0 {

namespace {

const boost::local_time::time_zone_ptr& utcZone() {
    static const boost::local_time::time_zone_ptr zone(new boost::local_time::posix_time_zone("UTC"));
    return zone;
}

const boost::local_time::time_zone_ptr& deutscheZone() {
    static const boost::local_time::time_zone_ptr zone(
        new boost::local_time::posix_time_zone("CET+01CEST+01,M3.5.0/02:00,M10.5.0/03:00"));
    return zone;
}

} // namespace

boost::posix_time::ptime utcNachDeutscheZeit(const boost::posix_time::ptime& utc) {
    const boost::local_time::local_date_time alsUtc(utc, utcZone());
    return alsUtc.local_time_in(deutscheZone()).local_time();
}

boost::posix_time::ptime getZeitJetzt() {
    const boost::posix_time::ptime utc = boost::posix_time::second_clock::universal_time();
    // The clock counts seconds, and converting through the time zones costs many times
    // reading it (every validation asks): a thread answers again within the same second.
    thread_local boost::posix_time::ptime letzteUtc; // not a date time: never equal
    thread_local boost::posix_time::ptime letzteDeutsche;
    if (utc != letzteUtc || letzteUtc.is_special()) {
        letzteDeutsche = utcNachDeutscheZeit(utc);
        letzteUtc = utc;
    }
    return letzteDeutsche;
}

boost::gregorian::date getDatumHeute() { return getZeitJetzt().date(); }

} // namespace korvelrules_51_0
