/*
 * Reads version texts into 16-bit components, prints them and orders them. Both text constructors
 * go through parse, which pads short input with zeros, while the other two fill four entries
 * directly. The getters, setters and compare rely on those four entries and index them without a
 * check. Ordering and printing look at the first four only, though parse keeps further numbers.
 */
#include "util/Version.h"

#include "util/Number.h"

#include <algorithm>
#include <ostream>

namespace tavo::util {

namespace {
constexpr char kCompatibilityVersion[] = "39.2.0.0";
constexpr int kComponentMax = 32767;
} // namespace

std::string getCompatibilityVersion()
{
    return kCompatibilityVersion;
}

Version::Version() : components_(4, 0) {}

Version::Version(const std::string& text)
{
    parse(text);
}

Version::Version(const char* text)
{
    parse(text != nullptr ? std::string(text) : std::string());
}

Version::Version(std::int16_t major, std::int16_t minor, std::int16_t build, std::int16_t revision)
    : components_{major, minor, build, revision}
{
}

Version::~Version() = default;

void Version::parse(const std::string& text)
{
    components_.clear();
    int value = 0;
    bool collecting = false;
    // The flag tells a real 0 from no digits at all: "1..0" gives 1 and 0, and the second dot adds
    // nothing.
    const auto flush = [&] {
        if (collecting) {
            components_.push_back(static_cast<std::int16_t>(value));
        }
        value = 0;
        collecting = false;
    };
    for (char c : text) {
        if (c < '0' || c > '9') {
            flush();
            continue;
        }
        // A number beyond the 16-bit range is cut to its largest value.
        value = std::min(kComponentMax, value * 10 + (c - '0'));
        collecting = true;
    }
    // A number that runs to the end of the text has no separator after it to store it.
    flush();
    // Must come before the padding, which hides how many numbers were read: "41, 2" becomes 41, 2,
    // 0, 0 and counts as incomplete.
    complete_ = components_.size() >= 4;
    while (components_.size() < 4) {
        components_.push_back(0);
    }
}

std::string Version::toString() const
{
    if (getMajor() == 0 && getMinor() == 0 && getBuild() == 0 && getRevision() == 0) {
        return std::string();
    }
    return util::toString(static_cast<int>(getMajor())) + ", " + util::toString(static_cast<int>(getMinor())) + ", "
           + util::toString(static_cast<int>(getBuild())) + ", " + util::toString(static_cast<int>(getRevision()));
}

int Version::compare(const Version& other) const
{
    // The first difference decides: 39, 2 against 39, 10 gives -1, whatever follows.
    for (std::size_t i = 0; i < 4; ++i) {
        if (components_[i] != other.components_[i]) {
            return components_[i] < other.components_[i] ? -1 : 1;
        }
    }
    return 0;
}

std::unique_ptr<Version> Version::productVersion()
{
    return std::make_unique<Version>(kProductVersion);
}

std::unique_ptr<Version> Version::fileVersion()
{
    return std::make_unique<Version>(kFileVersion);
}

std::ostream& operator<<(std::ostream& out, const Version& version)
{
    return out << version.toString();
}

} // namespace tavo::util
