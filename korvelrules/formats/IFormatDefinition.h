#pragma once

// The format of a declaration field: formal check of a value, conversion between
// stored and display form, ordering, zero value and parameter queries.

#include <boost/any.hpp>

#include <string>

namespace korvelrules_51_0 {

class DarstellungsInformation;
class DarstellungsOptionen;
class FormatCheckContext;
class IDefdatenSteuernummer;
class IMetaDataValidierung;

// Result codes of check.
inline constexpr int kFormatGueltig = 0;
inline constexpr int kFormatFehler = 1;
inline constexpr int kFormatWarnung = 2;

// Formats are immutable after construction and shared by every check of their field.
class IFormatDefinition {
public:
    enum FormatTyp {
        ZAHL = 0,
        STRING = 1,
        DATUM = 2,
        DATUM_BEREICH = 3,
        JA = 4,
        JA_NEIN = 5,
        VORDEFINIERT = 6
    };

    virtual ~IFormatDefinition();
    // 0 valid, 1 an error was reported, 2 a warning was reported. The meta data
    // give the run's reference year; only the date formats read them.
    virtual int check(const FormatCheckContext& context, const IMetaDataValidierung* meta) const = 0;
    // Never null: a key the format does not know gives an empty value.
    virtual const boost::any* getParameter(const std::string& key) const;
    // The zero value in display form; empty but for numbers.
    virtual std::string getNullWert(const IMetaDataValidierung* meta, const DarstellungsInformation& info) const;
    virtual int getFormatTyp() const = 0;
    // Stored to display form (toDisplay) or back; unchanged by default.
    virtual std::string convert(const std::string& value, const DarstellungsOptionen& options, bool toDisplay,
                                IDefdatenSteuernummer* definitionData) const;
    // -1, 0 or 1.
    virtual int compare(const std::string& a, const std::string& b) const = 0;

protected:
    const boost::any* leererParameter() const { return &leererParameter_; }

private:
    boost::any leererParameter_;
};

} // namespace korvelrules_51_0
