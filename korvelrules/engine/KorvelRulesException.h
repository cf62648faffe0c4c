#pragma once
// The engine's exception family. Everything here is a std::runtime_error, so the
// generated rules, which catch that type, turn a failure at rule time into a finding
// instead of aborting the run.

#include <stdexcept>
#include <string>

namespace korvelrules_51_0 {

// Base of the engine exceptions that carry the identity of the form being processed.
// Each identity text is empty when the thrower does not know it. Never thrown itself.
class KorvelRulesException : public std::runtime_error {
public:
    KorvelRulesException(const std::string& anwendung, const std::string& appVersion, const std::string& datenart,
                         const std::string& message);
    KorvelRulesException(const KorvelRulesException&) = default;
    KorvelRulesException& operator=(const KorvelRulesException&) = default;
    ~KorvelRulesException() override;

    virtual std::string getMessage() const;

    const std::string& getAnwendung() const { return anwendung_; }
    const std::string& getAppVersion() const { return appVersion_; }
    const std::string& getDatenart() const { return datenart_; }

private:
    std::string anwendung_;
    std::string appVersion_;
    std::string datenart_;
};

// Failure of the payload reader or writer.
class XMLException : public KorvelRulesException {
public:
    using KorvelRulesException::KorvelRulesException;
    XMLException(const XMLException&) = default;
    XMLException& operator=(const XMLException&) = default;
    ~XMLException() override;
};

// A validation run that cannot go on (for example a failing application condition).
class ValidatorException : public KorvelRulesException {
public:
    using KorvelRulesException::KorvelRulesException;
    ValidatorException(const ValidatorException&) = default;
    ValidatorException& operator=(const ValidatorException&) = default;
    ~ValidatorException() override;
};

// A field value that cannot be converted between stored and display form.
class FormalUngueltigException : public std::runtime_error {
public:
    explicit FormalUngueltigException(const std::string& message);
    FormalUngueltigException(const FormalUngueltigException&) = default;
    FormalUngueltigException& operator=(const FormalUngueltigException&) = default;
    ~FormalUngueltigException() override;
};

class IMetaEntity;

// A metadata key outside the key list of the asked object.
class SchluesselNichtDefiniertException : public std::runtime_error {
public:
    explicit SchluesselNichtDefiniertException(const std::string& message);
    // entity: the object that refused the key (not owned).
    SchluesselNichtDefiniertException(const std::string& message, const std::string& schluessel,
                                      const IMetaEntity* entity);
    SchluesselNichtDefiniertException(const SchluesselNichtDefiniertException&) = default;
    SchluesselNichtDefiniertException& operator=(const SchluesselNichtDefiniertException&) = default;
    ~SchluesselNichtDefiniertException() override;

    const std::string& getSchluessel() const { return schluessel_; }
    const IMetaEntity* getEntity() const { return entity_; }

private:
    std::string schluessel_;
    const IMetaEntity* entity_ = nullptr;
};

// A field or container that the form's rule set does not define. A run-time error, so
// that a rule asking for one reports a finding instead of aborting the run.
class NichtDefiniertException : public std::runtime_error {
public:
    explicit NichtDefiniertException(const std::string& message);
    NichtDefiniertException(const NichtDefiniertException&) = default;
    NichtDefiniertException& operator=(const NichtDefiniertException&) = default;
    ~NichtDefiniertException() override;
};

// A display option whose value cannot be used.
class UngueltigeDarstellungsInformationException : public std::runtime_error {
public:
    explicit UngueltigeDarstellungsInformationException(const std::string& message);
    UngueltigeDarstellungsInformationException(const UngueltigeDarstellungsInformationException&) = default;
    UngueltigeDarstellungsInformationException& operator=(const UngueltigeDarstellungsInformationException&) =
        default;
    ~UngueltigeDarstellungsInformationException() override;
};

// The integer part of an invalid exact number was asked for.
class DivisionByZero : public std::runtime_error {
public:
    explicit DivisionByZero(const std::string& message);
    DivisionByZero(const DivisionByZero&) = default;
    DivisionByZero& operator=(const DivisionByZero&) = default;
    ~DivisionByZero() override;
};

} // namespace korvelrules_51_0
