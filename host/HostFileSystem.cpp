/*
 * Wraps one path with create, delete, access and read operations on top of the POSIX file calls,
 * and registers a creator for such objects. The path is stored as given and converted only when a
 * system call needs it, so setPfad has to come before the operations. Failures are reported as
 * false, without a reason.
 */
#include "host/HostFileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>

#include "platform/tavoapi/FactoryRegistry.h"

namespace tavo::host {

FileSystemObject::FileSystemObject() = default;
FileSystemObject::~FileSystemObject() = default;

void FileSystemObject::setPfad(const std::string& pfad)
{
    pfad_ = pfad;
}

const std::string& FileSystemObject::getPfad() const
{
    return pfad_;
}

std::string FileSystemObject::posixPfad() const
{
    std::string p = pfad_;
    // Changes a copy, so getPfad still returns the original spelling: "daten\a.txt" is opened as
    // "daten/a.txt".
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

bool FileSystemObject::anlegen()
{
    // O_EXCL makes the existence check and the creation one step: an existing file yields false
    // and keeps its content.
    const int fd = ::open(posixPfad().c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

bool FileSystemObject::entfernen()
{
    return std::remove(posixPfad().c_str()) == 0;
}

bool FileSystemObject::pruefeZugriff(int modus) const
{
    // A mode other than kZugriffSchreibbar asks only whether the path exists.
    return ::access(posixPfad().c_str(), modus == kZugriffSchreibbar ? W_OK : F_OK) == 0;
}

bool FileSystemObject::leseDatei(std::string& inhalt) const
{
    // Only regular files: a device or a pipe could be read without end.
    struct stat info {};
    if (::stat(posixPfad().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    std::ifstream in(posixPfad(), std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) {
        return false;
    }
    // Assigned last, so a false result leaves the caller's string unchanged.
    inhalt = s.str();
    return true;
}

namespace {

void* erzeugeDateisystemObjekt(plugin2::iface::IHostContext*)
{
    return static_cast<plugin2::iface::IFileSystemObject*>(new FileSystemObject());
}

}  // namespace

void installFileSystem()
{
    plugin2::iface::setFactoryFuncById(3, &erzeugeDateisystemObjekt);
}

void withdrawFileSystem()
{
    plugin2::iface::setFactoryFuncById(3, nullptr);
}

}  // namespace tavo::host
