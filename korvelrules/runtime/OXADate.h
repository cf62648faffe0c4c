#pragma once
// A point in time as a rule value; not_a_date_time means no content.

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "korvelrules/runtime/OXAValue.h"

namespace korvelrules_51_0 {

class OXADate : public OXAValue {
public:
    OXADate(const boost::posix_time::ptime& zeitpunkt, bool unbekannt, bool fehlerhaft);
    OXADate(const OXADate&) = default;
    OXADate& operator=(const OXADate&) = default;
    ~OXADate() override;

    bool isFehlerhaft() const override { return fehlerhaft_; }
    bool isUnbekannt() const override { return unbekannt_; }
    bool hasWert() const override { return !zeitpunkt_.is_not_a_date_time(); }

    const boost::posix_time::ptime& getZeitpunkt() const { return zeitpunkt_; }

    // The later / earlier of this date and other: an erroneous operand gives the erroneous
    // date; unknown when either is; with content on both sides this date wins a tie.
    OXADate spaeteres(const OXADate& other) const;
    OXADate frueheres(const OXADate& other) const;
    // A copy marked unknown, erroneous as before.
    OXADate alsUnbekannt() const;

    // Date-time and both flags.
    bool operator==(const OXADate& other) const;
    bool operator!=(const OXADate& other) const { return !(*this == other); }
    // By date-time, then unknown, then erroneous (false before true).
    bool operator<(const OXADate& other) const;

    // The constants the rule operations hand out: not_a_date_time erroneous, unknown, or
    // without any flag.
    static const OXADate& fehlerhaftesDatum();
    static const OXADate& unbekanntesDatum();
    static const OXADate& leeresDatum();

private:
    boost::posix_time::ptime zeitpunkt_;
    bool unbekannt_;
    bool fehlerhaft_;
};

} // namespace korvelrules_51_0
