#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace tavo::util {

/// The compatibility version reported to the host: "39.2.0.0".
std::string getCompatibilityVersion();

/// The product and file version texts of the library's version resource.
inline constexpr char kProductVersion[] = "2024, 41, 2, 4";
inline constexpr char kFileVersion[] = "41, 2, 4, 0";

/// A four-part version "major, minor, build, revision".
class Version
{
public:
    Version();
    /// Every run of digits is one component (at most 32767); the other characters separate them.
    explicit Version(const std::string& text);
    explicit Version(const char* text);
    Version(std::int16_t major, std::int16_t minor, std::int16_t build, std::int16_t revision);
    virtual ~Version();
    Version(const Version&) = default;
    Version& operator=(const Version&) = default;

    /// The parsed text held at least four numbers.
    bool isComplete() const { return complete_; }
    std::int16_t getMajor() const { return components_[0]; }
    std::int16_t getMinor() const { return components_[1]; }
    std::int16_t getBuild() const { return components_[2]; }
    std::int16_t getRevision() const { return components_[3]; }
    void setMajor(std::int16_t v) { components_[0] = v; }
    void setMinor(std::int16_t v) { components_[1] = v; }
    void setBuild(std::int16_t v) { components_[2] = v; }
    void setRevision(std::int16_t v) { components_[3] = v; }

    /// "a, b, c, d"; empty when all four are 0.
    std::string toString() const;
    /// Compares the first four components.
    int compare(const Version& other) const;

    static std::unique_ptr<Version> productVersion();
    static std::unique_ptr<Version> fileVersion();

private:
    void parse(const std::string& text);

    bool complete_ = false;
    std::vector<std::int16_t> components_;
};

inline bool operator==(const Version& a, const Version& b) { return a.compare(b) == 0; }
inline bool operator!=(const Version& a, const Version& b) { return a.compare(b) != 0; }
inline bool operator<(const Version& a, const Version& b) { return a.compare(b) < 0; }
inline bool operator<=(const Version& a, const Version& b) { return a.compare(b) <= 0; }
inline bool operator>(const Version& a, const Version& b) { return a.compare(b) > 0; }
inline bool operator>=(const Version& a, const Version& b) { return a.compare(b) >= 0; }
std::ostream& operator<<(std::ostream& out, const Version& version);

} // namespace tavo::util
