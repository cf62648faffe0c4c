/*
 * Answers a set of Win32 file, module, path and text calls with POSIX and ELF means. Failures show
 * in the return value and a per-thread error code; _fullpath uses errno instead. Both attribute
 * calls meet in queryAttributes, which asks an installed hook or else posixFileAttributes. Text
 * conversion treats the supported code pages alike as UTF-8. Module handles are load addresses, so
 * a handle from GetModuleHandleExA can be passed to GetModuleFileNameA, which resolves it with the
 * same findModule.
 */
#include "platform/win32/Win32.h"

#include <link.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace tavo::win32 {

namespace {

// Kept per thread so that a failure in one thread can't replace the code another is about to read.
// A successful call need not reset it, so read it only after a reported failure.
thread_local DWORD t_lastError = ERROR_SUCCESS;

std::atomic<FileAttributeQuery> g_attributeQuery{nullptr};

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

// ENOENT gives the missing-file code here, since errno alone can't tell whether the directory
// exists; posixFileAttributes asks missingPathError for that.
DWORD errorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ELOOP:
        return ERROR_CANT_RESOLVE_FILENAME;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ERANGE:
        return ERROR_INSUFFICIENT_BUFFER;
    default:
        return ERROR_GEN_FAILURE;
    }
}

bool isDirectory(const std::string& posixPath)
{
    struct stat info {};
    return ::stat(posixPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Windows tells a missing file (its directory exists) from a missing
// directory on the way to it.
DWORD missingPathError(const std::string& posixPath)
{
    std::string parent = posixPath;
    // Trailing slashes go first, otherwise the parent of "a/b/" would come out as "a/b" instead of
    // "a".
    while (!parent.empty() && parent.back() == '/') {
        parent.pop_back();
    }
    const auto slash = parent.rfind('/');
    if (slash == std::string::npos) {
        return ERROR_FILE_NOT_FOUND;
    }
    parent.resize(slash == 0 ? 1 : slash);
    return isDirectory(parent) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

// Decodes one UTF-8 sequence at text[i]; false for a malformed one.
bool decodeUtf8(const unsigned char* text, std::size_t length, std::size_t& i, char32_t& codePoint)
{
    const unsigned char lead = text[i];
    std::size_t extra = 0;
    // Smallest code point the sequence length may carry, used to refuse overlong forms: C0 80
    // decodes to 0, which is below 0x80.
    char32_t min = 0;
    if (lead < 0x80) {
        codePoint = lead;
        ++i;
        return true;
    }
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        codePoint = lead & 0x1F;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        codePoint = lead & 0x0F;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        codePoint = lead & 0x07;
        min = 0x10000;
    } else {
        return false;
    }
    if (i + extra >= length) {
        return false;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        const unsigned char next = text[i + k];
        if ((next & 0xC0) != 0x80) {
            return false;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return false;
    }
    // Only success moves i; after a failure the caller decides how far to skip.
    i += extra + 1;
    return true;
}

// Picks the shortest form: U+20AC is below 0x10000 and gives the three bytes E2 82 AC. Surrogates
// must be filtered out by the caller, as narrow does.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u16string wideToString(const char16_t* text)
{
    return text == nullptr ? std::u16string() : std::u16string(text);
}

// UTF-16 to UTF-8; unpaired surrogates become '?' and are reported.
std::string narrow(const char16_t* text, std::size_t length, bool& lossy)
{
    std::string out;
    out.reserve(length);
    lossy = false;
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // U+1F600.
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            appendUtf8(out, cp);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            out += '?';
            lossy = true;
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

bool isSupportedCodePage(UINT codePage)
{
    return codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_UTF8;
}

// Finds the loaded object whose segments contain an address.
struct ModuleLookup {
    const void* address;
    bool found;
    std::string name;
    // Start of the object's first loadable segment, handed out as the module handle.
    const void* base;
};

int findModule(struct dl_phdr_info* info, std::size_t, void* data)
{
    auto* lookup = static_cast<ModuleLookup*>(data);
    const auto wanted = reinterpret_cast<ElfW(Addr)>(lookup->address);
    for (int k = 0; k < info->dlpi_phnum; ++k) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[k];
        if (segment.p_type != PT_LOAD) {
            continue;
        }
        const ElfW(Addr) start = info->dlpi_addr + segment.p_vaddr;
        if (wanted >= start && wanted < start + segment.p_memsz) {
            lookup->found = true;
            lookup->name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            lookup->base = reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[0].p_vaddr);
            // The base comes from the first PT_LOAD segment, whichever one matched, so different
            // addresses inside one object give the same handle. The base lies in a loaded segment
            // itself, so a later lookup finds the object again from it.
            for (int s = 0; s < info->dlpi_phnum; ++s) {
                if (info->dlpi_phdr[s].p_type == PT_LOAD) {
                    lookup->base = reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[s].p_vaddr);
                    break;
                }
            }
            return 1;
        }
    }
    return 0;
}

std::string executablePath()
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            return std::string();
        }
        // readlink adds no terminator and cuts a long target without an error. A result that fills
        // the buffer may be incomplete, so the loop retries with twice the size.
        if (static_cast<std::size_t>(n) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Returns the length without the terminator on success. If the buffer is null or too small, it
// writes nothing and returns the needed size including the terminator: for "/tmp/" a buffer of 6
// returns 5, one of 5 returns 6.
DWORD copyOut(const std::string& text, char* buffer, DWORD bufferLength)
{
    if (buffer == nullptr || bufferLength < text.size() + 1) {
        return static_cast<DWORD>(text.size() + 1);
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

}  // namespace

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD error)
{
    t_lastError = error;
}

// Returns attributes and error together and leaves the thread's last error to queryAttributes.
// Network and drive forms are refused before stat, because they have no counterpart in the POSIX
// tree; a null path counts as empty.
FileAttributeResult posixFileAttributes(const char* path, bool wide)
{
    std::string text = path != nullptr ? path : "";
    // The prefix must come off before the test for two leading separators, which would otherwise
    // refuse every prefixed path as a network path.
    if (wide && text.compare(0, 4, "\\\\?\\") == 0) {
        text.erase(0, 4);
        if (text.compare(0, 4, "UNC\\") == 0) {
            return {INVALID_FILE_ATTRIBUTES, ERROR_BAD_NETPATH};
        }
    }
    if (text.empty()) {
        return {INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND};
    }
    if (text.size() >= 2 && isSeparator(text[0]) && isSeparator(text[1])) {
        return {INVALID_FILE_ATTRIBUTES, ERROR_BAD_NETPATH};
    }
    if (text.size() >= 2 && isAsciiLetter(text[0]) && text[1] == ':') {
        return {INVALID_FILE_ATTRIBUTES, ERROR_INVALID_DRIVE};
    }
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
    struct stat info {};
    if (::stat(text.c_str(), &info) == 0) {
        return {S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL, ERROR_SUCCESS};
    }
    const int error = errno;
    // Only ENOENT needs the second look at the parent; a plain file used as a directory gives
    // ENOTDIR and so the missing-path code directly.
    return {INVALID_FILE_ATTRIBUTES, error == ENOENT ? missingPathError(text) : errorFromErrno(error)};
}

// Returns the former hook so that the caller can put it back; null restores the built-in lookup.
FileAttributeQuery setFileAttributeQuery(FileAttributeQuery query)
{
    return g_attributeQuery.exchange(query);
}

namespace {

DWORD queryAttributes(const char* path, bool wide)
{
    // Loaded once, so a concurrent exchange can't turn the pointer null between the test and the
    // call.
    const FileAttributeQuery query = g_attributeQuery.load();
    const FileAttributeResult result = query != nullptr ? query(path, wide) : posixFileAttributes(path, wide);
    if (result.attributes == INVALID_FILE_ATTRIBUTES) {
        SetLastError(result.error);
    }
    return result.attributes;
}

}  // namespace

HANDLE invalidHandleValue()
{
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));
}

// Opens existing regular files only; the security, flag and template arguments are ignored. A
// valid handle belongs to the caller and must go to CloseHandle.
HANDLE CreateFileA(const char* path, DWORD access, DWORD shareMode, void*, DWORD disposition, DWORD, HANDLE)
{
    const bool lesen = (access & GENERIC_READ) != 0;
    const bool schreiben = (access & GENERIC_WRITE) != 0;
    if (path == nullptr || disposition != OPEN_EXISTING || (!lesen && !schreiben)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return invalidHandleValue();
    }
    std::string text = path;
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
    const int modus = lesen && schreiben ? O_RDWR : (schreiben ? O_WRONLY : O_RDONLY);
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer, which the fstat check
    // then rejects. O_CLOEXEC keeps the descriptor out of programs started by exec, and O_NOCTTY
    // stops a terminal from becoming the controlling one.
    const int fd = ::open(text.c_str(), modus | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // A directory opened for writing fails with EISDIR and gets the same code as one opened
        // for reading, which fstat catches below.
        SetLastError(errno == EISDIR ? ERROR_ACCESS_DENIED : errorFromErrno(errno));
        return invalidHandleValue();
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return invalidHandleValue();
    }
    // Share mode 0 asks for exclusive use, mapped to a lock that doesn't wait. The lock belongs to
    // this open file, so a second exclusive open fails even within the same process.
    if (shareMode == 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        SetLastError(ERROR_SHARING_VIOLATION);
        return invalidHandleValue();
    }
    // The descriptor is boxed on the heap, so even descriptor 0 gives a non-null handle.
    return new int(fd);
}

BOOL CloseHandle(HANDLE handle)
{
    if (handle == nullptr || handle == invalidHandleValue()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE_VALUE;
    }
    const int* fd = static_cast<int*>(handle);
    const int ergebnis = ::close(*fd);
    // The box is freed even when close reports an error, so the handle is used up either way and
    // must not be passed again.
    delete fd;
    return ergebnis == 0 ? TRUE_VALUE : FALSE_VALUE;
}

DWORD GetFileAttributesA(const char* path)
{
    return queryAttributes(path, false);
}

DWORD GetFileAttributesW(const char16_t* path)
{
    const std::u16string wide = wideToString(path);
    bool lossy = false;
    const std::string text = narrow(wide.data(), wide.size(), lossy);
    // A path with an unpaired surrogate is refused, because its '?' replacement could name a
    // different file.
    if (lossy) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_FILE_ATTRIBUTES;
    }
    return queryAttributes(text.c_str(), true);
}

DWORD GetCurrentDirectoryA(DWORD bufferLength, char* buffer)
{
    std::vector<char> current(256);
    // ERANGE means the buffer is too small, so it doubles until the path fits; other errors end
    // the call with 0.
    while (::getcwd(current.data(), current.size()) == nullptr) {
        if (errno != ERANGE) {
            SetLastError(errorFromErrno(errno));
            return 0;
        }
        current.resize(current.size() * 2);
    }
    return copyOut(std::string(current.data()), buffer, bufferLength);
}

DWORD GetTempPathA(DWORD bufferLength, char* buffer)
{
    const char* fromEnvironment = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, which also keeps back() below from meeting an empty string.
    std::string directory = fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : "/tmp";
    if (directory.back() != '/') {
        directory += '/';
    }
    return copyOut(directory, buffer, bufferLength);
}

DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size)
{
    std::string name;
    if (module == nullptr) {
        name = executablePath();
    } else {
        ModuleLookup lookup{module, false, std::string(), nullptr};
        ::dl_iterate_phdr(&findModule, &lookup);
        if (!lookup.found) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
        // The dynamic linker reports the main program with an empty name, so its path is read from
        // /proc instead.
        name = lookup.name.empty() ? executablePath() : lookup.name;
    }
    if (name.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (buffer == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // A name that doesn't fit is cut but still terminated, and size is returned: 20 characters
    // into a buffer of 10 leave 9 plus the terminator and return 10. A complete name returns at
    // most size - 1.
    if (name.size() + 1 > size) {
        std::memcpy(buffer, name.data(), size - 1);
        buffer[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(name.size());
}

// Supports only the lookup by address; other flag bits are ignored and no reference to the module
// is counted.
BOOL GetModuleHandleExA(DWORD flags, const void* address, HMODULE* module)
{
    if (module == nullptr || (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE_VALUE;
    }
    ModuleLookup lookup{address, false, std::string(), nullptr};
    ::dl_iterate_phdr(&findModule, &lookup);
    if (!lookup.found) {
        *module = nullptr;
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE_VALUE;
    }
    *module = lookup.base;
    return TRUE_VALUE;
}

BOOL AreFileApisANSI()
{
    return TRUE_VALUE;
}

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* text, int length, char16_t* out, int outLength)
{
    if (!isSupportedCodePage(codePage) || text == nullptr || outLength < 0 || (outLength > 0 && out == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A negative length means terminated text, and the terminator is converted and counted too:
    // "ab" with -1 gives 3. An explicit length adds no terminator.
    const std::size_t size = length < 0 ? std::strlen(text) + 1 : static_cast<std::size_t>(length);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::u16string wide;
    wide.reserve(size);
    for (std::size_t i = 0; i < size;) {
        char32_t cp = 0;
        if (!decodeUtf8(bytes, size, i, cp)) {
            if ((flags & MB_ERR_INVALID_CHARS) != 0) {
                SetLastError(ERROR_NO_UNICODE_TRANSLATION);
                return 0;
            }
            // Skips a single byte and resumes at the next, so a broken sequence can give several
            // U+FFFD but valid text after it survives.
            cp = 0xFFFD;
            ++i;
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction: the upper ten bits give D83D, the lower
            // ten DE00.
            wide += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            wide += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            wide += static_cast<char16_t>(cp);
        }
    }
    if (outLength == 0) {
        return static_cast<int>(wide.size());
    }
    if (wide.size() > static_cast<std::size_t>(outLength)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(out, wide.data(), wide.size() * sizeof(char16_t));
    return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT codePage, DWORD, const char16_t* text, int length, char* out, int outLength,
                        const char*, BOOL* usedDefaultChar)
{
    if (!isSupportedCodePage(codePage) || text == nullptr || outLength < 0 || (outLength > 0 && out == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::size_t size = 0;
    if (length < 0) {
        while (text[size] != 0) {
            ++size;
        }
        ++size;
    } else {
        size = static_cast<std::size_t>(length);
    }
    bool lossy = false;
    const std::string bytes = narrow(text, size, lossy);
    // Set before the size checks, so a pure size query already tells the caller whether characters
    // would be lost.
    if (usedDefaultChar != nullptr) {
        *usedDefaultChar = lossy ? TRUE_VALUE : FALSE_VALUE;
    }
    if (outLength == 0) {
        return static_cast<int>(bytes.size());
    }
    if (bytes.size() > static_cast<std::size_t>(outLength)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(out, bytes.data(), bytes.size());
    return static_cast<int>(bytes.size());
}

// Normalises a path purely as text, without checking that it exists, and answers with backslashes.
// In /srv/app, "../x/./y" joins to \srv\app\..\x\.\y and gives \srv\x\y. On failure it returns
// null with errno set and leaves the buffer alone.
char* _fullpath(char* buffer, const char* path, std::size_t maxLength)
{
    if (buffer == nullptr || path == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    std::string text = path;
    for (char& c : text) {
        if (c == '/') {
            c = '\\';
        }
    }
    std::string root;
    std::string rest;
    if (text.size() >= 2 && text[0] == '\\' && text[1] == '\\') {
        // UNC or device path: the root runs to the backslash after the share.
        std::size_t end = text.find('\\', 2);
        end = end == std::string::npos ? std::string::npos : text.find('\\', end + 1);
        root = end == std::string::npos ? text + "\\" : text.substr(0, end + 1);
        rest = end == std::string::npos ? std::string() : text.substr(end + 1);
    } else if (text.size() >= 2 && isAsciiLetter(text[0]) && text[1] == ':') {
        root = text.substr(0, 2) + "\\";
        rest = text.substr(2);
    } else if (!text.empty() && text[0] == '\\') {
        root = "\\";
        rest = text.substr(1);
    } else {
        char current[4096];
        if (::getcwd(current, sizeof current) == nullptr) {
            return nullptr;
        }
        root = "\\";
        rest = current;
        for (char& c : rest) {
            if (c == '/') {
                c = '\\';
            }
        }
        rest += '\\';
        rest += text;
    }
    // Noted before splitting, which drops empty parts and with them the closing backslash.
    const bool trailing = !rest.empty() && rest.back() == '\\';
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find('\\', start);
        if (end == std::string::npos) {
            end = rest.size();
        }
        const std::string part = rest.substr(start, end - start);
        if (part == "..") {
            // A ".." with nothing left to remove is dropped, so the result can't climb above the
            // root or eat into a share name.
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result = root;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k > 0) {
            result += '\\';
        }
        result += parts[k];
    }
    // Without parts the result is just the root, which already ends in a backslash.
    if (trailing && !parts.empty()) {
        result += '\\';
    }
    if (result.size() + 1 > maxLength) {
        errno = ERANGE;
        return nullptr;
    }
    std::memcpy(buffer, result.c_str(), result.size() + 1);
    return buffer;
}

}  // namespace tavo::win32
