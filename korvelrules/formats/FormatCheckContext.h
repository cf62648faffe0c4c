#pragma once

// What one formal check of one value needs to know about its run.

#include <string>
#include <utility>

namespace korvelrules_51_0 {

class DarstellungsOptionen;
class IDaten;
class IDefdatenSteuernummer;
class IErgebnis;
class IIdentifier;
class ValidationLogger;

// A plain value; the objects behind the pointers belong to the run and must
// outlive the check.
class FormatCheckContext {
public:
    FormatCheckContext(std::string value, const IIdentifier* field, IErgebnis* ergebnis, bool suppress,
                       const DarstellungsOptionen* options, IDefdatenSteuernummer* definitionData,
                       ValidationLogger* logger, const IDaten* daten);

    // The value as stored in the declaration data.
    const std::string& getValue() const { return value_; }
    // Hands the value back to the caller that gave it, once the check is done; the
    // context holds the empty text afterwards.
    std::string nimmWert() { return std::move(value_); }
    const IIdentifier* getField() const { return field_; }
    IErgebnis* getErgebnis() const { return ergebnis_; }
    // True: findings do not reach the result sink, the check result stays.
    bool isSuppress() const { return suppress_; }
    const DarstellungsOptionen* getOptions() const { return options_; }
    // Null when the run has no tax-office definition data.
    IDefdatenSteuernummer* getDefinitionData() const { return definitionData_; }
    ValidationLogger* getLogger() const { return logger_; }
    const IDaten* getDaten() const { return daten_; }

private:
    std::string value_;
    const IIdentifier* field_;
    IErgebnis* ergebnis_;
    bool suppress_;
    const DarstellungsOptionen* options_;
    IDefdatenSteuernummer* definitionData_;
    ValidationLogger* logger_;
    const IDaten* daten_;
};

} // namespace korvelrules_51_0
