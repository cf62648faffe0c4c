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
#include <stdexcept>

namespace korvelrules_51_0 {

namespace {

std::string text(const char* wert)
{
    return wert == nullptr ? std::string() : std::string(wert);
}

int laengeOhneApostroph(const std::string& pattern)
{
    return static_cast<int>(std::count_if(pattern.begin(), pattern.end(), [](char c) { return c != '\''; }));
}

const boost::gregorian::date kGregorianischerKalender(1583, 10, 16);

} // namespace

std::string FormatDefinitionDatum::deutscheBuchstaben(const std::string& pattern)
{
    std::string result = boost::algorithm::replace_all_copy(pattern, "d", "T");
    boost::algorithm::replace_all(result, "y", "J");
    return result;
}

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
            i += kAmPm.size() - 1;
        } else if (zwischen[i] == 'M') {
            result += "MM";
        } else {
            result += zwischen[i];
        }
    }
    return result;
}

FormatDefinitionDatum::FormatDefinitionDatum(const FormatDefDatum& record)
    : feldtyp_(std::string("Datum")), format_(deutscheBuchstaben(text(record.muster))),
      laenge_(laengeOhneApostroph(text(record.muster))), muster_(text(record.muster)),
      jahrAb1900_(record.jahrAb1900), teilbekanntheit_(record.teilbekanntheit)
{
}

FormatDefinitionDatum::FormatDefinitionDatum(const std::string& muster, bool jahrAb1900, const std::string& feldtyp,
                                             const std::string& format, int laenge)
    : feldtyp_(feldtyp), format_(format), laenge_(laenge), muster_(muster), jahrAb1900_(jahrAb1900),
      teilbekanntheit_(0)
{
}

FormatDefinitionDatum::~FormatDefinitionDatum() = default;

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
    if (logger != nullptr && logger->isDebugEnabled()) {
        logger->debug("Validiere Datum <###> .");
    }
    const DarstellungsOptionen* optionen = context.getOptions();
    const std::string anzeigeMuster = optionen == nullptr ? muster_ : optionen->getDisplayDatumsformat(muster_);
    const std::string hinweis = formatHinweis(anzeigeMuster);

    TeilbekanntesDatum datum(context.getValue(), anzeigeMuster);
    datum.prepareForCheck(muster_, optionen != nullptr && optionen->isPunktTagMonatFormat(muster_),
                          meta == nullptr ? 2000 : meta->getBezugsjahr());

    if (isTeilbekannt()) {
        if (!isParsableDate(datum.getWert(), datum.getMuster())) {
            return meldeMitHinweis(fehlerkeys::DATUM_FORMAT_FALSCH, IFormaleFehlerConstants::DATUM_FORMAT_FALSCH,
                                   hinweis, context);
        }
        const std::string meldung = formalErrorText(datum.checkTeilbekanntheit(teilbekanntheit_));
        if (!meldung.empty()) {
            return reportFormatError(fehlerkeys::DATUM_FALSCH, meldung, context);
        }
        std::vector<DatumsBestandteil> gefuellt;
        datum.fillUnknownPartsForCheck(gefuellt);
    }

    boost::posix_time::ptime zeitpunkt;
    try {
        zeitpunkt = parseDateOrThrow(datum.getWert(), datum.getMuster());
    } catch (const std::runtime_error&) {
        return meldeMitHinweis(fehlerkeys::DATUM_FORMAT_FALSCH, IFormaleFehlerConstants::DATUM_FORMAT_FALSCH,
                               hinweis, context);
    }
    if (jahrAb1900_ && zeitpunkt.date().year() < 1900) {
        return meldeMitHinweis(fehlerkeys::DATUM_FALSCH, IFormaleFehlerConstants::DATUM_VOR_1900, hinweis, context);
    }
    if (zeitpunkt.date() < kGregorianischerKalender) {
        return meldeMitHinweis(fehlerkeys::DATUM_FALSCH, IFormaleFehlerConstants::DATUM_VOR_1583, hinweis, context);
    }
    return kFormatGueltig;
}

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

int FormatDefinitionDatum::compare(const std::string& a, const std::string& b) const
{
    const boost::posix_time::ptime ta = TeilbekanntesDatum(a, muster_).orderingDateTime();
    const boost::posix_time::ptime tb = TeilbekanntesDatum(b, muster_).orderingDateTime();
    if (ta < tb) {
        return -1;
    }
    return tb < ta ? 1 : 0;
}

FormatDefinitionDatumBereich::FormatDefinitionDatumBereich(const FormatDefDatumBereich& record)
    : FormatDefinitionDatum(text(record.muster), record.jahrAb1900, "DatumBereich",
                            deutscheBuchstaben(text(record.muster) + text(record.bereichTrenner) + text(record.muster)),
                            static_cast<int>(2 * text(record.muster).size() + text(record.bereichTrenner).size())),
      bereichTrenner_(text(record.bereichTrenner)), bereichsArt_(record.bereichsArt)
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
    const std::string hinweis = formatHinweis(anzeigeMuster + anzeigeTrenner + anzeigeMuster);
    const std::string& value = context.getValue();

    if (value.find(anzeigeTrenner) == std::string::npos) {
        return meldeMitHinweis(fehlerkeys::DATUM_BEREICH_TRENNER_FEHLT,
                               IFormaleFehlerConstants::DATUMBEREICH_FORMAT_FALSCH, hinweis, context);
    }
    const std::pair<std::string, std::string> haelften = splitDateRange(value, anzeigeTrenner);
    if (haelften.first.empty() || haelften.second.empty()) {
        return meldeMitHinweis(fehlerkeys::DATUM_BEREICH_FORMAT_FALSCH,
                               IFormaleFehlerConstants::DATUMBEREICH_FORMAT_FALSCH, hinweis, context);
    }
    boost::posix_time::ptime anfang;
    boost::posix_time::ptime ende;
    try {
        const std::pair<TeilbekanntesDatum, TeilbekanntesDatum> daten
            = parseDateRange(value, anzeigeTrenner, anzeigeMuster,
                             optionen != nullptr && optionen->isPunktTagMonatFormat(muster),
                             meta == nullptr ? 2000 : meta->getBezugsjahr(), bereichsArt_);
        anfang = parseDateOrThrow(daten.first.getWert(), daten.first.getMuster());
        ende = parseDateOrThrow(daten.second.getWert(), daten.second.getMuster());
    } catch (const std::exception&) {
        return meldeMitHinweis(fehlerkeys::DATUM_BEREICH_FORMAT_FALSCH,
                               IFormaleFehlerConstants::DATUMBEREICH_FORMAT_FALSCH, hinweis, context);
    }
    if (ende < anfang) {
        return meldeMitHinweis(fehlerkeys::DATUM_BEREICH_NICHT_GUELTIG,
                               IFormaleFehlerConstants::DATUMBEREICH_NICHT_GUELTIG, hinweis, context);
    }
    if (isJahrAb1900()) {
        if (anfang.date().year() < 1900) {
            return meldeMitHinweis(fehlerkeys::DATUM_BEREICH_DATUM_FALSCH,
                                   IFormaleFehlerConstants::DATUMBEREICH_VOR_1900, hinweis, context);
        }
        return kFormatGueltig;
    }
    if (anfang.date() < kGregorianischerKalender) {
        return meldeMitHinweis(fehlerkeys::DATUM_BEREICH_DATUM_FALSCH, IFormaleFehlerConstants::DATUMBEREICH_VOR_1583,
                               hinweis, context);
    }
    return kFormatGueltig;
}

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
    return FormatDefinitionDatum::compare(splitDateRange(a, bereichTrenner_).first,
                                          splitDateRange(b, bereichTrenner_).first);
}

} // namespace korvelrules_51_0
