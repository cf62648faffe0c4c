#pragma once
// Date arithmetic and date parts of the rules. Results that would leave the calendar
// (years 1400 to 9999) are dates without content, never exceptions that end the run.

#include <string>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "korvelrules/runtime/OXADate.h"
#include "korvelrules/runtime/OXARationalNumber.h"

namespace korvelrules_51_0 {

// Time unit codes shared with the generated code; any other code means seconds.
namespace zeiteinheit {
inline constexpr int kJahr = 1;
inline constexpr int kMonat = 2;
inline constexpr int kTag = 5;
inline constexpr int kStunde = 11;
inline constexpr int kMinute = 12;
inline constexpr int kSekunde = 13;
} // namespace zeiteinheit

// The date moved by the integer part of anzahl units. Years and months keep the day of
// month and cut it at the end of a shorter month (a year from the last day of a month
// lands on the last day of the target month).
OXADate addiereZeit(const OXADate& datum, const OXARationalNumber& anzahl, int einheit);
OXADate addiereJahre(const OXADate& datum, const OXARationalNumber& anzahl);
OXADate addiereMonate(const OXADate& datum, const OXARationalNumber& anzahl);
OXADate addiereTage(const OXADate& datum, const OXARationalNumber& anzahl);
OXADate addiereStunden(const OXADate& datum, const OXARationalNumber& anzahl);
OXADate addiereMinuten(const OXADate& datum, const OXARationalNumber& anzahl);
OXADate addiereSekunden(const OXADate& datum, const OXARationalNumber& anzahl);

// Whole units from von to bis (negative when bis is earlier); both direction flags
// when either date is unknown.
OXARationalNumber zeitDifferenz(const OXADate& von, const OXADate& bis, int einheit);
OXARationalNumber jahreZwischen(const OXADate& von, const OXADate& bis);
OXARationalNumber monateZwischen(const OXADate& von, const OXADate& bis);
OXARationalNumber tageZwischen(const OXADate& von, const OXADate& bis);
OXARationalNumber stundenZwischen(const OXADate& von, const OXADate& bis);
OXARationalNumber minutenZwischen(const OXADate& von, const OXADate& bis);
OXARationalNumber sekundenZwischen(const OXADate& von, const OXADate& bis);

// One part of the date (0 without content).
OXARationalNumber datumsTeil(const OXADate& datum, int einheit);
OXARationalNumber getJahr(const OXADate& datum);
OXARationalNumber getMonat(const OXADate& datum);
OXARationalNumber getTag(const OXADate& datum);
OXARationalNumber getStunde(const OXADate& datum);
OXARationalNumber getMinute(const OXADate& datum);
OXARationalNumber getSekunde(const OXADate& datum);
// 1 to 4 from the month, 0 for a date without content; the month's flags are kept.
OXARationalNumber getQuartal(const OXADate& datum);

// The date at 00:00, flags kept.
OXADate nurDatum(const OXADate& datum);
// The date of the first with the time of day of the second.
OXADate verbindeDatumZeit(const OXADate& datum, const OXADate& zeit);
// A date at 00:00 from its parts; no content unless all parts are non-zero and form a date.
OXADate erzeugeDatum(const OXARationalNumber& tag, const OXARationalNumber& monat, const OXARationalNumber& jahr);
OXADate erzeugeDatum(const OXARationalNumber& tag, const OXARationalNumber& monat,
                     const OXARationalNumber& jahrhundert, const OXARationalNumber& jahrImJahrhundert);
// A time of day on 1 January 1970; no content unless all parts are known and in range.
OXADate erzeugeZeit(const OXARationalNumber& stunde, const OXARationalNumber& minute,
                    const OXARationalNumber& sekunde);

// The start (anfang) or the end of a date range text read with its field's range
// separator, pattern and range kind: the half completed toward its side in the reference
// year, not-a-date-time when it makes no date. Throws what reading the range throws.
boost::posix_time::ptime datumBereichGrenze(const std::string& text, const std::string& trenner,
                                            const std::string& muster, bool punktTagMonat, int jahr,
                                            int bereichsArt, bool anfang);

} // namespace korvelrules_51_0
