/*
 * Keeps the display options of a run in checked form for code that shows or reads values. Simple
 * settings are answered from fields filled once by the constructor, other keys from the stored
 * options, and date questions by the date options held inside. The public methods are const, so
 * queries leave the settings as they were built.
 */
#pragma once

// The validated display options of one validation run.

#include "korvelrules/engine/DarstellungsInformation.h"
#include "korvelrules/formats/DatumsOptionen.h"

#include <string>

namespace korvelrules_51_0 {

// The reference year goes into the date options at construction and has no setter here, so another
// year needs another object.
class DarstellungsOptionen {
public:
    // Throws UngueltigeDarstellungsInformationException for invalid options.
    DarstellungsOptionen(char standardDezimalTrenner, const DarstellungsInformation& information, int bezugsjahr);

    bool isKonvertiereEnumerationen() const { return konvertiereEnumerationen_; }
    bool isKonvertiereSteuernummer() const { return konvertiereSteuernummer_; }
    // Tells a given separator from the fallback, which getDezimalTrenner cannot do: with the
    // standard ',' and the option ",", both cases return ','.
    bool hasDezimalTrenner() const { return dezimalTrennerGegeben_; }
    char getDezimalTrenner() const { return dezimalTrenner_; }
    char getStandardDezimalTrenner() const { return standardDezimalTrenner_; }
    // Tests for "not a point", so a standard separator other than '.' counts as a comma when no
    // option is given.
    bool isDezimalKomma() const { return dezimalTrenner_ != '.'; }
    // The text "null" when not given.
    const std::string& getWertWahr() const { return wertWahr_; }
    const std::string& getWertFalsch() const { return wertFalsch_; }
    // The text "null" when not given.
    const std::string& getWert(const std::string& key) const { return information_.getWert(key); }

    std::string getDisplayDatumsformat(const std::string& pattern) const;
    std::string convertDatumToDisplay(const std::string& value, const std::string& pattern, bool teilbekannt) const;
    std::string convertDatumFromDisplay(const std::string& value, const std::string& pattern,
                                        bool teilbekannt) const;
    std::string convertDatumBereichToDisplay(const std::string& value, const std::string& pattern,
                                             const std::string& formatSeparator, int bereichsArt) const;
    std::string convertDatumBereichFromDisplay(const std::string& value, const std::string& pattern,
                                               const std::string& formatSeparator, int bereichsArt) const;
    std::string getDatumBereichTrenner(const std::string& formatSeparator) const;
    bool isPunktTagMonatFormat(const std::string& pattern) const;
    int getMaxLaengeDatum(const std::string& pattern) const;
    int getMinLaengeDatum(const std::string& pattern) const;
    int getMaxLaengeDatumBereich(const std::string& pattern, const std::string& formatSeparator) const;
    int getMinLaengeDatumBereich(const std::string& pattern, const std::string& formatSeparator) const;

    // The decimal separator as a pattern piece: 0 an escaped ".", 1 ",".
    static const char* separatorPattern(int index);

private:
    // Looks at the whole option set, not just at date keys: one entry for the decimal separator is
    // enough to send dates through the date options.
    bool keineOptionen() const { return information_.getOptionen().empty(); }

    // Held by value, because getWert and keineOptionen still read it after the constructor's
    // argument may be gone.
    DarstellungsInformation information_;
    DatumsOptionen datumsOptionen_;
    bool konvertiereSteuernummer_;
    bool konvertiereEnumerationen_;
    bool dezimalTrennerGegeben_;
    std::string wertWahr_;
    std::string wertFalsch_;
    // Stays as passed in even when an option overrides dezimalTrenner_, so both separators remain
    // available.
    char standardDezimalTrenner_;
    char dezimalTrenner_;
};

} // namespace korvelrules_51_0
