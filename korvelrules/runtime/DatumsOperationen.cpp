/*
 * Moves dates by calendar units, counts whole units between dates, splits and builds dates, and
 * finds either end of a date range text. The functions on OXADate settle the flags first: a faulty
 * input gives a faulty result and an unknown one marks the result. Only then do the helpers in the
 * unnamed namespace work on plain ptime values. These report a result outside the calendar as
 * not-a-date-time, which becomes a date without content. The only state that changes between calls
 * is the per-thread store of ranges already read.
 */
#include "korvelrules/runtime/DatumsOperationen.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include "korvelrules/formats/DatumBereich.h"
#include "korvelrules/formats/DatumsMuster.h"
#include "korvelrules/formats/TeilbekanntesDatum.h"

namespace korvelrules_51_0 {

namespace {

using boost::posix_time::not_a_date_time;
using boost::posix_time::ptime;
using boost::posix_time::time_duration;

const ptime& kleinsterZeitpunkt()
{
    static const ptime wert(boost::gregorian::date(1400, 1, 1));
    return wert;
}

const ptime& groessterZeitpunkt()
{
    // The upper limit is the last microsecond of the last day; with midnight as the limit, every
    // later time on 31 December 9999 would count as outside.
    static const ptime wert(boost::gregorian::date(9999, 12, 31),
                            time_duration(23, 59, 59) + boost::posix_time::microseconds(999999));
    return wert;
}

ptime keinDatum()
{
    return ptime(not_a_date_time);
}

// Counts beyond these leave the calendar for certain; below them the arithmetic stays
// far inside 64 bits.
std::int64_t groessteAnzahl(int einheit)
{
    // Each limit is longer than the roughly 8600 years of the calendar: 4000000 days are about
    // 10950 years, 100000000 hours about 11400. They are only a coarse guard, so a count below
    // them can still leave the calendar and is caught later by plusMonateBoost or plusDauer.
    switch (einheit) {
    case zeiteinheit::kJahr:
        return 10000;
    case zeiteinheit::kMonat:
        return 120000;
    case zeiteinheit::kTag:
        return 4000000;
    case zeiteinheit::kStunde:
        return 100000000;
    case zeiteinheit::kMinute:
        return 6000000000LL;
    default:
        return 400000000000LL;
    }
}

// The Boost month rule: the last day of a month lands on the last day of the target
// month, a day beyond the target month's end is cut to that end.
ptime plusMonateBoost(const ptime& start, std::int64_t monate)
{
    // Must come before the cast to int below, which could otherwise change a large count.
    if (monate > groessteAnzahl(zeiteinheit::kMonat) || monate < -groessteAnzahl(zeiteinheit::kMonat)) {
        return keinDatum();
    }
    // Boost throws when the target year lies outside its calendar; callers rely on getting
    // not-a-date-time instead of an exception.
    try {
        const boost::gregorian::date ziel = start.date() + boost::gregorian::months(static_cast<int>(monate));
        // The month step works on the date alone, so the time of day is put back here.
        return ptime(ziel, start.time_of_day());
    } catch (const std::exception&) {
        return keinDatum();
    }
}

// Months that keep the day of month and only cut it at the end of a shorter month.
ptime plusMonate(const ptime& start, std::int64_t monate)
{
    // Boost does the cutting at short months, and the loop below then takes back its jump to the
    // month's end. 28 February 2023 plus 1 month comes back as 31 March, and three steps of 24
    // hours bring it to 28 March. 31 January plus 1 month gives 28 February, which is not above
    // 31, so it stays.
    ptime ergebnis = plusMonateBoost(start, monate);
    if (ergebnis.is_special()) {
        return ergebnis;
    }
    const auto starttag = start.date().day();
    while (ergebnis.date().day() > starttag) {
        ergebnis -= boost::posix_time::hours(24);
    }
    return ergebnis;
}

ptime plusDauer(const ptime& start, const time_duration& dauer)
{
    const ptime ergebnis = start + dauer;
    // Both ends are inclusive. 31 December 9999 12:00 plus 12 hours would be midnight of the next
    // year and gives not-a-date-time.
    if (ergebnis < kleinsterZeitpunkt() || ergebnis > groessterZeitpunkt()) {
        return keinDatum();
    }
    return ergebnis;
}

ptime verschiebe(const ptime& start, std::int64_t n, int einheit)
{
    // Checked before n is multiplied by 12 or 24 below, so those products cannot overflow.
    if (n > groessteAnzahl(einheit) || n < -groessteAnzahl(einheit)) {
        return keinDatum();
    }
    switch (einheit) {
    case zeiteinheit::kJahr:
        // Years follow the Boost month-end rule, months do not: 28 February 2023 plus 1 year is 29
        // February 2024, plus 12 months is 28 February 2024.
        return plusMonateBoost(start, 12 * n);
    case zeiteinheit::kMonat:
        return plusMonate(start, n);
    case zeiteinheit::kTag:
        // A day is exactly 24 hours, as ptime knows no time zone or daylight saving; the time of
        // day is therefore kept.
        return plusDauer(start, boost::posix_time::hours(24 * n));
    case zeiteinheit::kStunde:
        return plusDauer(start, boost::posix_time::hours(n));
    case zeiteinheit::kMinute:
        return plusDauer(start, boost::posix_time::minutes(n));
    default:
        return plusDauer(start, boost::posix_time::seconds(n));
    }
}

std::int64_t jahreDifferenz(const ptime& von, const ptime& bis)
{
    // Swapping the dates keeps the rest free of negative counts; the result is the negated count
    // from the earlier date to the later one.
    if (bis < von) {
        return -jahreDifferenz(bis, von);
    }
    const std::int64_t d = bis.date().year() - von.date().year();
    // The difference of the year numbers is one too high while the anniversary has not been
    // reached. From 15 June 2000 to 14 June 2020 d is 20, but 240 months lead to 15 June 2020,
    // after bis, so the result is 19. The step must be the one addiereJahre uses, or adding and
    // counting years would disagree at month ends.
    return bis < plusMonateBoost(von, 12 * d) ? d - 1 : d;
}

std::int64_t monateDifferenz(const ptime& von, const ptime& bis)
{
    if (bis < von) {
        return -monateDifferenz(bis, von);
    }
    // The largest m for which von moved by m months is not after bis; the month count of
    // the calendar dates is at most one away from it.
    std::int64_t m = 12 * (static_cast<std::int64_t>(bis.date().year()) - von.date().year()) +
                     (static_cast<std::int64_t>(bis.date().month()) - von.date().month());
    // Steps back when day or time of day in bis has not been reached. From 31 January to 1 March
    // 2023 m starts at 2; two months lead to 31 March, after bis, so m becomes 1, which leads to
    // 28 February and holds.
    while (m > 0 && bis < plusMonate(von, m)) {
        --m;
    }
    for (;;) {
        const ptime weiter = plusMonate(von, m + 1);
        // A step past the end of 9999 gives not-a-date-time and has no place in the order of
        // dates, so it has to end the search by itself.
        if (weiter.is_special() || bis < weiter) {
            return m;
        }
        ++m;
    }
}

std::int64_t differenz(const ptime& von, const ptime& bis, int einheit)
{
    switch (einheit) {
    case zeiteinheit::kJahr:
        return jahreDifferenz(von, bis);
    case zeiteinheit::kMonat:
        return monateDifferenz(von, bis);
    default:
        break;
    }
    // Days and smaller units have a fixed length and are counted from elapsed seconds, not from
    // calendar dates: 1 January 23:00 to 2 January 01:00 is 7200 seconds and gives 0 days. The
    // divisions below cut toward zero, so 36 hours give 1 day and -36 hours give -1.
    const std::int64_t sekunden = (bis - von).total_seconds();
    switch (einheit) {
    case zeiteinheit::kTag:
        return sekunden / 86400;
    case zeiteinheit::kStunde:
        return sekunden / 3600;
    case zeiteinheit::kMinute:
        return sekunden / 60;
    default:
        return sekunden;
    }
}

OXARationalNumber zahlMitZweifel(std::int64_t wert, bool zweifel)
{
    // The two middle flags say that the true value may be greater and may be smaller; doubt about
    // a date leaves both directions open, so they are set together.
    return OXARationalNumber(RationalNumber(wert), false, zweifel, zweifel, false);
}

bool inBereich(std::int64_t wert, std::int64_t von, std::int64_t bis)
{
    return wert >= von && wert <= bis;
}

// makeDate narrows to 16 bits; only values that can form a date reach it.
ptime datumAusTeilen(std::int64_t tag, std::int64_t monat, std::int64_t jahr)
{
    // Checks each part by itself only. 31 February passes here, so whether the parts fit together
    // is left to makeDate.
    if (!inBereich(tag, 1, 31) || !inBereich(monat, 1, 12) || !inBereich(jahr, 1400, 9999)) {
        return keinDatum();
    }
    return makeDate(static_cast<int>(tag), static_cast<int>(monat), static_cast<int>(jahr));
}

OXADate datumMitFlags(const ptime& zeitpunkt, bool unbekannt)
{
    return OXADate(zeitpunkt, unbekannt, false);
}

} // namespace

OXADate addiereZeit(const OXADate& datum, const OXARationalNumber& anzahl, int einheit)
{
    if (datum.isFehlerhaft() || anzahl.isFehlerhaft()) {
        return OXADate::fehlerhaftesDatum();
    }
    // Worked out before the check for content, so that a result without content still shows that
    // it rests on something unknown.
    const bool unbekannt = datum.isUnbekannt() || anzahl.hatRichtung();
    if (!datum.hasWert() || anzahl.isUngueltig()) {
        return datumMitFlags(keinDatum(), unbekannt);
    }
    return datumMitFlags(verschiebe(datum.getZeitpunkt(), anzahl.getGanzzahl(), einheit), unbekannt);
}

OXADate addiereJahre(const OXADate& datum, const OXARationalNumber& anzahl)
{
    return addiereZeit(datum, anzahl, zeiteinheit::kJahr);
}

OXADate addiereMonate(const OXADate& datum, const OXARationalNumber& anzahl)
{
    return addiereZeit(datum, anzahl, zeiteinheit::kMonat);
}

OXADate addiereTage(const OXADate& datum, const OXARationalNumber& anzahl)
{
    return addiereZeit(datum, anzahl, zeiteinheit::kTag);
}

OXADate addiereStunden(const OXADate& datum, const OXARationalNumber& anzahl)
{
    return addiereZeit(datum, anzahl, zeiteinheit::kStunde);
}

OXADate addiereMinuten(const OXADate& datum, const OXARationalNumber& anzahl)
{
    return addiereZeit(datum, anzahl, zeiteinheit::kMinute);
}

OXADate addiereSekunden(const OXADate& datum, const OXARationalNumber& anzahl)
{
    return addiereZeit(datum, anzahl, zeiteinheit::kSekunde);
}

OXARationalNumber zeitDifferenz(const OXADate& von, const OXADate& bis, int einheit)
{
    if (von.isFehlerhaft() || bis.isFehlerhaft()) {
        return OXARationalNumber::fehlerhafteNull();
    }
    const bool zweifel = von.isUnbekannt() || bis.isUnbekannt();
    if (!von.hasWert() || !bis.hasWert()) {
        // Without content on either side the count is 0, the same number as for two equal dates;
        // only the flags can tell them apart.
        return zahlMitZweifel(0, zweifel);
    }
    return zahlMitZweifel(differenz(von.getZeitpunkt(), bis.getZeitpunkt(), einheit), zweifel);
}

OXARationalNumber jahreZwischen(const OXADate& von, const OXADate& bis)
{
    return zeitDifferenz(von, bis, zeiteinheit::kJahr);
}

OXARationalNumber monateZwischen(const OXADate& von, const OXADate& bis)
{
    return zeitDifferenz(von, bis, zeiteinheit::kMonat);
}

OXARationalNumber tageZwischen(const OXADate& von, const OXADate& bis)
{
    return zeitDifferenz(von, bis, zeiteinheit::kTag);
}

OXARationalNumber stundenZwischen(const OXADate& von, const OXADate& bis)
{
    return zeitDifferenz(von, bis, zeiteinheit::kStunde);
}

OXARationalNumber minutenZwischen(const OXADate& von, const OXADate& bis)
{
    return zeitDifferenz(von, bis, zeiteinheit::kMinute);
}

OXARationalNumber sekundenZwischen(const OXADate& von, const OXADate& bis)
{
    return zeitDifferenz(von, bis, zeiteinheit::kSekunde);
}

OXARationalNumber datumsTeil(const OXADate& datum, int einheit)
{
    if (datum.isFehlerhaft()) {
        return OXARationalNumber::fehlerhafteNull();
    }
    const bool zweifel = datum.isUnbekannt();
    // The 0 returned here cannot be a real year, month or day, but it is also a valid hour, minute
    // or second. Callers that must tell midnight from no content have to ask the date itself.
    if (!datum.hasWert()) {
        return zahlMitZweifel(0, zweifel);
    }
    const ptime& t = datum.getZeitpunkt();
    switch (einheit) {
    case zeiteinheit::kJahr:
        return zahlMitZweifel(t.date().year(), zweifel);
    case zeiteinheit::kMonat:
        return zahlMitZweifel(t.date().month(), zweifel);
    case zeiteinheit::kTag:
        return zahlMitZweifel(t.date().day(), zweifel);
    case zeiteinheit::kStunde:
        return zahlMitZweifel(t.time_of_day().hours(), zweifel);
    case zeiteinheit::kMinute:
        return zahlMitZweifel(t.time_of_day().minutes(), zweifel);
    default:
        return zahlMitZweifel(t.time_of_day().seconds(), zweifel);
    }
}

OXARationalNumber getJahr(const OXADate& datum)
{
    return datumsTeil(datum, zeiteinheit::kJahr);
}

OXARationalNumber getMonat(const OXADate& datum)
{
    return datumsTeil(datum, zeiteinheit::kMonat);
}

OXARationalNumber getTag(const OXADate& datum)
{
    return datumsTeil(datum, zeiteinheit::kTag);
}

OXARationalNumber getStunde(const OXADate& datum)
{
    return datumsTeil(datum, zeiteinheit::kStunde);
}

OXARationalNumber getMinute(const OXADate& datum)
{
    return datumsTeil(datum, zeiteinheit::kMinute);
}

OXARationalNumber getSekunde(const OXADate& datum)
{
    return datumsTeil(datum, zeiteinheit::kSekunde);
}

OXARationalNumber getQuartal(const OXADate& datum)
{
    const OXARationalNumber monat = getMonat(datum);
    const std::int64_t m = monat.getGanzzahl();
    // Integer division groups the months in threes: May gives (5 - 1) / 3 + 1 = 2, December 11 / 3
    // + 1 = 4. The range check turns the month 0 of a date without content into quarter 0 instead
    // of 1.
    const std::int64_t quartal = m >= 1 && m <= 12 ? (m - 1) / 3 + 1 : 0;
    return OXARationalNumber(RationalNumber(quartal), monat.isFehlerhaft(), monat.isKannGroesserSein(),
                             monat.isKannKleinerSein(), monat.isOhneWert());
}

OXADate nurDatum(const OXADate& datum)
{
    // Returned as it is, flags included, because there is no calendar date to cut to.
    if (!datum.hasWert()) {
        return datum;
    }
    return OXADate(ptime(datum.getZeitpunkt().date()), datum.isUnbekannt(), datum.isFehlerhaft());
}

OXADate verbindeDatumZeit(const OXADate& datum, const OXADate& zeit)
{
    if (datum.isFehlerhaft() || zeit.isFehlerhaft()) {
        return OXADate::fehlerhaftesDatum();
    }
    // There is no check for content here; both time points go to combineDateTime as they are, and
    // its result decides whether the date has content.
    return datumMitFlags(combineDateTime(datum.getZeitpunkt(), zeit.getZeitpunkt()),
                         datum.isUnbekannt() || zeit.isUnbekannt());
}

OXADate erzeugeDatum(const OXARationalNumber& tag, const OXARationalNumber& monat, const OXARationalNumber& jahr)
{
    if (tag.isFehlerhaft() || monat.isFehlerhaft() || jahr.isFehlerhaft()) {
        return OXADate::fehlerhaftesDatum();
    }
    // An unknown part does not prevent the date: it is built from the numbers at hand and marked
    // unknown.
    const bool unbekannt = tag.hatRichtung() || monat.hatRichtung() || jahr.hatRichtung();
    const std::int64_t t = tag.getGanzzahl();
    const std::int64_t m = monat.getGanzzahl();
    const std::int64_t j = jahr.getGanzzahl();
    if (t == 0 || m == 0 || j == 0) {
        return datumMitFlags(keinDatum(), unbekannt);
    }
    return datumMitFlags(datumAusTeilen(t, m, j), unbekannt);
}

OXADate erzeugeDatum(const OXARationalNumber& tag, const OXARationalNumber& monat,
                     const OXARationalNumber& jahrhundert, const OXARationalNumber& jahrImJahrhundert)
{
    if (tag.isFehlerhaft() || monat.isFehlerhaft() || jahrhundert.isFehlerhaft() ||
        jahrImJahrhundert.isFehlerhaft()) {
        return OXADate::fehlerhaftesDatum();
    }
    const bool unbekannt =
        tag.hatRichtung() || monat.hatRichtung() || jahrhundert.hatRichtung() || jahrImJahrhundert.hatRichtung();
    const std::int64_t t = tag.getGanzzahl();
    const std::int64_t m = monat.getGanzzahl();
    const std::int64_t jh = jahrhundert.getGanzzahl();
    const std::int64_t jij = jahrImJahrhundert.getGanzzahl();
    // Century and year are limited before they are combined, which keeps the year below at 20000
    // or less in size, far from overflow. A year of 0 within the century is allowed, unlike a zero
    // day, month or century. Doubt about that year gives no content at all, whereas doubt about
    // the other parts only marks the date.
    if (t == 0 || m == 0 || jh == 0 || jahrImJahrhundert.hatRichtung() || !inBereich(jh, 0, 100) ||
        !inBereich(jij, -10000, 10000)) {
        return datumMitFlags(keinDatum(), unbekannt);
    }
    // Century 19 and year 99 give 1999, century 20 and year 0 give 2000; datumAusTeilen then
    // checks the full year against the calendar.
    return datumMitFlags(datumAusTeilen(t, m, jh * 100 + jij), unbekannt);
}

OXADate erzeugeZeit(const OXARationalNumber& stunde, const OXARationalNumber& minute,
                    const OXARationalNumber& sekunde)
{
    if (stunde.isFehlerhaft() || minute.isFehlerhaft() || sekunde.isFehlerhaft()) {
        return OXADate::fehlerhaftesDatum();
    }
    const bool unbekannt = stunde.hatRichtung() || minute.hatRichtung() || sekunde.hatRichtung();
    // Stricter than erzeugeDatum: one part in doubt is enough to leave the time without content,
    // though still marked unknown.
    if (unbekannt) {
        return datumMitFlags(keinDatum(), true);
    }
    const std::int64_t h = stunde.getGanzzahl();
    const std::int64_t m = minute.getGanzzahl();
    const std::int64_t s = sekunde.getGanzzahl();
    // Zero is a real value for all three parts, so 0, 0, 0 is midnight; hour 24 and second 60 give
    // no content.
    if (!inBereich(h, 0, 23) || !inBereich(m, 0, 59) || !inBereich(s, 0, 59)) {
        return datumMitFlags(keinDatum(), false);
    }
    return datumMitFlags(makeTime(static_cast<int>(h), static_cast<int>(m), static_cast<int>(s)), false);
}

// ---- date ranges -------------------------------------------------------------------

namespace {

// One range text read, with what reading it depended on, and its sides once computed.
struct GelesenerBereich {
    std::string text;
    std::string trenner;
    std::string muster;
    bool punktTagMonat;
    int jahr;
    int bereichsArt;
    // The start half and the end half as read, not yet completed to full dates.
    std::pair<TeilbekanntesDatum, TeilbekanntesDatum> teile;
    // Empty means not computed yet. A side that makes no date is stored as not-a-date-time, so
    // that outcome is remembered too.
    std::optional<ptime> anfang;
    std::optional<ptime> ende;

    // True only if every input of the reading is the same; an input added to the reading must be
    // added here, or a stored range would answer for a different request. The numbers are compared
    // before the strings because they are cheaper.
    bool gilt(const std::string& t, const std::string& tr, const std::string& m, bool p, int j, int a) const
    {
        return jahr == j && bereichsArt == a && punktTagMonat == p && text == t && muster == m && trenner == tr;
    }
};

} // namespace

ptime datumBereichGrenze(const std::string& text, const std::string& trenner, const std::string& muster,
                         bool punktTagMonat, int jahr, int bereichsArt, bool anfang)
{
    // Rules ask for both sides of a range, often of the same range texts in every
    // declaration ("01.01-31.12"), and each reading costs thousands of instructions. The
    // last ranges read are kept per thread (no lock) with everything the result depends
    // on; only short texts, and a few of them, so that hostile values keep nothing.
    static constexpr std::size_t kLaengstens = 64;
    // Slots are refilled in turn: the 17th range stored on a thread replaces the first.
    static constexpr std::size_t kAnzahl = 16;
    thread_local std::array<std::optional<GelesenerBereich>, kAnzahl> gelesen;
    thread_local std::size_t naechster = 0;
    GelesenerBereich* bereich = nullptr;
    for (std::optional<GelesenerBereich>& g : gelesen) {
        if (g && g->gilt(text, trenner, muster, punktTagMonat, jahr, bereichsArt)) {
            bereich = &*g;
            break;
        }
    }
    // Holds a range whose text is too long to keep. It is declared outside the block below because
    // bereich may point to it until the function returns.
    std::optional<GelesenerBereich> einmal;
    if (bereich == nullptr) {
        // Read before a slot is touched, so if this throws, the stored ranges and the next slot
        // stay as they were.
        std::pair<TeilbekanntesDatum, TeilbekanntesDatum> teile =
            parseDateRange(text, trenner, muster, punktTagMonat, jahr, bereichsArt);
        // The slot must be bound before naechster moves on below.
        std::optional<GelesenerBereich>& ziel = text.size() <= kLaengstens ? gelesen[naechster] : einmal;
        if (text.size() <= kLaengstens) {
            naechster = (naechster + 1) % kAnzahl;
        }
        ziel.emplace(GelesenerBereich{text, trenner, muster, punktTagMonat, jahr, bereichsArt, std::move(teile),
                                      std::nullopt, std::nullopt});
        bereich = &*ziel;
    }
    // Each side is computed on first request only; asking later for the other side reuses the
    // halves already read.
    std::optional<ptime>& seite = anfang ? bereich->anfang : bereich->ende;
    if (!seite) {
        const TeilbekanntesDatum& teil = anfang ? bereich->teile.first : bereich->teile.second;
        // If this throws, the side stays empty and the next request tries again.
        seite = teil.parsePartialDate(DatumGrenze::of(anfang), jahr);
    }
    // Returned by value, so the caller's result does not change when the slot is refilled.
    return *seite;
}

} // namespace korvelrules_51_0
