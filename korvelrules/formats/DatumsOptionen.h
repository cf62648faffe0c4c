#pragma once

// The date part of the display options: the display pattern of a date pattern
// and the conversion of dates and date ranges between stored and display form.

#include "korvelrules/formats/TeilbekanntesDatum.h"

#include <string>
#include <vector>

namespace korvelrules_51_0 {

class DarstellungsInformation;

class DatumsOptionen {
public:
    // Throws UngueltigeDarstellungsInformationException for invalid options.
    DatumsOptionen(int bezugsjahr, const DarstellungsInformation& information);

    std::string getDisplayDatumsformat(const std::string& pattern) const;
    // The option, or the format's own separator when the option is not given.
    std::string getDatumBereichTrenner(const std::string& formatSeparator) const;
    // A day-month pattern shown with "." and the day before the month: such
    // values may carry a trailing "." ("31.12.").
    bool isPunktTagMonatFormat(const std::string& pattern) const;

    std::string convertDatumToDisplay(const std::string& value, const std::string& pattern, bool teilbekannt) const;
    std::string convertDatumFromDisplay(const std::string& value, const std::string& pattern,
                                        bool teilbekannt) const;
    std::string convertDatumBereichToDisplay(const std::string& value, const std::string& pattern,
                                             const std::string& formatSeparator, int bereichsArt) const;
    std::string convertDatumBereichFromDisplay(const std::string& value, const std::string& pattern,
                                               const std::string& formatSeparator, int bereichsArt) const;

    int getMaxLaengeDatum(const std::string& pattern) const;
    int getMinLaengeDatum(const std::string& pattern) const;
    int getMaxLaengeDatumBereich(const std::string& pattern, const std::string& formatSeparator) const;
    int getMinLaengeDatumBereich(const std::string& pattern, const std::string& formatSeparator) const;

    // 'J' year, 'M' month, 'T' day; throws std::runtime_error for any other letter.
    static DatumsBestandteil fromReihenfolgeLetter(char letter);

private:
    std::string convertFromDisplay(const std::string& value, const std::string& pattern, bool teilbekannt,
                                   int jahr) const;
    std::string convertToDisplay(const std::string& value, const std::string& pattern, bool teilbekannt,
                                 int jahr) const;

    std::string datumTrenner_;
    std::string datumBereichTrenner_;
    std::vector<DatumsBestandteil> datumReihenfolge_;
    bool datumNullenOptional_;
    int bezugsjahr_;
};

} // namespace korvelrules_51_0
