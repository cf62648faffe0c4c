/*
 * Turns the raw display options into checked settings and routes date conversions through them.
 * The constructor does the checking, so a constructed object has a valid decimal separator setting
 * and its flags are settled. The format and conversion methods return their input unchanged when
 * there are no options and otherwise delegate to the date options. The separator, layout and
 * length queries delegate in both cases.
 */
#include "korvelrules/formats/DarstellungsOptionen.h"

#include "korvelrules/engine/EngineConstants.h"
#include "korvelrules/engine/KorvelRulesException.h"

namespace korvelrules_51_0 {

// The decimal separator starts as the standard one and is replaced when the options name another.
// The date options are built before the body runs, from the same information and the reference
// year, so an exception from them comes before the separator check.
DarstellungsOptionen::DarstellungsOptionen(char standardDezimalTrenner, const DarstellungsInformation& information,
                                           int bezugsjahr)
    : information_(information), datumsOptionen_(bezugsjahr, information), konvertiereSteuernummer_(false),
      konvertiereEnumerationen_(false), dezimalTrennerGegeben_(false), standardDezimalTrenner_(standardDezimalTrenner),
      dezimalTrenner_(standardDezimalTrenner)
{
    const std::string& dezimalTrenner = information.getWert(darstellung::DezimalTrenner);
    // A missing option arrives as the text "null", not as an empty text. An option that is present
    // but empty is therefore checked below and rejected.
    if (dezimalTrenner != "null") {
        if (dezimalTrenner != "." && dezimalTrenner != ",") {
            throw UngueltigeDarstellungsInformationException("Ungueltiger Dezimaltrenner '" + dezimalTrenner
                                                             + "' in Darstellungsinformation.");
        }
        // The check above leaves exactly "." or ",", so front() has a character to read and
        // nothing is cut off.
        dezimalTrenner_ = dezimalTrenner.front();
        dezimalTrennerGegeben_ = true;
    }
    wertWahr_ = information.getWert(darstellung::WertWahr);
    wertFalsch_ = information.getWert(darstellung::WertFalsch);
    // Just the exact text "j" switches a conversion on; "J" or the "null" of a missing option
    // leaves it off.
    konvertiereSteuernummer_ = information.getWert(darstellung::KonvertiereSteuernummer) == "j";
    konvertiereEnumerationen_ = information.getWert(darstellung::KonvertiereEnumerationen) == "j";
}

const char* DarstellungsOptionen::separatorPattern(int index)
{
    // The result is a piece of a regular expression, where a bare dot would match other characters
    // too; hence the escape. An index other than 0 gives the comma.
    return index == 0 ? "\\." : ",";
}

std::string DarstellungsOptionen::getDisplayDatumsformat(const std::string& pattern) const
{
    // Without options the display pattern is the format's own pattern, which matches the
    // conversions below: they then leave the value as it is. These shortcuts have to stay in step,
    // or the announced pattern and the converted text would differ.
    return keineOptionen() ? pattern : datumsOptionen_.getDisplayDatumsformat(pattern);
}

std::string DarstellungsOptionen::convertDatumToDisplay(const std::string& value, const std::string& pattern,
                                                        bool teilbekannt) const
{
    return keineOptionen() ? value : datumsOptionen_.convertDatumToDisplay(value, pattern, teilbekannt);
}

std::string DarstellungsOptionen::convertDatumFromDisplay(const std::string& value, const std::string& pattern,
                                                          bool teilbekannt) const
{
    // The same test as in convertDatumToDisplay, so without options a value goes out and comes
    // back unchanged.
    return keineOptionen() ? value : datumsOptionen_.convertDatumFromDisplay(value, pattern, teilbekannt);
}

std::string DarstellungsOptionen::convertDatumBereichToDisplay(const std::string& value, const std::string& pattern,
                                                               const std::string& formatSeparator,
                                                               int bereichsArt) const
{
    // Without options the range passes through whole: it is not split, and formatSeparator and
    // bereichsArt play no part.
    return keineOptionen() ? value
                           : datumsOptionen_.convertDatumBereichToDisplay(value, pattern, formatSeparator, bereichsArt);
}

std::string DarstellungsOptionen::convertDatumBereichFromDisplay(const std::string& value, const std::string& pattern,
                                                                 const std::string& formatSeparator,
                                                                 int bereichsArt) const
{
    return keineOptionen()
               ? value
               : datumsOptionen_.convertDatumBereichFromDisplay(value, pattern, formatSeparator, bereichsArt);
}

std::string DarstellungsOptionen::getDatumBereichTrenner(const std::string& formatSeparator) const
{
    // No shortcut here or in the layout and length queries below: they need an answer from the
    // date options even when the options are empty.
    return datumsOptionen_.getDatumBereichTrenner(formatSeparator);
}

bool DarstellungsOptionen::isPunktTagMonatFormat(const std::string& pattern) const
{
    return datumsOptionen_.isPunktTagMonatFormat(pattern);
}

int DarstellungsOptionen::getMaxLaengeDatum(const std::string& pattern) const
{
    return datumsOptionen_.getMaxLaengeDatum(pattern);
}

int DarstellungsOptionen::getMinLaengeDatum(const std::string& pattern) const
{
    return datumsOptionen_.getMinLaengeDatum(pattern);
}

int DarstellungsOptionen::getMaxLaengeDatumBereich(const std::string& pattern,
                                                   const std::string& formatSeparator) const
{
    return datumsOptionen_.getMaxLaengeDatumBereich(pattern, formatSeparator);
}

int DarstellungsOptionen::getMinLaengeDatumBereich(const std::string& pattern,
                                                   const std::string& formatSeparator) const
{
    return datumsOptionen_.getMinLaengeDatumBereich(pattern, formatSeparator);
}

} // namespace korvelrules_51_0
