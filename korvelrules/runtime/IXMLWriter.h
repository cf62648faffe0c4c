#pragma once
// Writer of field values as a declaration payload.

#include <map>
#include <string>

namespace korvelrules_51_0 {

class IDaten;
class IMurnDaten;

// Options of one write.
class XMLWriterModus {
public:
    XMLWriterModus() = default;
    XMLWriterModus(const XMLWriterModus&) = default;
    XMLWriterModus& operator=(const XMLWriterModus&) = default;
    virtual ~XMLWriterModus();

    // Must be empty.
    std::string vorsatz;
    // Escapes the five XML special characters in written values.
    bool escapeValues = false;
};

class IXMLWriter {
public:
    virtual ~IXMLWriter();
    // zusatzDaten must be null or empty; murn may be null.
    virtual std::string write(IDaten* daten, const std::map<std::string, std::string>* zusatzDaten, IMurnDaten* murn,
                              const XMLWriterModus& parameter, int reserviert) const = 0;
};

} // namespace korvelrules_51_0
