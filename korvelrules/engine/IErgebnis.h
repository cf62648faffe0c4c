#pragma once
// Sink of the findings of a validation. The receiver copies what it keeps; the
// caller keeps its identifier.

#include <string>

namespace korvelrules_51_0 {

class IIdentifier;

class IErgebnis {
public:
    virtual ~IErgebnis();
    virtual void addInfo(const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
                         const std::string& text) = 0;
    virtual void addHinweis(const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
                            const std::string& text) = 0;
    virtual void addFehler(const std::string& regelPfad, const std::string& regelId, const IIdentifier* feld,
                           const std::string& text) = 0;
    // The number of addFehler calls so far.
    virtual int getAnzahlFehler() const = 0;
};

} // namespace korvelrules_51_0
