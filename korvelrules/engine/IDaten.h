#pragma once
// The declaration's values by occurrence, and an iterator over them.

#include <string>

namespace korvelrules_51_0 {

class IIdentifier;

class IDatenIterator {
public:
    virtual ~IDatenIterator();
    // True while the iterator stands on a pair.
    virtual bool isValid() const = 0;
    virtual void next() = 0;
    // Owned by the data object; valid while the data are not changed.
    virtual const IIdentifier* getIdentifier() const = 0;
    virtual std::string getWert() const = 0;
};

class IDaten {
public:
    virtual ~IDaten();
    // The value of the occurrence; the empty text when there is none or the identifier is null.
    virtual std::string getWert(const IIdentifier* id) const = 0;
    // A printable location for log lines; the empty text for a null identifier.
    virtual std::string getPfad(const IIdentifier* id) const = 0;
    // A new iterator over all pairs, on the first pair; the caller deletes it.
    virtual IDatenIterator* createIterator() const = 0;
    // Stores a value. Data that cannot store values keep this body, which ignores the call.
    virtual void addWert(const IIdentifier* id, std::string wert);
};

} // namespace korvelrules_51_0
