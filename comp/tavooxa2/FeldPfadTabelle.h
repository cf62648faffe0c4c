#pragma once

#include <string>

#include "korvelrules/runtime/TextIndex.h"

namespace korvelrules_51_0 {
class IMetaDatenartVZApp;
class IMetaFeld;
}  // namespace korvelrules_51_0

namespace tavo::oxa2 {

// What the pipeline asks the metadata about the path of every value of every block,
// worked out once for every field path of the metadata, which do not change: the
// inserted marker of the field and whether the path also names a group. Each answer is
// the one the metadata's own lookup of the path gives. A path it does not hold (one the
// metadata do not model as a field, or whose lookup failed) is left to the metadata.
class FeldPfadTabelle {
public:
    struct Eintrag {
        // The field carries the inserted marker "J" or "P".
        bool eingefuegt = false;
        // A group of the metadata has the same path.
        bool gruppe = false;
    };

    // Empty for metadata that cannot list their groups and fields.
    explicit FeldPfadTabelle(const korvelrules_51_0::IMetaDatenartVZApp& meta);

    const korvelrules_51_0::IMetaDatenartVZApp* getMeta() const { return meta_; }
    // Null when the path is not held.
    const Eintrag* suche(const std::string& pfad) const;

private:
    const korvelrules_51_0::IMetaDatenartVZApp* meta_;
    // Asked twice for every value of every block: a flat index, one load per lookup as a rule.
    korvelrules_51_0::TextIndex<Eintrag> eintraege_;
};

// The field's inserted marker is "J" or "P".
bool hatEingefuegtKennzeichen(const korvelrules_51_0::IMetaFeld& feld);

}  // namespace tavo::oxa2
