#pragma once

#include <string>

#include "platform/tavoapi/TavoApiExport.h"

namespace tavo::plugin2::iface {

// A file of the host's file system (factory id 3), deleted by the caller.
// Every operation works on the path set last.
class TAVOAPI_EXPORT IFileSystemObject {
public:
    // Modes of pruefeZugriff.
    static constexpr int kZugriffExistiert = 0;
    static constexpr int kZugriffSchreibbar = 2;

    virtual ~IFileSystemObject();
    virtual void setPfad(const std::string& pfad) = 0;
    virtual const std::string& getPfad() const = 0;
    // True when the file was created (an existing file is not touched).
    virtual bool anlegen() = 0;
    virtual bool entfernen() = 0;
    // True when the access of the mode is granted.
    virtual bool pruefeZugriff(int modus) const = 0;
    // Reads the whole file into inhalt; false when it cannot be read.
    virtual bool leseDatei(std::string& inhalt) const = 0;
};

}  // namespace tavo::plugin2::iface
