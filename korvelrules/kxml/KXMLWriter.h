#pragma once
// Writer of field values as a declaration payload in the KXML convention: one element
// per path step, one leaf element per value, siblings in the order of the form's
// metadata, the root element with its namespace and version, and the attachments as
// a second top-level element.

#include <map>
#include <string>

#include "korvelrules/runtime/IXMLWriter.h"

namespace korvelrules_51_0 {

class IMetaDatenartVZApp;

class KXMLWriter : public IXMLWriter {
public:
    // The metadata is not owned. Throws std::invalid_argument for metadata whose "A12DV"
    // is false.
    explicit KXMLWriter(const IMetaDatenartVZApp* meta);
    ~KXMLWriter() override;

    // The payload text without XML declaration. Every refusal is std::invalid_argument,
    // and nothing is written then: additional data or a header text given, a value the
    // metadata does not model, an identifier with fewer indices than path steps or with
    // an index below 1, equally named siblings whose indices are not exactly 1 to n.
    std::string write(IDaten* daten, const std::map<std::string, std::string>* zusatzDaten, IMurnDaten* murn,
                      const XMLWriterModus& parameter, int reserviert) const override;

private:
    const IMetaDatenartVZApp* meta_;
};

} // namespace korvelrules_51_0
