#pragma once
// Receipt-reference data of a payload, and an iterator over its values.

#include <string>

namespace korvelrules_51_0 {

class IIdentifier;

class IMurnDatenIterator {
public:
    virtual ~IMurnDatenIterator();
    virtual bool isValid() const = 0;
    virtual void next() = 0;
    // Owned by the data object.
    virtual const IIdentifier* getIdentifier() const = 0;
    virtual std::string getWert() const = 0;
};

class IMurnDaten {
public:
    virtual ~IMurnDaten();
    // Empty when absent or for a null identifier.
    virtual std::string getWert(const IIdentifier* id) const = 0;
    // Replaces an earlier value of the same identifier.
    virtual void addWert(const IIdentifier* id, const std::string& wert) = 0;
    virtual std::string getMurnId() const = 0;
    virtual void setMurnId(const std::string& murnId) = 0;
    virtual std::string getVerifikationsId() const = 0;
    virtual void setVerifikationsId(const std::string& verifikationsId) = 0;
    // New; the caller deletes it.
    virtual IMurnDatenIterator* createIterator() const = 0;
};

} // namespace korvelrules_51_0
