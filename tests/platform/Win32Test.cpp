/*
 * Runs the Win32 look-alike functions against real files, strings and modules on a POSIX system
 * and compares results and error codes with the Windows rules. The tests build their paths under
 * the test's temporary directory, turn slashes into backslashes where that form matters, and
 * remove their files at the end. Failures are read in two steps: first the return value, then
 * GetLastError, which must be asked before another call can change it.
 */
#include "platform/win32/Win32.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace w = tavo::win32;

namespace {

// Ends in a slash whatever TempDir() returns, because callers append file names directly.
std::string tempDir()
{
    std::string dir = ::testing::TempDir();
    if (dir.empty() || dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

// Converts in two passes: the first call has no buffer and only returns the number of UTF-16
// units, the second fills a string of that size. If the first call reports 0, as for invalid bytes
// under the default flag, the result is empty.
std::u16string widen(const std::string& text, w::DWORD flags = w::MB_ERR_INVALID_CHARS)
{
    const int needed = w::MultiByteToWideChar(w::CP_UTF8, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string out(static_cast<std::size_t>(needed > 0 ? needed : 0), u'\0');
    if (needed > 0) {
        w::MultiByteToWideChar(w::CP_UTF8, flags, text.data(), static_cast<int>(text.size()), &out[0], needed);
    }
    return out;
}

} // namespace

TEST(Win32FileAttributes, MapsPosixAnswersToWindowsCodes)
{
    const std::string file = tempDir() + "win32_attr.txt";
    { std::ofstream(file) << "x"; }
    EXPECT_EQ(w::GetFileAttributesA(file.c_str()), w::FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(w::GetFileAttributesA(tempDir().c_str()) & w::FILE_ATTRIBUTE_DIRECTORY, w::FILE_ATTRIBUTE_DIRECTORY);
    std::string backslashed = file;
    for (char& c : backslashed) {
        c = c == '/' ? '\\' : c;
    }
    EXPECT_EQ(w::GetFileAttributesA(backslashed.c_str()), w::FILE_ATTRIBUTE_NORMAL);
    const std::u16string wide = u"\\\\?\\" + widen(backslashed);
    EXPECT_EQ(w::GetFileAttributesW(wide.c_str()), w::FILE_ATTRIBUTE_NORMAL);

    struct Case {
        std::string path;
        w::DWORD error;
    };
    // A missing last component gives "file not found", while a missing directory before it, or a
    // regular file used as a directory, gives "path not found". Drive letters and server names
    // have codes of their own.
    const Case cases[] = {
        {tempDir() + "fehlt.txt", w::ERROR_FILE_NOT_FOUND},
        {tempDir() + "fehlt/x.txt", w::ERROR_PATH_NOT_FOUND},
        {file + "/unter", w::ERROR_PATH_NOT_FOUND},
        {"Q:\\x", w::ERROR_INVALID_DRIVE},
        {"\\\\server\\share\\x", w::ERROR_BAD_NETPATH},
        {"", w::ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        // Clears the code left by the previous case, so that a call which sets none cannot pass by
        // accident.
        w::SetLastError(0);
        EXPECT_EQ(w::GetFileAttributesA(c.path.c_str()), w::INVALID_FILE_ATTRIBUTES) << c.path;
        EXPECT_EQ(w::GetLastError(), c.error) << c.path;
    }
    std::remove(file.c_str());
}

TEST(Win32Conversion, ConvertsUtf8AndUtf16BothWays)
{
    // One character for each UTF-8 length: 1 + 2 + 3 + 4 = 10 bytes. In UTF-16 they take 1 + 1 + 1
    // + 2 = 5 units, as the last one needs a surrogate pair.
    const std::string text = "a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80";
    const std::u16string wide = widen(text);
    EXPECT_EQ(wide, u"a\u00fc\u20ac\U0001F600");
    char out[32] = {};
    // Starts as true so that the check for false proves the call wrote it.
    w::BOOL lossy = w::TRUE_VALUE;
    const int n = w::WideCharToMultiByte(w::CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), out, sizeof out,
                                         nullptr, &lossy);
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(n)), text);
    EXPECT_FALSE(lossy);

    w::SetLastError(0);
    EXPECT_EQ(w::MultiByteToWideChar(w::CP_UTF8, w::MB_ERR_INVALID_CHARS, "a\xFF", 2, nullptr, 0), 0);
    EXPECT_EQ(w::GetLastError(), w::ERROR_NO_UNICODE_TRANSLATION);
    EXPECT_EQ(widen("a\xFF", 0), u"a\uFFFD") << "without the flag a bad byte is replaced";
    char16_t small[1];
    EXPECT_EQ(w::MultiByteToWideChar(w::CP_UTF8, 0, "abc", 3, small, 1), 0);
    EXPECT_EQ(w::GetLastError(), w::ERROR_INSUFFICIENT_BUFFER);

    const char16_t lone[] = {u'x', 0xDC00, 0};
    // Length -1 means the input ends at its terminator, which is converted and counted too: 'x',
    // '?' for the unpaired surrogate and the zero byte make 3.
    EXPECT_EQ(w::WideCharToMultiByte(w::CP_OEMCP, 0, lone, -1, out, sizeof out, nullptr, &lossy), 3);
    EXPECT_STREQ(out, "x?");
    EXPECT_TRUE(lossy);
    EXPECT_TRUE(w::AreFileApisANSI());
}

TEST(Win32Directories, AnswersWithWindowsBufferRules)
{
    // With no buffer the answer includes the terminator; on success it does not, hence needed - 1
    // below.
    const w::DWORD needed = w::GetCurrentDirectoryA(0, nullptr);
    ASSERT_GT(needed, 1u);
    std::string buffer(needed, '\0');
    EXPECT_EQ(w::GetCurrentDirectoryA(needed, &buffer[0]), needed - 1);
    EXPECT_EQ(w::GetCurrentDirectoryA(needed - 1, &buffer[0]), needed) << "too small: the size needed";

    char temp[512];
    const w::DWORD length = w::GetTempPathA(sizeof temp, temp);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(temp[length - 1], '/');
}

TEST(Win32Modules, NamesModulesAndTruncatesLikeWindows)
{
    char name[4096];
    const w::DWORD length = w::GetModuleFileNameA(nullptr, name, sizeof name);
    ASSERT_GT(length, 0u);
    struct stat info {};
    EXPECT_EQ(::stat(name, &info), 0) << name;

    char small[4];
    // On truncation the return value is the buffer size, not the path length: three characters of
    // the path plus the terminator fill the 4 bytes.
    EXPECT_EQ(w::GetModuleFileNameA(nullptr, small, sizeof small), 4u);
    EXPECT_EQ(w::GetLastError(), w::ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(small[3], '\0');

    w::HMODULE module = nullptr;
    // The address of a function stands in for the module name, and the unchanged reference count
    // means the handle need not be released.
    const w::DWORD flags = w::GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | w::GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    ASSERT_TRUE(w::GetModuleHandleExA(flags, reinterpret_cast<const void*>(&w::GetLastError), &module));
    EXPECT_EQ(w::GetModuleFileNameA(module, name, sizeof name), length) << "linked statically into this program";
    // Address 8 belongs to no loaded module.
    EXPECT_FALSE(w::GetModuleHandleExA(flags, reinterpret_cast<const void*>(8), &module));
    EXPECT_EQ(w::GetLastError(), w::ERROR_MOD_NOT_FOUND);
}

TEST(Win32FullPath, NormalisesLikeTheRunTime)
{
    struct Case {
        std::string in;
        std::string out;
    };
    // The second ".." in C:\a\..\.. has nothing left to remove and stops at the drive root. A
    // trailing backslash survives, and so does the server and share part of a network path.
    const Case cases[] = {
        {"C:/a/./b/../c", "C:\\a\\c"}, {"C:\\a\\..\\..", "C:\\"}, {"C:\\a\\", "C:\\a\\"},
        {"\\x\\y", "\\x\\y"},          {"\\\\srv\\share\\a\\..\\b", "\\\\srv\\share\\b"},
    };
    char buffer[256];
    for (const Case& c : cases) {
        ASSERT_NE(w::_fullpath(buffer, c.in.c_str(), sizeof buffer), nullptr) << c.in;
        EXPECT_EQ(std::string(buffer), c.out) << c.in;
    }
    // The path needs 17 bytes with its terminator, so 5 must yield null instead of a shortened
    // path.
    EXPECT_EQ(w::_fullpath(buffer, "C:\\ziemlich\\lang", 5), nullptr);
    ASSERT_NE(w::_fullpath(buffer, "rel", sizeof buffer), nullptr);
    // A relative name is completed from the current directory, which has no drive letter here, so
    // the result starts with a backslash.
    EXPECT_EQ(buffer[0], '\\');
    EXPECT_EQ(std::string(buffer).substr(std::string(buffer).size() - 4), "\\rel");
}

TEST(Win32CreateFile, OpensExistingRegularFilesOnly)
{
    const std::string dir = ::testing::TempDir();
    const std::string file = dir + "createfile.txt";
    std::ofstream(file) << "x";
    std::string windows = file;
    for (char& c : windows) {
        c = c == '/' ? '\\' : c;
    }
    const w::DWORD rw = w::GENERIC_READ | w::GENERIC_WRITE;
    // Share mode 0 claims the file exclusively, which makes the second open fail until this handle
    // is closed, even though it spells the path with slashes.
    w::HANDLE h = w::CreateFileA(windows.c_str(), rw, 0, nullptr, w::OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, w::invalidHandleValue());
    const w::HANDLE second = w::CreateFileA(file.c_str(), rw, 0, nullptr, w::OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(second, w::invalidHandleValue()) << "no sharing while the first handle is open";
    EXPECT_EQ(w::GetLastError(), w::ERROR_SHARING_VIOLATION);
    EXPECT_TRUE(w::CloseHandle(h));

    // A directory exists but is refused as "access denied", and a disposition other than
    // OPEN_EXISTING is refused even for a file that exists.
    const struct {
        std::string path;
        w::DWORD disposition;
        w::DWORD error;
    } failures[] = {
        {dir + "fehlt.txt", w::OPEN_EXISTING, w::ERROR_FILE_NOT_FOUND},
        {dir, w::OPEN_EXISTING, w::ERROR_ACCESS_DENIED},
        {file, 1, w::ERROR_INVALID_PARAMETER},
    };
    for (const auto& f : failures) {
        EXPECT_EQ(w::CreateFileA(f.path.c_str(), rw, 0, nullptr, f.disposition, 0, nullptr), w::invalidHandleValue())
            << f.path;
        EXPECT_EQ(w::GetLastError(), f.error) << f.path;
    }
    EXPECT_FALSE(w::CloseHandle(w::invalidHandleValue()));
    std::remove(file.c_str());
}
