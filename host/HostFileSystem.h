#pragma once

#include <string>

#include "platform/tavoapi/IFileSystemObject.h"

namespace tavo::host {

// A file of the local file system (factory id 3); the caller deletes it.
// Paths may use '\' or '/' as separator; only regular files are read.
class FileSystemObject final : public plugin2::iface::IFileSystemObject {
public:
    FileSystemObject();
    ~FileSystemObject() override;
    void setPfad(const std::string& pfad) override;
    const std::string& getPfad() const override;
    bool anlegen() override;
    bool entfernen() override;
    bool pruefeZugriff(int modus) const override;
    bool leseDatei(std::string& inhalt) const override;

private:
    std::string posixPfad() const;
    std::string pfad_;
};

// Offers file-system objects through factory id 3 (withdraw: no creator).
void installFileSystem();
void withdrawFileSystem();

}  // namespace tavo::host
