/*
 * Implements the engine's exceptions, which hand their message to std::runtime_error and keep
 * further details in members of their own. XMLException and ValidatorException inherit the
 * constructor of KorvelRulesException; the others derive directly from std::runtime_error, so a
 * handler for KorvelRulesException does not catch them.
 */
#include "korvelrules/engine/KorvelRulesException.h"

namespace korvelrules_51_0 {

// The identity texts do not enter what(); a handler that wants to show them has to read the
// getters.
KorvelRulesException::KorvelRulesException(const std::string& anwendung, const std::string& appVersion,
                                           const std::string& datenart, const std::string& message)
    : std::runtime_error(message), anwendung_(anwendung), appVersion_(appVersion), datenart_(datenart) {}

KorvelRulesException::~KorvelRulesException() = default;

std::string KorvelRulesException::getMessage() const { return what(); }

XMLException::~XMLException() = default;
ValidatorException::~ValidatorException() = default;

FormalUngueltigException::FormalUngueltigException(const std::string& message) : std::runtime_error(message) {}
FormalUngueltigException::~FormalUngueltigException() = default;

// Leaves the key empty and the entity null, so handlers must test getEntity() before using it.
SchluesselNichtDefiniertException::SchluesselNichtDefiniertException(const std::string& message)
    : std::runtime_error(message) {}
// Copies of the exception share the bare entity pointer, so the object must outlive every handler
// that dereferences it.
SchluesselNichtDefiniertException::SchluesselNichtDefiniertException(const std::string& message,
                                                                     const std::string& schluessel,
                                                                     const IMetaEntity* entity)
    : std::runtime_error(message), schluessel_(schluessel), entity_(entity) {}
SchluesselNichtDefiniertException::~SchluesselNichtDefiniertException() = default;

NichtDefiniertException::NichtDefiniertException(const std::string& message) : std::runtime_error(message) {}
NichtDefiniertException::~NichtDefiniertException() = default;

UngueltigeDarstellungsInformationException::UngueltigeDarstellungsInformationException(const std::string& message)
    : std::runtime_error(message) {}
UngueltigeDarstellungsInformationException::~UngueltigeDarstellungsInformationException() = default;

DivisionByZero::DivisionByZero(const std::string& message) : std::runtime_error(message) {}
DivisionByZero::~DivisionByZero() = default;

} // namespace korvelrules_51_0
