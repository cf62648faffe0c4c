/*
 * Tests path handling on four levels: pure text operations, file queries against real files,
 * conversion to and from UTF-16, and the directories and modules of the running process. The text
 * tests touch no file and expect backslashes whichever separator went in. The file queries go
 * through a replaceable attribute function; InjectedAttributeQuery swaps in QueryRecorder::query
 * for one scope, which either passes the question on or answers with a chosen error. Tests then
 * read the recorder's static fields to see which path and which variant, ANSI or wide, was asked
 * for last.
 */
#include "util/Path.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/win32/Win32.h"
#include "util/TavoException.h"

using tavo::exception::TavoException;
using tavo::util::Path;
using ::testing::HasSubstr;
namespace w = tavo::win32;

namespace {

// Records every attribute query and answers with a chosen error (or forwards to the real one).
struct QueryRecorder {
    // The replacement is a static function that receives no object, so what it saw and what it is
    // to answer have to live in statics. Both last fields describe only the most recent query and
    // must be read before the next one.
    static std::string lastPath;
    static bool lastWide;
    static w::DWORD error;

    static w::FileAttributeResult query(const char* path, bool wide)
    {
        // Recording comes before the error check, so a query that is made to fail still leaves its
        // path behind.
        lastPath = path;
        lastWide = wide;
        if (error != w::ERROR_SUCCESS) {
            return {w::INVALID_FILE_ATTRIBUTES, error};
        }
        return w::posixFileAttributes(path, wide);
    }
};
std::string QueryRecorder::lastPath;
bool QueryRecorder::lastWide = false;
w::DWORD QueryRecorder::error = w::ERROR_SUCCESS;

// Scope guard for the attribute query: the constructor installs the recorder with the given error,
// the destructor puts the earlier function back. The destructor also runs when a failed ASSERT
// leaves the test early, so later tests don't inherit the recorder.
class InjectedAttributeQuery
{
public:
    explicit InjectedAttributeQuery(w::DWORD error)
    {
        // The error is set before the recorder goes in, so no query can be answered with a value
        // left by an earlier guard.
        QueryRecorder::error = error;
        previous_ = w::setFileAttributeQuery(&QueryRecorder::query);
    }
    ~InjectedAttributeQuery() { w::setFileAttributeQuery(previous_); }

private:
    w::FileAttributeQuery previous_;
};

// Callers append file names directly, so the result must end in a slash; one is added only if
// TempDir() gave none.
std::string tempDir()
{
    std::string dir = ::testing::TempDir();
    if (dir.empty() || dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

// Nests directories until the path has at least minLength bytes. The base must end in a slash
// because names are appended directly. Each level adds about 31 bytes, so the single names stay
// far below the usual limit of 255 and only the whole path gets long. Directories that exist
// already are reused.
std::string makeDirectories(const std::string& base, std::size_t minLength)
{
    std::string path = base;
    ::mkdir(path.c_str(), 0700);
    int level = 0;
    while (path.size() < minLength) {
        path += "verzeichnis_mit_langem_namen_" + std::to_string(level++) + "/";
        ::mkdir(path.c_str(), 0700);
    }
    return path;
}

} // namespace

TEST(PathValue, ConvertsSlashesOnTextOnly)
{
    EXPECT_EQ(Path("C:/temp/x.pdf"), "C:\\temp\\x.pdf");
    EXPECT_EQ(Path(static_cast<const char*>(nullptr)), "");
    Path p("a/b");
    // Appending adds no separator, so "a\b" and "c\d" run together as "a\bc\d"; only the /
    // operator inserts one.
    p += "c/d";
    p += '/';
    EXPECT_EQ(p.str(), "a\\bc\\d\\");
    Path raw;
    // str() hands out the stored text itself, so writing through it skips the slash conversion.
    // That is how a Path can come to hold a forward slash here.
    raw.str() = "x/y";
    Path joined("a");
    joined.append(raw);
    EXPECT_EQ(joined.str(), "ax/y") << "text from another Path is taken unchanged";
    EXPECT_EQ((Path("a") + "b/c").str(), "ab\\c");
    EXPECT_TRUE(Path("a") != Path("A"));
    std::ostringstream out;
    out << Path("C:/x");
    EXPECT_EQ(out.str(), "C:\\x");
}

TEST(PathValue, JoinsSplitsAndFindsParents)
{
    struct Case {
        std::string path;
        std::string parent;
        std::string directory, stem, extension;
        // Index where the root ends, or npos without a root. In "C:\dir" it is the backslash at 2,
        // in "\\server\share\dir\f.pdf" the one at 14. "\\server\share" has no separator after the
        // share, so the index is that of its last character, 13.
        std::size_t rootEnd;
        int kind;
    };
    const std::size_t none = std::string::npos;
    // The parent never climbs above the root, so "C:\" is its own parent. The bare share shows
    // that parentPath and split differ: the parent stays the whole share, while split cuts at the
    // last backslash. A trailing separator yields the stem ".", a leading dot makes the whole name
    // the extension, and ".." is all stem.
    const Case cases[] = {
        {"C:\\dir\\name.tar.gz", "C:\\dir", "C:\\dir", "name.tar", ".gz", 2, Path::kAbsoluteWithDrive},
        {"C:\\x", "C:\\", "C:\\", "x", "", 2, Path::kAbsoluteWithDrive},
        {"C:\\", "C:\\", "C:\\", "", "", 2, Path::kAbsoluteWithDrive},
        {"C:\\a\\b", "C:\\a", "C:\\a", "b", "", 2, Path::kAbsoluteWithDrive},
        {".profile", "", "", "", ".profile", none, Path::kOther},
        {"a\\b\\", "a\\b", "a\\b", ".", "", none, Path::kOther},
        {"..", "", "", "..", "", none, Path::kOther},
        {"name", "", "", "name", "", none, Path::kOther},
        {"\\x.txt", "\\", "\\", "x", ".txt", 0, Path::kOther},
        {"\\\\server\\share\\dir\\f.pdf", "\\\\server\\share\\dir", "\\\\server\\share\\dir", "f", ".pdf", 14,
         Path::kUncPath},
        {"\\\\server\\share", "\\\\server\\share", "\\\\server", "share", "", 13, Path::kUncPath},
        {"\\\\?\\C:\\x", "\\\\?\\C:\\", "\\\\?\\C:\\", "x", "", 6, Path::kDeviceOrLongPath},
    };
    for (const Case& c : cases) {
        const Path path(c.path);
        EXPECT_EQ(path.parentPath().str(), c.parent) << c.path;
        std::string directory, stem, extension;
        path.split(directory, stem, extension);
        EXPECT_EQ(directory, c.directory) << c.path;
        EXPECT_EQ(stem, c.stem) << c.path;
        EXPECT_EQ(extension, c.extension) << c.path;
        EXPECT_EQ(path.filename(), c.stem + c.extension) << c.path;
        EXPECT_EQ(path.rootEnd(), c.rootEnd) << c.path;
        EXPECT_EQ(path.pathKind(), c.kind) << c.path;
    }

    struct Join {
        std::string left, right, joined;
    };
    // Exactly one separator ends up between two non-empty sides, whether neither or one of them
    // brings its own. An empty side adds none.
    const Join joins[] = {
        {"C:\\a", "b", "C:\\a\\b"}, {"C:\\a\\", "b", "C:\\a\\b"}, {"C:\\a", "\\b", "C:\\a\\b"},
        {"C:\\a", "", "C:\\a"},     {"", "b", "b"},               {"a", "b/c", "a\\b\\c"},
    };
    for (const Join& j : joins) {
        EXPECT_EQ((Path(j.left) / j.right).str(), j.joined) << j.left << " / " << j.right;
        Path left(j.left);
        // The in-place form must agree with the operator above, here with a Path on the right
        // instead of a string.
        left /= Path(j.right);
        EXPECT_EQ(left.str(), j.joined);
    }

    struct Extension {
        std::string path, extension, result;
    };
    // The dot before the new extension is optional. A dot in a directory name is not taken for
    // one, an empty extension removes only the last part, and ".." has no extension to replace, so
    // ".pdf" is added after it.
    const Extension extensions[] = {
        {"C:\\a\\x.xml", "pdf", "C:\\a\\x.pdf"}, {"C:\\a\\x", ".pdf", "C:\\a\\x.pdf"},
        {"C:\\a.b\\x", "pdf", "C:\\a.b\\x.pdf"}, {"x.tar.gz", "", "x.tar"},
        {"..", "pdf", "...pdf"},
    };
    for (const Extension& e : extensions) {
        EXPECT_EQ(Path(e.path).replaceExtension(e.extension).str(), e.result) << e.path;
    }
    EXPECT_EQ(Path("a\\").removeTrailingSeparator().str(), "a");
}

TEST(PathFileQueries, TellsFilesDirectoriesAndMissingPaths)
{
    const std::string file = tempDir() + "path_test_file.pdf";
    { std::ofstream(file) << "x"; }
    EXPECT_EQ(tavo::util::getFileType(Path(file)), tavo::util::kFileTypeFile);
    EXPECT_EQ(tavo::util::getFileType(Path(tempDir())), tavo::util::kFileTypeDirectory);
    EXPECT_TRUE(tavo::util::fileExists(Path(file)));
    // Four ways to be missing: no such file, no such directory on the way, no such drive, and a
    // path that goes on below a plain file. Each must be reported as missing and not as an error.
    for (const std::string& missing : {tempDir() + "fehlt.pdf", tempDir() + "fehlt/mitte/x.pdf", std::string("Q:\\x"),
                                      file + "/unter"}) {
        EXPECT_EQ(tavo::util::getFileType(Path(missing)), tavo::util::kFileTypeMissing) << missing;
    }
    std::remove(file.c_str());
    EXPECT_FALSE(tavo::util::fileExists(Path(file)));
}

TEST(PathFileQueries, LongPathsTakeTheWideQueryWithThePrefix)
{
    // With ERROR_SUCCESS the recorder notes the query and passes it on, so the results below come
    // from the real file system.
    InjectedAttributeQuery recorder(w::ERROR_SUCCESS);
    std::string exact;
    // Five components of 50 bytes make 250; the next line adds a backslash and nine letters to
    // reach exactly 260, the last length before the switch to the wide query.
    while (exact.size() < 250) {
        exact += "\\" + std::string(49, 'a');
    }
    exact += "\\" + std::string(260 - exact.size() - 1, 'z');
    ASSERT_EQ(exact.size(), 260u);
    tavo::util::getFileType(Path(exact));
    EXPECT_FALSE(QueryRecorder::lastWide) << "260 bytes still go through the ANSI query";
    EXPECT_EQ(QueryRecorder::lastPath, exact);

    // One byte more, 261, switches to the wide query and puts the long-path prefix in front.
    const std::string longer = exact + "b";
    tavo::util::getFileType(Path(longer));
    EXPECT_TRUE(QueryRecorder::lastWide);
    EXPECT_EQ(QueryRecorder::lastPath, "\\\\?\\" + longer);

    // The text in exact starts with a backslash, so it can follow the share name directly. The
    // result has 274 bytes and is above the limit too.
    const std::string unc = "\\\\server\\share" + exact;
    EXPECT_EQ(tavo::util::getFileType(Path(unc)), tavo::util::kFileTypeMissing);
    EXPECT_EQ(QueryRecorder::lastPath, unc) << "a canonical UNC path gets no prefix";

    // A real directory tree deeper than 260 bytes, found through the wide branch.
    const std::string deep = makeDirectories(tempDir() + "lang/", 300);
    const std::string file = deep + "datei.xml";
    { std::ofstream(file) << "x"; }
    EXPECT_EQ(tavo::util::getFileType(Path(deep)), tavo::util::kFileTypeDirectory);
    EXPECT_EQ(tavo::util::getFileType(Path(file)), tavo::util::kFileTypeFile);
    EXPECT_TRUE(QueryRecorder::lastWide);
    EXPECT_EQ(tavo::util::getFileType(Path(deep + "fehlt.xml")), tavo::util::kFileTypeMissing);
}

TEST(PathFileQueries, UnexpectedSystemErrorThrowsWithItsCode)
{
    // Unlike the errors for missing paths, this one says nothing about whether the file exists, so
    // it has to surface as an exception. The expected message shows the path with backslashes
    // although it was given with slashes.
    InjectedAttributeQuery denied(w::ERROR_ACCESS_DENIED);
    try {
        tavo::util::getFileType(Path("C:/geheim/x.pdf"));
        FAIL() << "no exception";
    } catch (const TavoException& e) {
        EXPECT_EQ(e.getCode(), 610001053);
        EXPECT_STREQ(e.what(),
                     "Die Dateiattribute von C:\\geheim\\x.pdf konnten nicht gelesen werden, Systemfehlercode 5");
    }
}

TEST(PathConversion, ConvertsBetweenCodePageAndUtf16)
{
    EXPECT_EQ(tavo::util::toMultiByte(nullptr), "");
    EXPECT_EQ(tavo::util::toMultiByte(u"C:\\M\u00fcller\\\U0001F600.pdf"), "C:\\M\xC3\xBCller\\\xF0\x9F\x98\x80.pdf");
    // A high surrogate followed by an ordinary letter has no UTF-8 form. The array is written out
    // element by element, so it needs its own terminating zero.
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    try {
        tavo::util::toMultiByte(lone);
        FAIL() << "no exception";
    } catch (const TavoException& e) {
        EXPECT_EQ(e.getCode(), 610001014);
        EXPECT_STREQ(e.what(), "Unicode-Pfad enthaelt Zeichen, die in der FileAPI-Codepage nicht vorhanden sind");
    }

    // The ".." must be resolved before the prefix goes on, because Windows takes paths with this
    // prefix literally and no longer resolves such parts.
    EXPECT_EQ(Path("C:\\x\\..\\y").toWide(), u"\\\\?\\C:\\y");
    try {
        // The byte FF can't occur in valid UTF-8, so the conversion has to fail; the message
        // repeats the path with that byte unchanged.
        Path("C:\\bad\xFF").toWide();
        FAIL() << "no exception";
    } catch (const TavoException& e) {
        EXPECT_EQ(e.getCode(), 610001001);
        EXPECT_STREQ(e.what(), "Fehler bei der Pfadkonvertierung von C:\\bad\xFF nach UTF-16, Systemfehlercode 1113");
    }
}

TEST(PathSystem, KnowsDirectoriesAndModules)
{
    const Path current = tavo::util::getCurrentDirectory();
    EXPECT_FALSE(current.str().empty());
    EXPECT_EQ(Path(Path::kCurrentDirectory), current);
    EXPECT_EQ(Path("").canonical(), current);
    // Relative paths are resolved against the current directory: "." vanishes and ".." removes the
    // "b" before it, which leaves "a\c".
    EXPECT_EQ(Path("a\\.\\b\\..\\c").canonical(), current / "a\\c");
    const Path temp(Path::kTemporaryDirectory);
    ASSERT_FALSE(temp.str().empty());
    EXPECT_EQ(temp.str().back(), '\\');
    EXPECT_EQ(tavo::util::getFileType(temp), tavo::util::kFileTypeDirectory);
    // A number that selects no known directory gives an empty path, not an error.
    EXPECT_EQ(Path(7), "");

    const Path executable = tavo::util::getExecutablePath();
    EXPECT_EQ(tavo::util::getFileType(executable), tavo::util::kFileTypeFile) << executable;
    EXPECT_EQ(tavo::util::getModulePath(), executable) << "the utilities are linked into the test program";
    EXPECT_EQ(tavo::util::getModuleDirectory(), executable.parentPath());
    // Address 16 lies in no loaded module, so the lookup comes back empty.
    EXPECT_EQ(tavo::util::getModulePath(reinterpret_cast<const void*>(16)), "");
    EXPECT_EQ(tavo::util::withDllSuffix("tavo"), "tavo.dll");
}
