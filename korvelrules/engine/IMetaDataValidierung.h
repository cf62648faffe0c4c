/*
 * Abstract interface whose queries are const; only the two setters for the allowed code points and
 * characters can be called on a non-const object alone. Lookups mostly take a field name or a
 * container path as text. Many answers are references or raw pointers, so an implementation must
 * hold the referenced objects in storage that outlives the call and cannot return a temporary.
 */
#pragma once
// The one query object through which a validation run learns about the form:
// names and versions, paths and unique names, repetitions, index fields, formats,
// mandatory-field texts and the characters the form allows. The engine never walks
// the metadata tree itself.

#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include <boost/date_time/posix_time/ptime.hpp>

namespace korvelrules_51_0 {

// Forward declarations are enough because these types appear here only as pointers and references;
// code that looks inside a returned object needs its header.
class IFormatDefinition;
class IMetaEntity;
class IMetaFeld;
class TrieNode;

class IMetaDataValidierung {
public:
    virtual ~IMetaDataValidierung();

    virtual void setErlaubteCodepoints(const std::unordered_set<unsigned>& codepoints) = 0;
    virtual void setErlaubteZeichen(const TrieNode& zeichen) = 0;
    virtual const std::unordered_set<unsigned>& getErlaubteCodepoints() const = 0;
    virtual const TrieNode& getErlaubteZeichen() const = 0;
    virtual const std::vector<std::string>& getUsbIndexFeldNamen() const = 0;
    virtual boost::posix_time::ptime getJahresbeginn() const = 0;
    virtual const std::string& getAnwendung() const = 0;
    virtual const std::string& getDatenart() const = 0;
    virtual bool isVZbasiert() const = 0;
    virtual const std::string& getVZ() const = 0;
    virtual const std::string& getAppVersion() const = 0;
    virtual const std::string& getVersion() const = 0;
    // A single char, so the separator has to fit in one byte.
    virtual char getDezimaltrenner() const = 0;
    // The record's year when the form is year-based, else 2000.
    virtual int getBezugsjahr() const = 0;
    virtual const std::string& getPfadName(const std::string& name) const = 0;
    virtual const std::string& getEindeutigenNamen(const std::string& name) const = 0;
    virtual bool istFeldDefiniert(const std::string& name) const = 0;
    virtual bool istContainerDefiniert(const std::string& pfad) const = 0;
    // Takes the metadata object itself, while the next two start from a field name or a container
    // path. The elements are long, the same type as the repetition indices of
    // IIdentifier::getIndices.
    virtual const std::vector<long>& getMaxIndices(const IMetaEntity* feld) const = 0;
    virtual const std::vector<long>& getMaxIndicesFeld(const std::string& name) const = 0;
    virtual const std::vector<long>& getMaxIndicesContainer(const std::string& pfad) const = 0;
    virtual int getFeldNummer(const std::string& name) const = 0;
    virtual bool istFeldEindeutigDefiniert(const std::string& name) const = 0;
    virtual bool istOhneA12DV() const = 0;
    virtual const std::vector<const IMetaFeld*>& getIndexFelder(const std::string& pfad) const = 0;
    virtual bool istIndexFeld(const std::string& name) const = 0;
    virtual bool hatIndexFelder() const = 0;
    virtual bool istExplizitPflicht(const std::string& name) const = 0;
    virtual const IMetaFeld* getMetaFeld(const std::string& name) const = 0;
    // Results go into the caller's set, which sorts the names and holds each one once; the next
    // two methods deliver theirs the same way.
    virtual void getKinder(std::set<std::string>& kinder, const std::string& pfad) const = 0;
    virtual void getKindContainer(std::set<std::string>& kinder, const std::string& pfad) const = 0;
    virtual void getKindFelder(std::set<std::string>& kinder, const std::string& pfad) const = 0;
    virtual int getMaxUsb(const std::string& name) const = 0;
    // Null when no field has that name.
    virtual IFormatDefinition* getFormatDefinition(const std::string& name) const = 0;
    virtual int getMaxZeile(const std::string& name) const = 0;
    // Returned by value, unlike the other text getters, so an implementation may build the text on
    // each call.
    virtual std::string getPflichtfeldText(const std::string& name) const = 0;
};

} // namespace korvelrules_51_0
