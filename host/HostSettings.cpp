/*
 * Parses key=value text into a map and answers lookups from it. parse hands the lines that hold
 * content to setPair, which trims and stores through set, so a repeated key keeps its last value.
 * Lookups report failure by their return code and then leave the output argument untouched. The
 * creator hands out the installed object itself, not a copy.
 */
#include "host/HostSettings.h"

#include <atomic>
#include <sstream>
#include <stdexcept>

#include "platform/tavoapi/FactoryRegistry.h"

namespace tavo::host {

namespace iface = plugin2::iface;

namespace {

constexpr unsigned int kSettingsFactoryId = 1;

std::atomic<HostSettings*> g_settings{nullptr};

void* createSettings(iface::IHostContext*)
{
    return static_cast<iface::ISettings*>(g_settings.load());
}

std::string trimmed(const std::string& text)
{
    // Including '\r' lets text with Windows line ends parse the same way, as std::getline cuts
    // only at '\n'.
    const char* const blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return std::string();
    }
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

}  // namespace

HostSettings::HostSettings() = default;

HostSettings::~HostSettings() = default;

HostSettings HostSettings::parse(const std::string& text)
{
    HostSettings settings;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before the skip, so the number in an error message matches the line in the text,
        // blank and comment lines included.
        ++number;
        const std::string content = trimmed(line);
        if (content.empty() || content[0] == '#') {
            continue;
        }
        try {
            settings.setPair(content);
        } catch (const std::invalid_argument&) {
            throw std::invalid_argument("settings line " + std::to_string(number) + ": expected key=value");
        }
    }
    return settings;
}

void HostSettings::setPair(const std::string& pair)
{
    const auto eq = pair.find('=');
    // Only the first '=' splits: "a=b=c" stores "b=c" under "a". "a=" stores an empty value, while
    // "=b" throws.
    if (eq == std::string::npos || trimmed(pair.substr(0, eq)).empty()) {
        throw std::invalid_argument("expected key=value, got '" + pair + "'");
    }
    set(trimmed(pair.substr(0, eq)), trimmed(pair.substr(eq + 1)));
}

void HostSettings::set(const std::string& key, const std::string& value)
{
    // Stores both texts as given; trimming happens only in setPair.
    values_[key] = value;
}

int HostSettings::getEinstellungText(const std::string& key, std::string& value) const
{
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return 1;
    }
    value = it->second;
    return 0;
}

int HostSettings::getEinstellungBool(const std::string& key, bool& value) const
{
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return 1;
    }
    const std::string& text = it->second;
    // The comparison is exact, so "True" or "JA" ends in the result 2.
    if (text == "true" || text == "1" || text == "ja") {
        value = true;
        return 0;
    }
    if (text == "false" || text == "0" || text == "nein") {
        value = false;
        return 0;
    }
    return 2;
}

const std::map<std::string, std::string>& HostSettings::values() const
{
    return values_;
}

void installSettings(HostSettings* settings)
{
    g_settings.store(settings);
    iface::setFactoryFuncById(kSettingsFactoryId, &createSettings);
}

void withdrawSettings()
{
    iface::setFactoryFuncById(kSettingsFactoryId, nullptr);
    g_settings.store(nullptr);
}

}  // namespace tavo::host
