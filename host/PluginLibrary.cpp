/*
 * Ties a dlopen handle to an object's lifetime, so that symbols looked up through dlsym may be
 * used only while the object exists.
 */
#include "host/PluginLibrary.h"

#include <dlfcn.h>

#include <stdexcept>

namespace tavo::host {

// RTLD_NOW resolves undefined functions here, so a plug-in with unmet dependencies fails in this
// constructor and not at some later call.
PluginLibrary::PluginLibrary(const std::string& path) : path_(path), handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (handle_ == nullptr) {
        const char* message = dlerror();
        throw std::runtime_error("cannot load plug-in " + path + ": " + (message ? message : "unknown error"));
    }
}

PluginLibrary::~PluginLibrary()
{
    // The handle is not null here, because a constructor that throws leaves no object to destroy.
    dlclose(handle_);
}

const std::string& PluginLibrary::path() const
{
    return path_;
}

void* PluginLibrary::findSymbol(const std::string& name) const
{
    return dlsym(handle_, name.c_str());
}

void* PluginLibrary::requireSymbol(const std::string& name) const
{
    void* symbol = findSymbol(name);
    if (symbol == nullptr) {
        throw std::runtime_error("plug-in " + path_ + " does not export " + name);
    }
    return symbol;
}

}  // namespace tavo::host
