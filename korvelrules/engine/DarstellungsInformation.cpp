/*
 * Keeps the options in a map by name, so adding a name twice replaces its text, while a lookup of
 * an unknown name creates no entry.
 */
#include "korvelrules/engine/DarstellungsInformation.h"

#include <stdexcept>

namespace korvelrules_51_0 {

void DarstellungsInformation::add(const std::string& name, const std::string& wert) {
    if (name.empty())
        throw std::runtime_error("Ungueltiger (leerer) Schluessel fuer Darstellungsinformation (Schluessel = '" +
                                 name + "', Wert = '" + wert + "')");
    optionen_[name] = wert;
}

const std::string& DarstellungsInformation::getWert(const std::string& name) const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string nichtGesetzt = "null";
    const auto gefunden = optionen_.find(name);
    return gefunden == optionen_.end() ? nichtGesetzt : gefunden->second;
}

} // namespace korvelrules_51_0
