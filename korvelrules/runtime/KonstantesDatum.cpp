#include "korvelrules/runtime/KonstantesDatum.h"

#include "korvelrules/formats/DatumsMuster.h"

namespace korvelrules_51_0 {

namespace {

// A year the appended four digits stand for exactly, and which the calendar knows.
bool istKalenderjahr(int jahr) { return jahr >= 1400 && jahr <= 9999; }

} // namespace

KonstantesDatum::KonstantesDatum(const std::string& text, const std::string& muster)
    : datum_(text, muster), leer_(text.empty()),
      brauchtJahr_(muster.find('y') == std::string::npos && muster.find('H') == std::string::npos), tag_(0),
      monat_(0), fest_(OXADate::leeresDatum())
{
    if (leer_) {
        return;
    }
    if (!brauchtJahr_) {
        // The year is not appended, so the year handed over does not count.
        fest_ = OXADate(datum_.parseDateWithYear(0), false, false);
        return;
    }
    // Read in a leap year, a pattern of day and month gives a midnight of that day; in
    // another year the same day and month make the same date, or none (29 February).
    const boost::posix_time::ptime schaltjahr = datum_.parseDateWithYear(2000);
    if (!schaltjahr.is_special() && schaltjahr.time_of_day().total_seconds() == 0) {
        tag_ = schaltjahr.date().day();
        monat_ = schaltjahr.date().month();
    }
}

OXADate KonstantesDatum::inJahr(int jahr) const
{
    if (leer_) {
        return OXADate::leeresDatum();
    }
    if (!brauchtJahr_) {
        return fest_;
    }
    if (tag_ != 0 && istKalenderjahr(jahr)) {
        return OXADate(makeDate(tag_, monat_, jahr), false, false);
    }
    return OXADate(datum_.parseDateWithYear(jahr), false, false);
}

} // namespace korvelrules_51_0
