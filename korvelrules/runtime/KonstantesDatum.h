#pragma once
// A date constant of a rule: text and pattern read once, not on every evaluation.

#include <string>

#include "korvelrules/formats/TeilbekanntesDatum.h"
#include "korvelrules/runtime/OXADate.h"

namespace korvelrules_51_0 {

class KonstantesDatum {
public:
    KonstantesDatum(const std::string& text, const std::string& muster);

    // Whether the date takes the reference year (its pattern names no year).
    bool brauchtJahr() const { return brauchtJahr_; }
    // What reading the text with the pattern gives, a missing year taken from jahr: the
    // empty date for an empty text, no content when the text is no date.
    OXADate inJahr(int jahr) const;

private:
    TeilbekanntesDatum datum_;
    bool leer_;
    bool brauchtJahr_;
    // Without a year in the pattern: day and month as read in a leap year, where every
    // day of a month exists; tag_ is 0 when they cannot stand for the text in every year.
    int tag_;
    int monat_;
    // With a year in the pattern: the date itself.
    OXADate fest_;
};

} // namespace korvelrules_51_0
