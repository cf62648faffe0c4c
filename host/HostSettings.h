#pragma once

#include <map>
#include <string>

#include "platform/tavoapi/ISettings.h"

namespace tavo::host {

// The host's settings (factory id 1), from key=value pairs.
class HostSettings final : public plugin2::iface::ISettings {
public:
    HostSettings();
    ~HostSettings() override;

    // One pair per line, "key=value"; blank lines and lines starting with '#'
    // are skipped; blanks around key and value are removed. A line without
    // '=' throws std::invalid_argument naming the line number.
    static HostSettings parse(const std::string& text);
    // One "key=value" pair, as given on a command line; throws
    // std::invalid_argument without '='.
    void setPair(const std::string& pair);
    void set(const std::string& key, const std::string& value);

    // 0 when the key is set.
    int getEinstellungText(const std::string& key, std::string& value) const override;
    // 0 when the key is set to a truth value ("true"/"false", "1"/"0",
    // "ja"/"nein"); 1 when absent, 2 when set to anything else.
    int getEinstellungBool(const std::string& key, bool& value) const override;

    const std::map<std::string, std::string>& values() const;

private:
    std::map<std::string, std::string> values_;
};

// Offers settings through factory id 1 (null: the creator answers null). Not
// owned; must stay alive until replaced or withdrawn.
void installSettings(HostSettings* settings);
void withdrawSettings();

}  // namespace tavo::host
