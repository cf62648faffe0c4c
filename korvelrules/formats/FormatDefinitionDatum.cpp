/*
 * Checks, converts and orders dates and date ranges by the pattern of a format record. A check
 * reads the text with the display pattern if options are given and otherwise with the stored one,
 * stops at the first finding and returns what reporting it yields, or kFormatGueltig. The range
 * class reuses the pattern, the year flag and the reporting helper of the date class but runs its
 * own check on both halves. Hints for the stored pattern are built once in the constructor, those
 * for a differing display pattern only when a finding needs them.
 */
#include "korvelrules/formats/FormatDefinitionDatum.h"

#include "korvelrules/engine/EngineConstants.h"
#include "korvelrules/engine/IMetaDataValidierung.h"
#include "korvelrules/engine/ValidationLogger.h"
#include "korvelrules/formats/DarstellungsOptionen.h"
#include "korvelrules/formats/DatumBereich.h"
#include "korvelrules/formats/DatumsMuster.h"
#include "korvelrules/formats/FehlerLookup.h"
#include "korvelrules/formats/FormatCheckContext.h"
#include "korvelrules/formats/FormatReporting.h"
#include "korvelrules/formats/TeilbekanntesDatum.h"

#include <boost/algorithm/string/replace.hpp>

#include <algorithm>
#include <exception>

namespace korvelrules_51_0 {

namespace {

// Building a std::string from a null pointer is undefined, so a null text in a record counts as
// empty.
std::string text(const char* wert)
{
    return wert == nullptr ? std::string() : std::string(wert);
}

// Apostrophes only quote literal letters in a pattern and do not appear in a value:
// "yyyy-MM-dd'T'HH" has 15 characters but describes values of 13.
int laengeOhneApostroph(const std::string& pattern)
{
    return static_cast<int>(std::count_if(pattern.begin(), pattern.end(), [](char c) { return c != '\''; }));
}

const boost::gregorian::date kGregorianischerKalender(1583, 10, 16);

} // namespace

// Used for the format parameter: "dd.MM.yyyy" becomes "TT.MM.JJJJ". The month letter is the same
// in both languages, so it needs no replacement.
std::string FormatDefinitionDatum::deutscheBuchstaben(const std::string& pattern)
{
    std::string result = boost::algorithm::replace_all_copy(pattern, "d", "T");
    boost::algorithm::replace_all(result, "y", "J");
    return result;
}

// First reduces day and month to one letter, then doubles them, so that "d.M.yyyy" and
// "dd.MM.yyyy" both give "TT.MM.JJJJ". The steps depend on their order: MM is reduced before
// "AM/PM" is inserted, and doubling comes last.
std::string FormatDefinitionDatum::formatHinweis(const std::string& displayPattern)
{
    std::string zwischen = boost::algorithm::replace_all_copy(displayPattern, "dd", "d");
    boost::algorithm::replace_all(zwischen, "d", "TT");
    boost::algorithm::replace_all(zwischen, "MM", "M");
    boost::algorithm::replace_all(zwischen, "y", "J");
    boost::algorithm::replace_all(zwischen, "a", "AM/PM");
    // Every month letter is shown doubled; the "M" of an inserted "AM/PM" stays.
    static const std::string kAmPm = "AM/PM";
    std::string result;
    for (std::size_t i = 0; i < zwischen.size(); ++i) {
        if (zwischen.compare(i, kAmPm.size(), kAmPm) == 0) {
            result += kAmPm;
            // Skips the marker just copied; the loop adds the last of its five characters itself.
            i += kAmPm.size() - 1;
        } else if (zwischen[i] == 'M') {
            result += "MM";
        } else {
            result += zwischen[i];
        }
    }
    return result;
}

// hinweis_ is built from the member muster_, which must therefore be declared before it in the
// class; the order in this list has no effect. The explicit std::string makes the boost::any hold
// that type, as a later any_cast needs the exact type.
FormatDefinitionDatum::FormatDefinitionDatum(const FormatDefDatum& record)
    : feldtyp_(std::string("Datum")), format_(deutscheBuchstaben(text(record.muster))),
      laenge_(laengeOhneApostroph(text(record.muster))), muster_(text(record.muster)),
      jahrAb1900_(record.jahrAb1900), teilbekanntheit_(record.teilbekanntheit), hinweis_(formatHinweis(muster_))
{
}

// For the range class, which supplies its own type name, format and length. Its record has no
// setting for partly known dates, so that value is fixed at 0.
FormatDefinitionDatum::FormatDefinitionDatum(const std::string& muster, bool jahrAb1900, const std::string& feldtyp,
                                             const std::string& format, int laenge)
    : feldtyp_(feldtyp), format_(format), laenge_(laenge), muster_(muster), jahrAb1900_(jahrAb1900),
      teilbekanntheit_(0), hinweis_(formatHinweis(muster_))
{
}

FormatDefinitionDatum::~FormatDefinitionDatum() = default;

// Fetches the text by number, puts the hint in place of the format placeholder and reports it. The
// result of reportFormatError becomes the result of the check.
int FormatDefinitionDatum::meldeMitHinweis(const char* errorKey, int fehlerId, const std::string& hinweis,
                                           const FormatCheckContext& context) const
{
    return reportFormatError(
        errorKey, boost::algorithm::replace_all_copy(formalErrorText(fehlerId), getFormatPlatzhalter(), hinweis),
        context);
}

int FormatDefinitionDatum::check(const FormatCheckContext& context, const IMetaDataValidierung* meta) const
{
    ValidationLogger* logger = context.getLogger();
    // The logger may be null. The message carries a fixed mark instead of the date, so the value
    // does not enter the log here.
    if (logger != nullptr && logger->isDebugEnabled()) {
        logger->debug("Validiere Datum <###> .");
    }
    const DarstellungsOptionen* optionen = context.getOptions();
    const std::string anzeigeMuster = optionen == nullptr ? muster_ : optionen->getDisplayDatumsformat(muster_);
    // The hint is only worded for a finding: valid values are the common case.
    const auto melde = [&](const char* errorKey, int fehlerId) {
        return meldeMitHinweis(errorKey, fehlerId, anzeigeMuster == muster_ ? hinweis_ : formatHinweis(anzeigeMuster),
                               context);
    };

    TeilbekanntesDatum datum(context.getValue(), anzeigeMuster);
    // Without metadata the reference year is 2000. From here on the text and the pattern are read
    // back from datum, not from the context.
    datum.prepareForCheck(muster_, optionen != nullptr && optionen->isPunktTagMonatFormat(muster_),
                          meta == nullptr ? 2000 : meta->getBezugsjahr());

    // The order matters for a partly known date: it must fit the pattern before its missing parts
    // are judged, and the gaps must be filled before the strict parse below.
    if (isTeilbekannt()) {
        if (!isParsableDate(datum.getWert(), datum.getMuster())) {
            return melde(fehlerkeys::DATUM_FORMAT_FALSCH, IFormaleFehlerConstants::DATUM_FORMAT_FALSCH);
        }
        // checkTeilbekanntheit answers with an error number. For 0 the lookup returns the empty
        // text, so an empty meldung means that the date passed.
        const std::string meldung = formalErrorText(datum.checkTeilbekanntheit(teilbekanntheit_));
        if (!meldung.empty()) {
            return reportFormatError(fehlerkeys::DATUM_FALSCH, meldung, context);
        }
        std::vector<DatumsBestandteil> gefuellt;
        // Called for its effect on datum; the list of filled parts is not used afterwards.
        datum.fillUnknownPartsForCheck(gefuellt);
    }

    // Not fitting the pattern and impossible parts are the same finding; telling them
    // apart by exception would cost more than the whole check of a valid value.
    const boost::posix_time::ptime zeitpunkt = parseValidDate(datum.getWert(), datum.getMuster());
    if (zeitpunkt.is_not_a_date_time()) {
        return melde(fehlerkeys::DATUM_FORMAT_FALSCH, IFormaleFehlerConstants::DATUM_FORMAT_FALSCH);
    }
    // Tested before the calendar limit, so a field with this flag reports the year 1850 as before
    // 1900. Once this test has passed, the next one cannot fail for such a field.
    if (jahrAb1900_ && zeitpunkt.date().year() < 1900) {
        return melde(fehlerkeys::DATUM_FALSCH, IFormaleFehlerConstants::DATUM_VOR_1900);
    }
    if (zeitpunkt.date() < kGregorianischerKalender) {
        return melde(fehlerkeys::DATUM_FALSCH, IFormaleFehlerConstants::DATUM_VOR_1583);
    }
    return kFormatGueltig;
}

// The pointers lead to members, so they are valid only while this definition lives. Minimum and
// maximum length share one value because the pattern fixes the length.
const boost::any* FormatDefinitionDatum::getParameter(const std::string& key) const
{
    if (key == keys::MinLaenge || key == keys::MaxLaenge) {
        return &laenge_;
    }
    if (key == keys::Feldtyp) {
        return &feldtyp_;
    }
    if (key == keys::Format) {
        return &format_;
    }
    return IFormatDefinition::getParameter(key);
}

std::string FormatDefinitionDatum::convert(const std::string& value, const DarstellungsOptionen& options,
                                           bool toDisplay, IDefdatenSteuernummer*) const
{
    if (value.empty()) {
        return value;
    }
    return toDisplay ? options.convertDatumToDisplay(value, muster_, isTeilbekannt())
                     : options.convertDatumFromDisplay(value, muster_, isTeilbekannt());
}

// Both texts are read with the stored pattern, not a display pattern, so values must be converted
// from display form before they are compared.
int FormatDefinitionDatum::compare(const std::string& a, const std::string& b) const
{
    const boost::posix_time::ptime ta = TeilbekanntesDatum(a, muster_).orderingDateTime();
    const boost::posix_time::ptime tb = TeilbekanntesDatum(b, muster_).orderingDateTime();
    if (ta < tb) {
        return -1;
    }
    return tb < ta ? 1 : 0;
}

// The length is twice the pattern plus the separator: "dd.MM.yyyy" with "-" gives 10 + 1 + 10 =
// 21. The base class is built before bereichTrenner_ exists, so its arguments must take the
// separator from the record.
FormatDefinitionDatumBereich::FormatDefinitionDatumBereich(const FormatDefDatumBereich& record)
    : FormatDefinitionDatum(text(record.muster), record.jahrAb1900, "DatumBereich",
                            deutscheBuchstaben(text(record.muster) + text(record.bereichTrenner) + text(record.muster)),
                            static_cast<int>(2 * text(record.muster).size() + text(record.bereichTrenner).size())),
      bereichTrenner_(text(record.bereichTrenner)), bereichsArt_(record.bereichsArt),
      bereichHinweis_(formatHinweis(text(record.muster) + bereichTrenner_ + text(record.muster)))
{
}

FormatDefinitionDatumBereich::~FormatDefinitionDatumBereich() = default;

int FormatDefinitionDatumBereich::check(const FormatCheckContext& context, const IMetaDataValidierung* meta) const
{
    const DarstellungsOptionen* optionen = context.getOptions();
    const std::string& muster = getDatumsformat();
    const std::string anzeigeMuster = optionen == nullptr ? muster : optionen->getDisplayDatumsformat(muster);
    const std::string anzeigeTrenner
        = optionen == nullptr ? bereichTrenner_ : optionen->getDatumBereichTrenner(bereichTrenner_);
    const auto melde = [&](const char* errorKey, int fehlerId) {
        // The hint built in the constructor fits only if both pattern and separator are unchanged;
        // a different separator alone already calls for a new one.
        const bool eigenesFormat = anzeigeMuster == muster && anzeigeTrenner == bereichTrenner_;
        return meldeMitHinweis(errorKey, fehlerId,
                               eigenesFormat ? bereichHinweis_
                                             : formatHinweis(anzeigeMuster + anzeigeTrenner + anzeigeMuster),
                               context);
    };
    const std::string& value = context.getValue();

    if (value.find(anzeigeTrenner) == std::string::npos) {
        return melde(fehlerkeys::DATUM_BEREICH_TRENNER_FEHLT, IFormaleFehlerConstants::DATUMBEREICH_FORMAT_FALSCH);
    }
    const std::pair<std::string, std::string> haelften = splitDateRange(value, anzeigeTrenner);
    // Catches a range with nothing on one side of the separator before any date is parsed.
    if (haelften.first.empty() || haelften.second.empty()) {
        return melde(fehlerkeys::DATUM_BEREICH_FORMAT_FALSCH, IFormaleFehlerConstants::DATUMBEREICH_FORMAT_FALSCH);
    }
    boost::posix_time::ptime anfang;
    boost::posix_time::ptime ende;
    try {
        const std::pair<TeilbekanntesDatum, TeilbekanntesDatum> daten
            = parseDateRange(value, anzeigeTrenner, anzeigeMuster,
                             optionen != nullptr && optionen->isPunktTagMonatFormat(muster),
                             meta == nullptr ? 2000 : meta->getBezugsjahr(), bereichsArt_);
        anfang = parseValidDate(daten.first.getWert(), daten.first.getMuster());
        ende = parseValidDate(daten.second.getWert(), daten.second.getMuster());
    } catch (const std::exception&) {
        // A failure while splitting or parsing becomes the same finding as an impossible date.
        // Marking the start alone is enough, since the test below looks at both.
        anfang = boost::posix_time::ptime(boost::posix_time::not_a_date_time);
    }
    if (anfang.is_not_a_date_time() || ende.is_not_a_date_time()) {
        return melde(fehlerkeys::DATUM_BEREICH_FORMAT_FALSCH, IFormaleFehlerConstants::DATUMBEREICH_FORMAT_FALSCH);
    }
    // Equal dates pass, so a range may cover a single day.
    if (ende < anfang) {
        return melde(fehlerkeys::DATUM_BEREICH_NICHT_GUELTIG, IFormaleFehlerConstants::DATUMBEREICH_NICHT_GUELTIG);
    }
    // Testing the start is enough for both limits, because the end is known not to lie before it.
    // With the flag set, the 1900 limit is the stricter one and the other is not needed.
    if (isJahrAb1900()) {
        if (anfang.date().year() < 1900) {
            return melde(fehlerkeys::DATUM_BEREICH_DATUM_FALSCH, IFormaleFehlerConstants::DATUMBEREICH_VOR_1900);
        }
        return kFormatGueltig;
    }
    if (anfang.date() < kGregorianischerKalender) {
        return melde(fehlerkeys::DATUM_BEREICH_DATUM_FALSCH, IFormaleFehlerConstants::DATUMBEREICH_VOR_1583);
    }
    return kFormatGueltig;
}

// An empty value stays empty in both directions and does not reach the options, which would
// otherwise have to split it.
std::string FormatDefinitionDatumBereich::convert(const std::string& value, const DarstellungsOptionen& options,
                                                  bool toDisplay, IDefdatenSteuernummer*) const
{
    if (value.empty()) {
        return value;
    }
    return toDisplay ? options.convertDatumBereichToDisplay(value, getDatumsformat(), bereichTrenner_, bereichsArt_)
                     : options.convertDatumBereichFromDisplay(value, getDatumsformat(), bereichTrenner_, bereichsArt_);
}

int FormatDefinitionDatumBereich::compare(const std::string& a, const std::string& b) const
{
    // Ranges are ordered by their start alone, so two with the same start and different ends give
    // 0. The class name in the call is needed: without it the method would call itself without
    // end.
    return FormatDefinitionDatum::compare(splitDateRange(a, bereichTrenner_).first,
                                          splitDateRange(b, bereichTrenner_).first);
}

} // namespace korvelrules_51_0
