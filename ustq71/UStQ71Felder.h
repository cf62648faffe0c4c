#pragma once

#include <optional>
#include <string>

#include "comp/tavooxa2/FeldPfadTabelle.h"
#include "comp/tavooxa2/OXAIdentifier.h"

namespace korvelrules_51_0 {
class IMetaDatenartVZApp;
}

namespace tavo::ustq71 {

// The form's fields that reading and the pipeline address on every delivery, resolved
// from the metadata once: the notice fields of the first block, the fields the
// enrichments fill, what the pipeline asks about every field path and the mapping text.
struct UStQ71Felder {
    // Throws what oxa2::createIdentifierByName throws for a field the metadata lack.
    explicit UStQ71Felder(const korvelrules_51_0::IMetaDatenartVZApp& meta);

    // The metadata they were resolved from; they serve only those.
    const korvelrules_51_0::IMetaDatenartVZApp* meta;
    oxa2::OXAIdentifier copyright;
    oxa2::OXAIdentifier bescheid;
    oxa2::OXAIdentifier artRueckuebermittlung;
    oxa2::OXAIdentifier adresseRueckuebermittlung;
    oxa2::OXAIdentifier schluesselRueckuebermittlung;
    oxa2::OXAIdentifier bundesfinanzamtsnummer;
    oxa2::OXAIdentifier informationsteil;
    oxa2::OXAIdentifier hinweisUStBescheid;
    // What the pipeline asks about every value's path.
    oxa2::FeldPfadTabelle pfade;
    // The mapping text every block gets; none when the metadata refuse it, and the step
    // then asks them itself (and reports what they throw).
    std::optional<std::string> mappingInfo;
};

}  // namespace tavo::ustq71
