#pragma once
// Folds of rule values over the occurrences of a repeated field. A combiner takes one
// value at a time and knows how an occurrence that was not there to be folded can move
// its result (a sum of amounts may be larger when an amount is missing). Every rule
// operation starts from a fresh combiner.

#include <set>

#include "korvelrules/runtime/OXADate.h"
#include "korvelrules/runtime/OXARationalNumber.h"
#include "korvelrules/runtime/OXAString.h"

namespace korvelrules_51_0 {

class IFormatDefinition;

template <typename V, typename R>
class Combiner {
public:
    virtual ~Combiner();
    // The erroneous result of the combiner's kind.
    virtual R getStartwert() const = 0;
    // unsicher: some reference of the walk carries a filter.
    virtual R getErgebnis(bool unsicher) const = 0;
    // format is the referenced field's format (may be null); fehlendeNullen treats a flagged
    // zero (how an empty number arrives) as a missing value.
    virtual void add(const V& wert, const IFormatDefinition* format, bool fehlendeNullen) = 0;
    // At least one occurrence the references name was not there to be folded.
    virtual void markiereFehlend(const IFormatDefinition* format) = 0;
};

template <typename V, typename R>
Combiner<V, R>::~Combiner() = default;

extern template class Combiner<OXARationalNumber, OXARationalNumber>;
extern template class Combiner<OXADate, OXADate>;
extern template class Combiner<OXAString, OXAString>;
extern template class Combiner<OXADate, OXARationalNumber>;
extern template class Combiner<OXAString, OXARationalNumber>;

class NumberCombiner : public Combiner<OXARationalNumber, OXARationalNumber> {
public:
    NumberCombiner();
    ~NumberCombiner() override;

    OXARationalNumber getStartwert() const override;
    OXARationalNumber getErgebnis(bool unsicher) const override;
    void add(const OXARationalNumber& wert, const IFormatDefinition* format, bool fehlendeNullen) override;
    void markiereFehlend(const IFormatDefinition* format) override;

    // Joins a new value into the current one, in place: a sum adds without copying numbers.
    virtual void verknuepfe(const OXARationalNumber& wert) = 0;
    // A missing occurrence can make the true result larger.
    virtual bool kannFehlendesVergroessern() const = 0;
    // A missing occurrence of a field with this format can make the true result smaller.
    virtual bool pruefeFormat(const IFormatDefinition* format) const = 0;

    class SummeCombiner;
    class MaxWertCombiner;
    class MinWertCombiner;
    class FirstValueCombinerNumber;

protected:
    bool fehlend_;
    bool kannKleinerWerden_;
    bool nochKeinWert_;
    OXARationalNumber aktuell_;
};

class NumberCombiner::SummeCombiner : public NumberCombiner {
public:
    ~SummeCombiner() override;
    void verknuepfe(const OXARationalNumber& wert) override;
    bool kannFehlendesVergroessern() const override { return true; }
    // Whether the field's number format allows negative values; true for other formats.
    bool pruefeFormat(const IFormatDefinition* format) const override;
};

class NumberCombiner::MaxWertCombiner : public NumberCombiner {
public:
    ~MaxWertCombiner() override;
    void verknuepfe(const OXARationalNumber& wert) override;
    bool kannFehlendesVergroessern() const override { return true; }
    bool pruefeFormat(const IFormatDefinition*) const override { return false; }
};

class NumberCombiner::MinWertCombiner : public NumberCombiner {
public:
    ~MinWertCombiner() override;
    void verknuepfe(const OXARationalNumber& wert) override;
    bool kannFehlendesVergroessern() const override { return false; }
    bool pruefeFormat(const IFormatDefinition*) const override { return true; }
};

class NumberCombiner::FirstValueCombinerNumber : public NumberCombiner {
public:
    ~FirstValueCombinerNumber() override;
    void verknuepfe(const OXARationalNumber& wert) override;
    bool kannFehlendesVergroessern() const override { return nochKeinWert_ && fehlend_; }
    bool pruefeFormat(const IFormatDefinition*) const override { return nochKeinWert_ && fehlend_; }
};

class DateCombiner : public Combiner<OXADate, OXADate> {
public:
    DateCombiner();
    ~DateCombiner() override;

    OXADate getStartwert() const override;
    OXADate getErgebnis(bool unsicher) const override;
    void add(const OXADate& wert, const IFormatDefinition* format, bool fehlendeNullen) override;
    void markiereFehlend(const IFormatDefinition* format) override;
    // The choice between the current value and a new one.
    virtual OXADate waehle(const OXADate& wert) const = 0;

    class MaxValueCombiner;
    class MinValueCombiner;

protected:
    OXADate aktuell_;
    bool fehlend_;
};

class DateCombiner::MaxValueCombiner : public DateCombiner {
public:
    ~MaxValueCombiner() override;
    OXADate waehle(const OXADate& wert) const override { return aktuell_.spaeteres(wert); }
};

class DateCombiner::MinValueCombiner : public DateCombiner {
public:
    ~MinValueCombiner() override;
    OXADate waehle(const OXADate& wert) const override { return aktuell_.frueheres(wert); }
};

class FirstValueCombinerDate : public Combiner<OXADate, OXADate> {
public:
    FirstValueCombinerDate();
    ~FirstValueCombinerDate() override;

    OXADate getStartwert() const override;
    OXADate getErgebnis(bool unsicher) const override;
    void add(const OXADate& wert, const IFormatDefinition* format, bool fehlendeNullen) override;
    void markiereFehlend(const IFormatDefinition* format) override;

private:
    boost::posix_time::ptime zeitpunkt_;
    bool unbekannt_;
    bool fehlerhaft_;
    bool fehlend_;
};

class FirstValueCombinerString : public Combiner<OXAString, OXAString> {
public:
    FirstValueCombinerString();
    ~FirstValueCombinerString() override;

    OXAString getStartwert() const override;
    OXAString getErgebnis(bool unsicher) const override;
    void add(const OXAString& wert, const IFormatDefinition* format, bool fehlendeNullen) override;
    void markiereFehlend(const IFormatDefinition* format) override;

private:
    OXAString aktuell_;
    bool erster_;
};

// The order of numbers by value alone (equal numbers are one element whatever their
// flags); invalid numbers come first and are equal to each other.
struct ZahlOrdnung {
    bool operator()(const OXARationalNumber& a, const OXARationalNumber& b) const;
};

template <typename T>
struct WertOrdnung {
    bool operator()(const T& a, const T& b) const { return a < b; }
};

template <>
struct WertOrdnung<OXARationalNumber> : ZahlOrdnung {};

// Counts the different values with content.
template <typename T>
class NumberOfDifferentValuesCombiner : public Combiner<T, OXARationalNumber> {
public:
    NumberOfDifferentValuesCombiner() : fehlend_(false) {}
    ~NumberOfDifferentValuesCombiner() override;

    OXARationalNumber getStartwert() const override { return OXARationalNumber::fehlerhafteNull(); }
    OXARationalNumber getErgebnis(bool unsicher) const override;
    void add(const T& wert, const IFormatDefinition* format, bool fehlendeNullen) override;
    void markiereFehlend(const IFormatDefinition*) override { fehlend_ = true; }

private:
    std::set<T, WertOrdnung<T>> werte_;
    bool fehlend_;
};

extern template class NumberOfDifferentValuesCombiner<OXADate>;
extern template class NumberOfDifferentValuesCombiner<OXARationalNumber>;
extern template class NumberOfDifferentValuesCombiner<OXAString>;

} // namespace korvelrules_51_0
