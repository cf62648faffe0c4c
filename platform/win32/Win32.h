#pragma once

// The few Windows functions the utilities call, implemented on POSIX. The
// names, arguments, results and error codes follow the Windows functions, so
// the calling code reads as it would on the host's platform.
//
// What the POSIX implementation decides where Windows and POSIX differ:
// - Paths may be written with '\' or '/'; both separate components. A path
//   that names a drive ("C:...") is answered with ERROR_INVALID_DRIVE and a
//   UNC path ("\\server\share") with ERROR_BAD_NETPATH, since POSIX has
//   neither. The long-path prefix "\\?\" of the wide functions is removed.
// - The ANSI and the OEM code page are both UTF-8; UTF-16 text is held as
//   char16_t.
// - Directories are reported as POSIX gives them ('/' separators); callers
//   that need the Windows form convert them.

#include <cstddef>
#include <cstdint>

namespace tavo::win32 {

using DWORD = std::uint32_t;
using BOOL = int;
using UINT = unsigned int;
using HMODULE = const void*;

constexpr BOOL TRUE_VALUE = 1;
constexpr BOOL FALSE_VALUE = 0;

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1u;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10u;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80u;

constexpr DWORD MAX_PATH = 260;

// System error codes (the subset this layer produces).
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_DRIVE = 15;
constexpr DWORD ERROR_NOT_READY = 21;
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_BAD_NETPATH = 53;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_BAD_PATHNAME = 161;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_NO_UNICODE_TRANSLATION = 1113;
constexpr DWORD ERROR_CANT_RESOLVE_FILENAME = 1921;

// Code pages.
constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_UTF8 = 65001;

// Conversion flags.
constexpr DWORD MB_ERR_INVALID_CHARS = 0x8u;

// File handles: only opening an existing file is offered.
using HANDLE = void*;
constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
HANDLE invalidHandleValue();

// Module lookup flags.
constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 0x2u;
constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 0x4u;

DWORD GetLastError();
void SetLastError(DWORD error);

DWORD GetFileAttributesA(const char* path);
DWORD GetFileAttributesW(const char16_t* path);

// Opens an existing regular file (disposition OPEN_EXISTING only) for the
// access asked; a share mode of 0 takes an exclusive lock, so a file another
// process holds locked fails with ERROR_SHARING_VIOLATION. Security and
// template are ignored. invalidHandleValue() on failure, with the last error.
HANDLE CreateFileA(const char* path, DWORD access, DWORD shareMode, void* security, DWORD disposition,
                   DWORD flags, HANDLE templateFile);
BOOL CloseHandle(HANDLE handle);

DWORD GetCurrentDirectoryA(DWORD bufferLength, char* buffer);
DWORD GetTempPathA(DWORD bufferLength, char* buffer);

// A null module is the process's executable.
DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size);
BOOL GetModuleHandleExA(DWORD flags, const void* address, HMODULE* module);

BOOL AreFileApisANSI();

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* text, int length, char16_t* out, int outLength);
int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* text, int length, char* out, int outLength,
                        const char* defaultChar, BOOL* usedDefaultChar);

// The C run time's full-path function: an absolute, normalised form of path
// in buffer (at most maxLength bytes with the terminator); null on failure,
// with errno set.
char* _fullpath(char* buffer, const char* path, std::size_t maxLength);

// The attribute query behind GetFileAttributesA/W, replaceable so that tests
// can produce errors a root process never sees (access denied). It receives
// the path as the caller gave it (the wide form converted to UTF-8, prefix
// included) and whether the wide function was called.
struct FileAttributeResult {
    DWORD attributes;  // INVALID_FILE_ATTRIBUTES on failure
    DWORD error;       // the last error to set on failure
};
using FileAttributeQuery = FileAttributeResult (*)(const char* path, bool wide);

// Installs query (null restores the POSIX one) and returns the one before.
FileAttributeQuery setFileAttributeQuery(FileAttributeQuery query);

// The POSIX attribute query, for replacements that forward to it.
FileAttributeResult posixFileAttributes(const char* path, bool wide);

}  // namespace tavo::win32
