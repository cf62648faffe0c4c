/*
 * Checks, converts and orders check box values, either with a single true value or with a true and
 * a false one. The constructors copy the texts of the record and box them once, so that
 * getParameter can hand out pointers into the format object. check expects the value in display
 * form and compares it with the texts of the run's options, while convert translates between those
 * texts and the record's own. Both treat the option text "null" as not set: check then falls back
 * to the record's text and convert leaves that text as it is.
 */
#include "korvelrules/formats/FormatDefinitionJa.h"

#include "korvelrules/engine/EngineConstants.h"
#include "korvelrules/formats/DarstellungsOptionen.h"
#include "korvelrules/formats/FehlerLookup.h"
#include "korvelrules/formats/FormatCheckContext.h"
#include "korvelrules/formats/FormatReporting.h"

#include <boost/algorithm/string/replace.hpp>

#include <algorithm>

namespace korvelrules_51_0 {

namespace {

// Compared as a four-letter text, not as a null pointer; an empty option text therefore counts as
// set.
const std::string kNull = "null";

std::string text(const char* wert)
{
    return wert == nullptr ? std::string() : std::string(wert);
}

// The options may be missing, so the pointer is tested before a text is read. With "X" in the
// record and "Ja" in the options the result is "Ja"; with "null" in the options it is "X".
std::string effektivWahr(const FormatCheckContext& context, const std::string& wahr)
{
    const DarstellungsOptionen* optionen = context.getOptions();
    return optionen == nullptr || optionen->getWertWahr() == kNull ? wahr : optionen->getWertWahr();
}

std::string effektivFalsch(const FormatCheckContext& context, const std::string& falsch)
{
    const DarstellungsOptionen* optionen = context.getOptions();
    return optionen == nullptr || optionen->getWertFalsch() == kNull ? falsch : optionen->getWertFalsch();
}

} // namespace

// wahrParameter_ and laenge_ are derived from wahr_, which works because wahr_ is declared before
// them in the class; keep that order. A true value "X" gives length 1, a null text in the record
// gives an empty string and length 0.
FormatDefinitionJa::FormatDefinitionJa(const FormatDefJa& record)
    : feldtyp_(std::string("Ja")), wahr_(text(record.wahr)), wahrParameter_(wahr_),
      laenge_(static_cast<int>(wahr_.size()))
{
}

FormatDefinitionJa::~FormatDefinitionJa() = default;

int FormatDefinitionJa::check(const FormatCheckContext& context, const IMetaDataValidierung*) const
{
    const std::string wahr = effektivWahr(context, wahr_);
    if (context.getValue() == wahr) {
        return kFormatGueltig;
    }
    const std::string meldung
        = boost::algorithm::replace_all_copy(formalErrorText(IFormaleFehlerConstants::JA_FALSCH), "<trueValue>", wahr);
    return reportFormatError(fehlerkeys::FELD_JA_FALSCH, meldung, context);
}

const boost::any* FormatDefinitionJa::getParameter(const std::string& key) const
{
    // With one permitted text both limits are the same. They count the bytes of the record's text
    // and do not follow a display text from the options.
    if (key == keys::MinLaenge || key == keys::MaxLaenge) {
        return &laenge_;
    }
    if (key == keys::Feldtyp) {
        return &feldtyp_;
    }
    if (key == darstellung::WertWahr) {
        return &wahrParameter_;
    }
    return IFormatDefinition::getParameter(key);
}

std::string FormatDefinitionJa::convert(const std::string& value, const DarstellungsOptionen& options,
                                        bool toDisplay, IDefdatenSteuernummer*) const
{
    // An empty value has to stay empty: the return below does not look at the value and would turn
    // it into the true text.
    if (value.empty() || options.getWertWahr() == kNull) {
        return value;
    }
    return toDisplay ? options.getWertWahr() : wahr_;
}

int FormatDefinitionJa::compare(const std::string&, const std::string&) const
{
    return 0;
}

// The limits span both texts, so "Ja" and "Nein" give 2 and 4. As above, the texts must be
// declared before the members derived from them.
FormatDefinitionJaNein::FormatDefinitionJaNein(const FormatDefJaNein& record)
    : feldtyp_(std::string("JaNein")), wahr_(text(record.wahr)), falsch_(text(record.falsch)),
      wahrParameter_(wahr_), falschParameter_(falsch_),
      minLaenge_(static_cast<int>(std::min(wahr_.size(), falsch_.size()))),
      maxLaenge_(static_cast<int>(std::max(wahr_.size(), falsch_.size())))
{
}

FormatDefinitionJaNein::~FormatDefinitionJaNein() = default;

int FormatDefinitionJaNein::check(const FormatCheckContext& context, const IMetaDataValidierung*) const
{
    const std::string wahr = effektivWahr(context, wahr_);
    const std::string falsch = effektivFalsch(context, falsch_);
    if (context.getValue() == wahr || context.getValue() == falsch) {
        return kFormatGueltig;
    }
    // The message names the texts in force for this run, so it matches what the comparison above
    // accepted.
    std::string meldung = boost::algorithm::replace_all_copy(
        formalErrorText(IFormaleFehlerConstants::JANEIN_FALSCH), "<trueValue>", wahr);
    boost::algorithm::replace_all(meldung, "<falseValue>", falsch);
    return reportFormatError(fehlerkeys::FELD_JA_NEIN_FALSCH, meldung, context);
}

const boost::any* FormatDefinitionJaNein::getParameter(const std::string& key) const
{
    if (key == keys::MinLaenge) {
        return &minLaenge_;
    }
    if (key == keys::MaxLaenge) {
        return &maxLaenge_;
    }
    if (key == keys::Feldtyp) {
        return &feldtyp_;
    }
    if (key == darstellung::WertWahr) {
        return &wahrParameter_;
    }
    if (key == darstellung::WertFalsch) {
        return &falschParameter_;
    }
    return IFormatDefinition::getParameter(key);
}

std::string FormatDefinitionJaNein::convert(const std::string& value, const DarstellungsOptionen& options,
                                            bool toDisplay, IDefdatenSteuernummer*) const
{
    if (value.empty()) {
        return value;
    }
    const std::string& anzeigeWahr = options.getWertWahr();
    const std::string& anzeigeFalsch = options.getWertFalsch();
    // The tests below look at value and write to result, so a value that matches neither text
    // comes back unchanged.
    std::string result = value;
    if (toDisplay) {
        if (anzeigeWahr != kNull && value == wahr_) {
            result = anzeigeWahr;
        }
        if (anzeigeFalsch != kNull && value == falsch_) {
            result = anzeigeFalsch;
        }
        return result;
    }
    if (anzeigeWahr != kNull && value == anzeigeWahr) {
        // The value equals the display text as a whole here, so the replacement swaps the complete
        // value and not a part of it.
        boost::algorithm::replace_all(result, anzeigeWahr, wahr_);
    }
    if (anzeigeFalsch != kNull && value == anzeigeFalsch) {
        boost::algorithm::replace_all(result, anzeigeFalsch, falsch_);
    }
    return result;
}

int FormatDefinitionJaNein::compare(const std::string& a, const std::string& b) const
{
    // With a true and b not, this gives 0 - 1 = -1, so a comes first. Two values that are both not
    // the true one give 0, even if they differ.
    return (b == wahr_ ? 1 : 0) - (a == wahr_ ? 1 : 0);
}

} // namespace korvelrules_51_0
