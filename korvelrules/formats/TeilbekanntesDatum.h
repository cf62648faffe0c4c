#pragma once

// Partially known dates: a date text with its pattern in which unknown parts are
// written as zeros ("00.05.2023"), and the sides toward which unknown parts are
// completed.

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <string>
#include <vector>

namespace korvelrules_51_0 {

// One part of a date pattern: its letter and the text that marks it unknown.
class DatumsBestandteil {
public:
    constexpr DatumsBestandteil(char buchstabe, const char* nullText) : buchstabe_(buchstabe), nullText_(nullText) {}

    char getBuchstabe() const { return buchstabe_; }
    std::string getNullText() const { return nullText_; }
    bool isIn(const std::string& muster) const { return muster.find(buchstabe_) != std::string::npos; }
    bool operator==(const DatumsBestandteil& other) const { return buchstabe_ == other.buchstabe_; }
    bool operator!=(const DatumsBestandteil& other) const { return !(*this == other); }

    static const DatumsBestandteil JAHR;
    static const DatumsBestandteil MONAT;
    static const DatumsBestandteil TAG;
    static const DatumsBestandteil STUNDE;

private:
    char buchstabe_;
    const char* nullText_;
};

// The side toward which unknown parts are completed.
class DatumGrenze {
public:
    static const DatumGrenze ANFANG;
    static const DatumGrenze ENDE;

    static const DatumGrenze& of(bool anfang) { return anfang ? ANFANG : ENDE; }
    int getWert() const { return wert_; }
    std::string getMonatText() const { return wert_ == 0 ? "01" : "12"; }
    bool operator==(const DatumGrenze& other) const { return wert_ == other.wert_; }

private:
    constexpr explicit DatumGrenze(int wert) : wert_(wert) {}
    int wert_;
};

// The first character of the pattern that is not 'M', 'd' or 'y'; empty when none.
std::string dateSeparatorOf(const std::string& muster);

class TeilbekanntesDatum {
public:
    TeilbekanntesDatum(std::string wert, std::string muster);

    const std::string& getWert() const { return wert_; }
    const std::string& getMuster() const { return muster_; }

    // Throws std::runtime_error when the pattern's pieces do not hold a letter it has.
    std::string getDatePart(const DatumsBestandteil& part) const;
    bool setDatePart(const DatumsBestandteil& part, const std::string& text);
    bool setDatePartIfUnknown(const DatumsBestandteil& part, const std::string& text);
    bool isPartUnknown(const DatumsBestandteil& part) const;
    bool isYearUnknown() const;

    void appendMissingYear(int year);
    void appendMissingMonthAndDay(const DatumGrenze& grenze);
    void alignTrailingSeparator();

    // Unknown day and month become "01", an unknown year "2000"; the parts so
    // filled are appended to the list.
    void fillUnknownPartsForCheck(std::vector<DatumsBestandteil>& gefuellt);
    void restoreUnknownParts(const std::vector<DatumsBestandteil>& gefuellt);
    void fillUnknownMonthAndDay(const DatumGrenze& grenze);

    // These complete a copy; not-a-date-time when it does not make a date.
    boost::posix_time::ptime parsePartialDate(const DatumGrenze& grenze, int year) const;
    boost::posix_time::ptime parseDateWithYear(int year) const;

    void prepareForCheck(const std::string& ownPattern, bool punktTagMonat, int year);

    // 0 or the runtime formal error of the broken rule. Throws std::runtime_error
    // for an unknown kind.
    int checkTeilbekanntheit(int kind) const;

    // Partially known dates order after every fully known date of the same day,
    // fewer known parts later.
    boost::posix_time::ptime orderingDateTime() const;

private:
    std::string separator() const { return dateSeparatorOf(muster_); }
    int pieceIndex(const DatumsBestandteil& part, const std::string& sep) const;

    std::string wert_;
    std::string muster_;
};

} // namespace korvelrules_51_0
