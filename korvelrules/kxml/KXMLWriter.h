#pragma once
// Writer of field values as a declaration payload in the KXML convention: one element
// per path step, one leaf element per value, siblings in the order of the form's
// metadata, the root element with its namespace and version, and the attachments as
// a second top-level element.

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "korvelrules/runtime/IXMLWriter.h"

namespace korvelrules_51_0 {

class IMetaDatenartVZApp;
struct KXMLSchreibPlan;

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
    const KXMLSchreibPlan* plan() const;

    const IMetaDatenartVZApp* meta_;
    // Worked out from the metadata on the first write (they are complete only then) and
    // read by every write after it, on any thread, without a lock.
    mutable std::once_flag planFlag_;
    mutable std::unique_ptr<const KXMLSchreibPlan> plan_;
};

} // namespace korvelrules_51_0
