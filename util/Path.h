#pragma once

#include <cstddef>
#include <ostream>
#include <string>

namespace tavo::util {

/// A Windows file path in the file-API code page. Text that comes in through a constructor, an
/// assignment, `+=` or `+` has every '/' turned into '\'; text appended from another Path is taken
/// as it is.
class Path
{
public:
    /// Kinds of `pathKind`.
    static constexpr int kDeviceOrLongPath = 0;
    static constexpr int kUncPath = 1;
    static constexpr int kAbsoluteWithDrive = 2;
    static constexpr int kOther = 3;

    /// Arguments of `Path(int)`.
    static constexpr int kTemporaryDirectory = 0;
    static constexpr int kCurrentDirectory = 1;

    Path() = default;
    Path(const std::string& text);  // NOLINT: paths are built from texts everywhere
    Path(const char* text);         // NOLINT: a null pointer gives an empty path
    /// kTemporaryDirectory or kCurrentDirectory; any other value gives an empty path.
    explicit Path(int kind);
    Path(const Path&) = default;
    Path& operator=(const Path&) = default;
    Path& operator=(const std::string& text);
    Path& operator=(const char* text);
    Path& assign(const std::string& text);

    std::string& str() { return text_; }
    const std::string& str() const { return text_; }
    const char* c_str() const { return text_.c_str(); }

    bool operator==(const Path& other) const { return text_ == other.text_; }
    bool operator!=(const Path& other) const { return text_ != other.text_; }
    bool operator==(const char* other) const;
    bool operator!=(const char* other) const { return !(*this == other); }

    /// Appends the other path's text, no separator.
    Path& append(const Path& other);
    Path& operator+=(const std::string& text);
    Path& operator+=(const char* text);
    Path& operator+=(char c);

    /// Joins with one '\' unless either side is empty or already has the separator at the seam.
    Path& operator/=(const Path& other);
    Path& operator/=(const std::string& text);
    Path& operator/=(const char* text);

    /// Offset of the last character of the root ("C:\", "\", "\\server\share\"), npos without root.
    std::size_t rootEnd() const;
    /// The path without its last component; the root keeps its separator.
    Path parentPath() const;
    /// Directory, stem and extension (with its dot); a drive's "X:\" or a leading root '\' stays
    /// with the directory.
    void split(std::string& directory, std::string& stem, std::string& extension) const;
    std::string stem() const;
    std::string extension() const;
    std::string filename() const;
    /// Replaces (or appends) the extension; a new extension without a leading dot gets one.
    Path& replaceExtension(const std::string& extension);
    /// Removes one '\' at the end, if there is one.
    Path& removeTrailingSeparator();

    /// The absolute, normalised path; an empty path gives the current directory.
    /// Throws TavoException 610001053 when the path cannot be made absolute.
    Path canonical() const;
    /// The canonical path as UTF-16 for the wide file API, with the long-path prefix unless it
    /// begins with two backslashes. Throws TavoException 610001001 when the text cannot be converted.
    std::u16string toWide() const;

    int pathKind() const;
    bool isAbsolute() const { return pathKind() != kOther; }

private:
    std::string text_;
};

Path operator+(const Path& left, const Path& right);
Path operator+(const Path& left, const std::string& right);
Path operator+(const Path& left, const char* right);
Path operator+(const Path& left, char right);
Path operator/(const Path& left, const Path& right);
Path operator/(const Path& left, const std::string& right);
Path operator/(const Path& left, const char* right);
std::ostream& operator<<(std::ostream& out, const Path& path);

/// Answers of `getFileType`.
constexpr int kFileTypeMissing = 0;
constexpr int kFileTypeFile = 2;
constexpr int kFileTypeDirectory = 3;

/// 0 when nothing is at the path, 2 for a file, 3 for a directory. Paths longer than 260 bytes go
/// through the wide file API. Throws TavoException 610001053 for system errors other than the
/// ones that mean "not there" (an access-denied error, for example).
int getFileType(const Path& path);
bool fileExists(const Path& path);

/// Throws TavoException 610001014 when the system cannot tell.
Path getCurrentDirectory();
/// With its trailing '\'. Throws TavoException 610001014 when the system cannot tell.
Path getTempDirectory();
/// Empty when the system reports an error.
Path getExecutablePath();
/// The file of the module containing address (null: an address inside this library); empty when
/// no module contains it.
Path getModulePath(const void* address = nullptr);
Path getModuleDirectory(const void* address = nullptr);
std::string withDllSuffix(const std::string& name);
/// UTF-16 text in the file-API code page; empty for a null pointer. Throws TavoException 610001001
/// when the conversion fails and 610001014 when the code page lacks a character of the text.
std::string toMultiByte(const char16_t* text);

} // namespace tavo::util
