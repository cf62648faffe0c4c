/*
 * Keeps a Windows path as one byte string and works on it either as plain text or by asking the
 * system. Incoming text has its slashes turned into backslashes, so the parsing code searches for
 * ':' and '\' alone. The split method and the extension replacement share the same helpers for
 * finding the name and its dot, and stem, extension and filename are cut from the result of the
 * split. For long paths, the file type query goes through the canonical form and then UTF-16. Most
 * failures become exceptions carrying the system error code, whereas the executable and module
 * lookups answer with an empty path.
 */
#include "util/Path.h"

#include <algorithm>
#include <locale>
#include <sstream>
#include <vector>

#include "platform/win32/Win32.h"
#include "util/TavoException.h"

namespace tavo::util {

namespace w = tavo::win32;
using tavo::exception::TavoException;

namespace {

constexpr int kCodeGeneralFailure = 610001001;
constexpr int kCodeSystemQuery = 610001014;
constexpr int kCodeFileAccess = 610001053;
constexpr std::size_t kAnsiPathLimit = 260;
constexpr std::size_t kFullPathLimit = 0x7fff;
constexpr w::DWORD kExecutablePathLimit = 0x500000;
constexpr w::DWORD kModulePathStep = 25;

std::string converted(std::string text)
{
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

// The classic locale keeps the number free of grouping marks, so 1005 cannot come out as "1.005".
// With badbit exceptions on, a stream failure throws instead of returning a cut text.
std::string withErrorCode(const std::string& text, w::DWORD error)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.exceptions(std::ios::badbit);
    out << text << error;
    return out.str();
}

// A process can switch its narrow file functions between the ANSI and the OEM code page. The
// setting is asked for at every conversion, so that bytes are read the way those functions read
// them.
w::UINT fileApiCodePage()
{
    return w::AreFileApisANSI() ? w::CP_ACP : w::CP_OEMCP;
}

// Unusable drives, unreachable servers and malformed names count as "nothing there" too. An error
// outside this list, such as access denied, makes getFileType throw.
bool isNotThere(w::DWORD error)
{
    switch (error) {
    case w::ERROR_FILE_NOT_FOUND:
    case w::ERROR_PATH_NOT_FOUND:
    case w::ERROR_INVALID_DRIVE:
    case w::ERROR_NOT_READY:
    case w::ERROR_BAD_NETPATH:
    case w::ERROR_INVALID_PARAMETER:
    case w::ERROR_INVALID_NAME:
    case w::ERROR_BAD_PATHNAME:
        return true;
    default:
        return false;
    }
}

// For "C:\a\b.txt" the last separator is at 4 and the name starts at 5; for "C:x" it starts at 2.
// A trailing '\' gives the text's length, which is an empty name.
std::size_t nameStart(const std::string& text)
{
    const std::size_t last = text.find_last_of(":\\");
    return last == std::string::npos ? 0 : last + 1;
}

// The dot that starts the extension of the last component, npos when it has none.
std::size_t extensionDot(const std::string& text, std::size_t start)
{
    const std::string name = text.substr(start);
    // The dots of these two directory names do not begin an extension.
    if (name == "." || name == "..") {
        return std::string::npos;
    }
    const std::size_t dot = text.rfind('.');
    // The search covers the whole text, so a dot before the name must be refused: in "a.b\c" the
    // dot is at 1 but the name starts at 4.
    return dot != std::string::npos && dot >= start ? dot : std::string::npos;
}

// Does nothing when called; its address serves getModulePath as a place known to lie inside this
// module.
void anchor() {}

} // namespace

Path::Path(const std::string& text) : text_(converted(text)) {}

Path::Path(const char* text) : text_(text != nullptr ? converted(text) : std::string()) {}

Path::Path(int kind)
{
    if (kind == kTemporaryDirectory) {
        *this = getTempDirectory();
    } else if (kind == kCurrentDirectory) {
        *this = getCurrentDirectory();
    }
}

Path& Path::operator=(const std::string& text)
{
    text_ = converted(text);
    return *this;
}

Path& Path::operator=(const char* text)
{
    text_ = text != nullptr ? converted(text) : std::string();
    return *this;
}

Path& Path::assign(const std::string& text)
{
    return *this = text;
}

bool Path::operator==(const char* other) const
{
    return other != nullptr ? text_ == other : text_.empty();
}

Path& Path::append(const Path& other)
{
    // No conversion is needed here, because the other path's text was converted when it came in.
    text_ += other.text_;
    return *this;
}

Path& Path::operator+=(const std::string& text)
{
    text_ += converted(text);
    return *this;
}

Path& Path::operator+=(const char* text)
{
    if (text != nullptr) {
        text_ += converted(text);
    }
    return *this;
}

Path& Path::operator+=(char c)
{
    text_ += c == '/' ? '\\' : c;
    return *this;
}

Path& Path::operator/=(const Path& other)
{
    // "C:\a" and "b" become "C:\a\b". An empty side adds no separator, so joining onto an empty
    // path does not turn a relative path into a rooted one.
    if (!text_.empty() && !other.text_.empty() && text_.back() != '\\' && other.text_.front() != '\\') {
        text_ += '\\';
    }
    text_ += other.text_;
    return *this;
}

Path& Path::operator/=(const std::string& text)
{
    // Going through Path converts the slashes before the seam is examined, so "/b" counts as
    // already having its separator.
    return *this /= Path(text);
}

Path& Path::operator/=(const char* text)
{
    return *this /= Path(text);
}

std::size_t Path::rootEnd() const
{
    const std::string& t = text_;
    // In "\\server\share\x" the separators after server and share are at 8 and 14, and 14 is
    // returned. If nothing follows the share, the root ends at the last character. A server
    // without a share has no root.
    if (t.size() > 4 && t[0] == '\\' && t[1] == '\\') {
        const std::size_t server = t.find('\\', 2);
        if (server == std::string::npos) {
            return std::string::npos;
        }
        const std::size_t share = t.find('\\', server + 1);
        return share != std::string::npos ? share : t.size() - 1;
    }
    if (t.size() >= 3 && t[1] == ':' && t[2] == '\\') {
        return 2;
    }
    if (!t.empty() && t[0] == '\\') {
        return 0;
    }
    return std::string::npos;
}

Path Path::parentPath() const
{
    Path copy(*this);
    // The added dot stands in for the last component, so that "C:\a\" loses just its separator and
    // gives "C:\a".
    if (!copy.text_.empty() && copy.text_.back() == '\\') {
        copy.text_ += '.';
    }
    std::size_t n = copy.text_.find_last_of(":\\");
    if (n == std::string::npos) {
        return Path();
    }
    const std::size_t root = copy.rootEnd();
    // Cutting at n would take the root's own separator. For "C:\a" both n and root are 2, so the
    // cut moves to 3 and leaves "C:\"; a root is therefore its own parent.
    if (root != std::string::npos && root >= n) {
        n = root + 1;
    }
    Path parent;
    parent.text_ = copy.text_.substr(0, n);
    return parent;
}

void Path::split(std::string& directory, std::string& stem, std::string& extension) const
{
    // The outputs are emptied before the text is read, so they must be three separate strings and
    // none may be this path's own str().
    directory.clear();
    stem.clear();
    extension.clear();
    const std::string& t = text_;
    if (t.empty()) {
        return;
    }
    // From here colon marks the last character of the drive prefix: 1 for "C:x", 2 for "C:\x", and
    // 0 without a drive, which also covers a leading '\'.
    std::size_t colon = t.find(':');
    if (colon == std::string::npos) {
        colon = 0;
    } else if (colon + 1 < t.size() && t[colon + 1] == '\\') {
        colon += 1;
    }
    const std::size_t start = nameStart(t);
    const std::size_t dot = extensionDot(t, start);
    if (dot == std::string::npos) {
        stem = t.substr(start);
    } else {
        extension = t.substr(dot);
        stem = t.substr(start, dot - start);
    }
    if (start > 0) {
        // The separator before the name is dropped unless it belongs to the prefix. "C:\a\b" gives
        // "C:\a" (2 < 4), while "C:\a" keeps "C:\" (2 is not below 2).
        directory = colon < start - 1 ? t.substr(0, start - 1) : t.substr(0, start);
    }
    // A trailing separator names the directory itself, so "C:\a\" splits into "C:\a" and ".". For
    // the bare root "C:\" the directory already ends in '\' and the stem stays empty.
    if (t.back() == '\\' && (directory.empty() || directory.back() != '\\')) {
        stem = ".";
    }
}

std::string Path::stem() const
{
    std::string directory, stem, extension;
    split(directory, stem, extension);
    return stem;
}

std::string Path::extension() const
{
    std::string directory, stem, extension;
    split(directory, stem, extension);
    return extension;
}

std::string Path::filename() const
{
    std::string directory, stem, extension;
    split(directory, stem, extension);
    return stem + extension;
}

Path& Path::replaceExtension(const std::string& extension)
{
    // An empty extension gets no dot, so passing one strips the present extension: "a.txt" becomes
    // "a".
    const std::string dotted = extension.empty() || extension[0] == '.' ? extension : "." + extension;
    const std::size_t dot = extensionDot(text_, nameStart(text_));
    if (dot == std::string::npos) {
        text_ += dotted;
    } else {
        text_.replace(dot, std::string::npos, dotted);
    }
    return *this;
}

Path& Path::removeTrailingSeparator()
{
    if (!text_.empty() && text_.back() == '\\') {
        text_.pop_back();
    }
    return *this;
}

Path Path::canonical() const
{
    if (text_.empty()) {
        return getCurrentDirectory();
    }
    // The size includes the terminating zero. _fullpath returns null when the result does not fit,
    // which ends in the exception below.
    std::vector<char> buffer(kFullPathLimit);
    if (w::_fullpath(buffer.data(), text_.c_str(), buffer.size()) == nullptr) {
        throw TavoException(kCodeFileAccess,
                            "Der Dateipfad von \"" + text_ + "\" konnte nicht kanonisiert werden");
    }
    return Path(std::string(buffer.data()));
}

std::u16string Path::toWide() const
{
    std::string full = canonical().text_;
    // The prefix switches off the system's own path normalisation, so it may only precede an
    // absolute path with backslashes; that is why canonical runs first.
    if (full.compare(0, 2, "\\\\") != 0) {
        full.insert(0, "\\\\?\\");
    }
    // A byte yields at most one UTF-16 unit, so the byte count plus the terminator is enough room.
    std::u16string wide(full.size() + 1, u'\0');
    // The length -1 converts the terminator as well and counts it, hence the resize by one less
    // below. The flag makes unmappable bytes an error instead of altering the name silently.
    const int written = w::MultiByteToWideChar(fileApiCodePage(), w::MB_ERR_INVALID_CHARS, full.c_str(), -1,
                                               &wide[0], static_cast<int>(wide.size()));
    if (written <= 0) {
        throw TavoException(kCodeGeneralFailure,
                            withErrorCode("Fehler bei der Pfadkonvertierung von " + text_ +
                                              " nach UTF-16, Systemfehlercode ",
                                          w::GetLastError()));
    }
    wide.resize(static_cast<std::size_t>(written) - 1);
    return wide;
}

int Path::pathKind() const
{
    const std::string& t = text_;
    // Device and long paths also begin with two backslashes, so the third character has to be
    // checked before the path can be called UNC.
    if (t.size() >= 3 && t[0] == '\\' && t[1] == '\\') {
        return t[2] == '?' || t[2] == '.' ? kDeviceOrLongPath : kUncPath;
    }
    const bool letter = t.size() >= 3 && ((t[0] >= 'A' && t[0] <= 'Z') || (t[0] >= 'a' && t[0] <= 'z'));
    // The separator is required: "C:x" depends on the drive's current directory and is kOther, as
    // is "\x", which lacks a drive.
    if (letter && t[1] == ':' && t[2] == '\\') {
        return kAbsoluteWithDrive;
    }
    return kOther;
}

Path operator+(const Path& left, const Path& right)
{
    // The free operators copy the left side and leave the rest to the members, which keeps slash,
    // null and separator handling in one place.
    Path result(left);
    return result.append(right);
}

Path operator+(const Path& left, const std::string& right)
{
    Path result(left);
    return result += right;
}

Path operator+(const Path& left, const char* right)
{
    Path result(left);
    return result += right;
}

Path operator+(const Path& left, char right)
{
    Path result(left);
    return result += right;
}

Path operator/(const Path& left, const Path& right)
{
    Path result(left);
    return result /= right;
}

Path operator/(const Path& left, const std::string& right)
{
    Path result(left);
    return result /= right;
}

Path operator/(const Path& left, const char* right)
{
    Path result(left);
    return result /= right;
}

std::ostream& operator<<(std::ostream& out, const Path& path)
{
    return out << path.str();
}

int getFileType(const Path& path)
{
    w::DWORD attributes = 0;
    if (path.str().size() <= kAnsiPathLimit) {
        attributes = w::GetFileAttributesA(path.c_str());
    } else {
        // The conversion may throw on its own account, before any attributes are read.
        attributes = w::GetFileAttributesW(path.toWide().c_str());
    }
    if (attributes != w::INVALID_FILE_ATTRIBUTES) {
        return (attributes & w::FILE_ATTRIBUTE_DIRECTORY) != 0 ? kFileTypeDirectory : kFileTypeFile;
    }
    // The error code is fetched at once, before another system call can overwrite it.
    const w::DWORD error = w::GetLastError();
    if (isNotThere(error)) {
        return kFileTypeMissing;
    }
    throw TavoException(kCodeFileAccess,
                        withErrorCode("Die Dateiattribute von " + path.str() +
                                          " konnten nicht gelesen werden, Systemfehlercode ",
                                      error));
}

bool fileExists(const Path& path)
{
    // A directory counts as existing, and an exception from getFileType passes through to the
    // caller.
    return getFileType(path) != kFileTypeMissing;
}

Path getCurrentDirectory()
{
    // Asked with no buffer, the system returns the size including the terminator; the second call
    // returns the length without it. "C:\work" gives 8, then 7. If the directory grew in between,
    // the length is not below needed and the buffer is not used.
    const w::DWORD needed = w::GetCurrentDirectoryA(0, nullptr);
    if (needed != 0) {
        std::vector<char> buffer(needed);
        const w::DWORD length = w::GetCurrentDirectoryA(needed, buffer.data());
        if (length != 0 && length < needed) {
            return Path(std::string(buffer.data(), length));
        }
    }
    throw TavoException(kCodeSystemQuery,
                        withErrorCode("Konnte das aktuelle Arbeitsverzeichnis nicht ermitteln, Systemfehlercode ",
                                      w::GetLastError()));
}

Path getTempDirectory()
{
    // Uses the same two-step query as getCurrentDirectory. The system does not check that the
    // directory exists.
    const w::DWORD needed = w::GetTempPathA(0, nullptr);
    if (needed != 0) {
        std::vector<char> buffer(needed);
        const w::DWORD length = w::GetTempPathA(needed, buffer.data());
        if (length != 0 && length < needed) {
            return Path(std::string(buffer.data(), length));
        }
    }
    throw TavoException(
        kCodeSystemQuery,
        withErrorCode("Konnte das Anwenderverzeichnis fuer temporaere Dateien nicht ermitteln, Systemfehlercode ",
                      w::GetLastError()));
}

Path getExecutablePath()
{
    for (w::DWORD size = w::MAX_PATH; size <= kExecutablePathLimit; size *= 2) {
        std::vector<char> buffer(size);
        const w::DWORD length = w::GetModuleFileNameA(nullptr, buffer.data(), size);
        if (length == 0) {
            return Path();
        }
        // A truncated name fills the buffer and sets this error, so the loop retries with double
        // the size. The min keeps the copy inside the buffer.
        if (length < size || w::GetLastError() != w::ERROR_INSUFFICIENT_BUFFER) {
            return Path(std::string(buffer.data(), std::min(length, size)));
        }
    }
    return Path();
}

Path getModulePath(const void* address)
{
    if (address == nullptr) {
        address = reinterpret_cast<const void*>(&anchor);
    }
    w::HMODULE module = nullptr;
    // The first flag makes the call take an address instead of a module name. The second leaves
    // the reference count alone, so there is nothing to release, but the module must stay loaded
    // while this runs.
    const w::DWORD flags = w::GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | w::GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!w::GetModuleHandleExA(flags, address, &module)) {
        return Path();
    }
    for (w::DWORD size = kModulePathStep;; size += kModulePathStep) {
        std::vector<char> buffer(size);
        const w::DWORD length = w::GetModuleFileNameA(module, buffer.data(), size);
        if (length == 0) {
            return Path();
        }
        // A length equal to the size means the name may be cut, so a 50-character path fails at 25
        // and 50 and succeeds at 75.
        if (length < size) {
            return Path(std::string(buffer.data(), length));
        }
    }
}

Path getModuleDirectory(const void* address)
{
    // An empty module path has an empty parent, so a failed lookup stays recognisable.
    return getModulePath(address).parentPath();
}

std::string withDllSuffix(const std::string& name)
{
    return name + ".dll";
}

std::string toMultiByte(const char16_t* text)
{
    if (text == nullptr) {
        return std::string();
    }
    const w::UINT codePage = fileApiCodePage();
    // This first call only measures, terminator included, so even an empty text needs one byte and
    // zero can only mean failure.
    const int needed = w::WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(needed > 0 ? static_cast<std::size_t>(needed) : 0, '\0');
    w::BOOL usedDefault = w::FALSE_VALUE;
    const int written = needed > 0 ? w::WideCharToMultiByte(codePage, 0, text, -1, &bytes[0], needed, nullptr,
                                                            &usedDefault)
                                   : 0;
    if (written <= 0) {
        throw TavoException(
            kCodeGeneralFailure,
            withErrorCode("Fehler bei der Pfadkonvertierung von Unicode- nach Multibyte-Encoding", w::GetLastError()));
    }
    // Without strict flags the system puts a default character in place of one it cannot map, and
    // the result could name a different file.
    if (usedDefault) {
        throw TavoException(kCodeSystemQuery,
                            "Unicode-Pfad enthaelt Zeichen, die in der FileAPI-Codepage nicht vorhanden sind");
    }
    bytes.resize(static_cast<std::size_t>(written) - 1);
    return bytes;
}

} // namespace tavo::util
