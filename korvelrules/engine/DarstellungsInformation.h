#pragma once
// Display options of a validation run: how values convert between stored and shown form.

#include <map>
#include <string>

namespace korvelrules_51_0 {

class DarstellungsInformation {
public:
    // Sets an option; the last call for a name wins. An empty name throws std::runtime_error
    // naming the name and the value, and leaves the options unchanged.
    void add(const std::string& name, const std::string& wert);
    // The value stored under the name, or the text "null" when the name was never added.
    const std::string& getWert(const std::string& name) const;

    const std::map<std::string, std::string>& getOptionen() const { return optionen_; }

private:
    std::map<std::string, std::string> optionen_;
};

} // namespace korvelrules_51_0
