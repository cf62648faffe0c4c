#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "korvelrules/runtime/TextIndex.h"

namespace korvelrules_51_0 {
class IMetaDatenartVZApp;
}  // namespace korvelrules_51_0

namespace tavo::oxa2 {

// The field paths of a form as texts that live as long as the process and never change. An
// identifier whose name is one of them points to it instead of holding a copy of its own, so
// storing, copying and releasing the identifiers of a delivery make no copy of their path (paths
// are longer than a text holds without the heap). Names that are not paths of the form keep
// their own text, so no input can make the table grow.
class PfadTexte {
public:
    explicit PfadTexte(const std::vector<std::string>& pfade);
    PfadTexte(const PfadTexte&) = delete;
    PfadTexte& operator=(const PfadTexte&) = delete;

    // The table's text equal to name; null when the table has none.
    const std::string* finde(const std::string& name) const;
    std::size_t size() const { return texte_.size(); }

    // The table of the process; null until einrichten has run. Reading it takes no lock.
    static const PfadTexte* geteilt();
    // Builds the table of the process from the field paths of these metadata, once: a later
    // call, also with other metadata, keeps the first table (whose texts are as valid for any
    // form, only fewer names find theirs). Metadata that cannot list their fields leave no table.
    static void einrichten(const korvelrules_51_0::IMetaDatenartVZApp& meta);

private:
    // Sorted and unique in one array, never changed after construction: pointers to them stay
    // valid, and two of them compare as their addresses do (OXAIdentifier's order relies on it).
    std::vector<std::string> texte_;
    // Position in texte_ by text.
    korvelrules_51_0::TextIndex<std::size_t> positionen_;
};

}  // namespace tavo::oxa2
