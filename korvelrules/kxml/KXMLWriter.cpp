/*
 * Checks the arguments of a write and leaves the text itself to a KXMLWriterInternal built for
 * that one call. Writes on the same writer share the metadata and a plan derived from it, which
 * the first write that passes its checks works out.
 */
#include "korvelrules/kxml/KXMLWriter.h"

#include <stdexcept>

#include <boost/any.hpp>

#include "korvelrules/engine/EngineConstants.h"
#include "korvelrules/kxml/KXMLWriterInternal.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"

namespace korvelrules_51_0 {

KXMLWriter::KXMLWriter(const IMetaDatenartVZApp* meta) : meta_(meta)
{
    if (meta_ == nullptr) {
        throw std::invalid_argument("The given IMetaDatenartVZApp must not be null.");
    }
    // The pointer form of any_cast yields null for another type, so a setting that is no bool is
    // refused like false.
    const bool* a12dv = boost::any_cast<bool>(&meta_->getWert(keys::A12DV));
    if (a12dv == nullptr || !*a12dv) {
        throw std::invalid_argument("The given IMetaDatenartVZApp must not correspond to an H model.");
    }
}

KXMLWriter::~KXMLWriter() = default;

const KXMLSchreibPlan* KXMLWriter::plan() const
{
    // A caught exception still completes the call_once, so a failed plan is not tried again: plan_
    // stays null and later writes get null too.
    std::call_once(planFlag_, [this] {
        try {
            plan_ = KXMLWriterInternal::plane(*meta_);
        } catch (const std::exception&) {
            // Without a plan every write asks the metadata itself and reports what they throw.
            plan_.reset();
        }
    });
    return plan_.get();
}

std::string KXMLWriter::write(IDaten* daten, const std::map<std::string, std::string>* zusatzDaten, IMurnDaten* murn,
                              const XMLWriterModus& parameter, int) const
{
    if (zusatzDaten != nullptr && !zusatzDaten->empty()) {
        throw std::invalid_argument("The parameter 'zusatzDaten' must be empty or null.");
    }
    if (!parameter.vorsatz.empty()) {
        throw std::invalid_argument("The parameter 'vorsatz' inside the parameter 'parameter' must be empty.");
    }
    if (daten == nullptr) {
        throw std::invalid_argument("The parameter 'daten' must not be null.");
    }
    KXMLWriterInternal intern(*meta_, plan());
    return intern.write(*daten, murn, parameter);
}

} // namespace korvelrules_51_0
