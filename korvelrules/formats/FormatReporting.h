#pragma once

// The one reporting path of every format: field-name placeholders, the finding
// handed to the result sink, and the check result.

#include <string>

namespace korvelrules_51_0 {

class FormatCheckContext;
class IDaten;
class IErgebnis;
class IIdentifier;

// Unless suppress, hands the finding to addFehler under "formalePruefung" with the
// error key as rule id. 2 for "testIDNummer", the one warning, else 1.
int reportFormalError(IErgebnis* ergebnis, const std::string& errorKey, const IIdentifier* field,
                      const std::string& text, bool suppress);

// Fills "<fieldName>" and reports through the context's sink.
int reportFormatError(const std::string& errorKey, const std::string& text, const FormatCheckContext& context);

// Every "<fieldName>" becomes the printable path of the field.
std::string replaceFieldName(const std::string& text, const IDaten* daten, const IIdentifier* field);

// For a format's own error text: "$Feld.Wert$" becomes the value, then "$Feld$"
// becomes "$" + the printable path + "$".
std::string replaceFieldPlaceholders(const std::string& text, const IDaten* daten, const IIdentifier* field,
                                     const std::string& value);
std::string replaceFieldPlaceholders(const std::string& text, const FormatCheckContext& context);

} // namespace korvelrules_51_0
