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
    return utcNachDeutscheZeit(boost::posix_time::second_clock::universal_time());
}

boost::gregorian::date getDatumHeute() { return getZeitJetzt().date(); }

} // namespace korvelrules_51_0
