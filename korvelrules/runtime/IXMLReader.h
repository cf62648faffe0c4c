#pragma once
// Reader of a declaration payload into field values.

#include <string>
#include <utility>
#include <vector>

namespace korvelrules_51_0 {

class IDaten;
class ILogger;
class IMurnDaten;
class ISteuerungsInformation;

// What the caller of a read fills in; the pointers are not owned.
struct KXMLReadContext {
    ISteuerungsInformation* steuerungsInformation = nullptr;
    // Receives every field value.
    IDaten* daten = nullptr;
    // Not used by the reader.
    void* unbenutzt = nullptr;
    // Receives the alias values of the fields; may be null.
    IDaten* aliasDaten = nullptr;
    // Receives the receipt-reference data; may be null.
    IMurnDaten* murnDaten = nullptr;
};

// (key, text) findings that did not stop the reading.
using KXMLMeldungen = std::vector<std::pair<std::string, std::string>>;

class IXMLReader {
public:
    virtual ~IXMLReader();
    virtual void read(const std::string& nutzdaten, KXMLReadContext* context, ILogger* logger,
                      KXMLMeldungen& meldungen) const = 0;
};

} // namespace korvelrules_51_0
