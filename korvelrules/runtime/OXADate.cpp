/*
 * Represents a point in time together with two marks, unknown and faulty, and picks the later or
 * earlier of two such dates. Both choices run through one template that settles faulty, unknown
 * and empty operands first, so the comparison passed in only sees two real dates. Results are new
 * objects; the operands stay unchanged.
 */
#include "korvelrules/runtime/OXADate.h"

#include <tuple>

namespace korvelrules_51_0 {

using boost::posix_time::not_a_date_time;
using boost::posix_time::ptime;

OXADate::OXADate(const ptime& zeitpunkt, bool unbekannt, bool fehlerhaft)
    : zeitpunkt_(zeitpunkt), unbekannt_(unbekannt), fehlerhaft_(fehlerhaft)
{
}

OXADate::~OXADate() = default;

namespace {
// Both ways of choosing share everything but the choice of two dates with content.
template <typename Waehle>
OXADate waehleDatum(const OXADate& a, const OXADate& b, Waehle waehle)
{
    // A faulty operand outweighs everything: the other side's date and unknown mark are dropped.
    if (a.isFehlerhaft() || b.isFehlerhaft()) {
        return OXADate::fehlerhaftesDatum();
    }
    // The unknown mark survives even if the other date is chosen: the later of an unknown 2 March
    // and a known 5 March is 5 March, marked unknown.
    const bool unbekannt = a.isUnbekannt() || b.isUnbekannt();
    if (a.hasWert() && b.hasWert()) {
        return OXADate(waehle(a.getZeitpunkt(), b.getZeitpunkt()), unbekannt, false);
    }
    // An empty side does not compete, so the earlier and the later choice both yield the date that
    // exists.
    if (a.hasWert()) {
        return OXADate(a.getZeitpunkt(), unbekannt, false);
    }
    if (b.hasWert()) {
        return OXADate(b.getZeitpunkt(), unbekannt, false);
    }
    return OXADate(ptime(not_a_date_time), unbekannt, false);
}
} // namespace

OXADate OXADate::spaeteres(const OXADate& other) const
{
    return waehleDatum(*this, other, [](const ptime& a, const ptime& b) { return a < b ? b : a; });
}

OXADate OXADate::frueheres(const OXADate& other) const
{
    return waehleDatum(*this, other, [](const ptime& a, const ptime& b) { return b < a ? b : a; });
}

OXADate OXADate::alsUnbekannt() const
{
    return OXADate(zeitpunkt_, true, fehlerhaft_);
}

bool OXADate::operator==(const OXADate& other) const
{
    return zeitpunkt_ == other.zeitpunkt_ && unbekannt_ == other.unbekannt_ && fehlerhaft_ == other.fehlerhaft_;
}

bool OXADate::operator<(const OXADate& other) const
{
    // not_a_date_time compares neither less nor greater than a date; a date without
    // content sorts first here so that sets of dates stay well ordered.
    if (hasWert() != other.hasWert()) {
        return !hasWert();
    }
    if (hasWert() && zeitpunkt_ != other.zeitpunkt_) {
        return zeitpunkt_ < other.zeitpunkt_;
    }
    // Breaks ties by the marks, unknown first: without content, empty sorts before faulty and
    // faulty before unknown.
    return std::tie(unbekannt_, fehlerhaft_) < std::tie(other.unbekannt_, other.fehlerhaft_);
}

const OXADate& OXADate::fehlerhaftesDatum()
{
    static const OXADate wert(ptime(not_a_date_time), false, true);
    return wert;
}

const OXADate& OXADate::unbekanntesDatum()
{
    static const OXADate wert(ptime(not_a_date_time), true, false);
    return wert;
}

const OXADate& OXADate::leeresDatum()
{
    static const OXADate wert(ptime(not_a_date_time), false, false);
    return wert;
}

} // namespace korvelrules_51_0
