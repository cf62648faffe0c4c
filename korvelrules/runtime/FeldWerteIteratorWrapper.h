#pragma once
// Walks the caller's values and traces the walk.

#include <string>

namespace korvelrules_51_0 {

class IDatenIterator;
class IIdentifier;
class ILogger;

class FeldWerteIteratorWrapper {
public:
    // The logger may be null; the iterator is owned.
    FeldWerteIteratorWrapper(ILogger* logger, IDatenIterator* iterator);
    FeldWerteIteratorWrapper(const FeldWerteIteratorWrapper&) = delete;
    FeldWerteIteratorWrapper& operator=(const FeldWerteIteratorWrapper&) = delete;
    virtual ~FeldWerteIteratorWrapper();

    bool isGueltig() const;
    // Throws std::runtime_error when the iterator is exhausted.
    const IIdentifier* getAktuellesElement() const;
    // The value of the current element, as the data answer it for its identifier (without
    // looking the identifier up again); the empty text when the iterator is exhausted.
    std::string getAktuellenWert() const;
    void weiterschalten();

private:
    bool traceAn() const;

    ILogger* logger_;
    IDatenIterator* iterator_;
};

} // namespace korvelrules_51_0
