#pragma once

#include <string>

namespace tavo::host {

// A plug-in shared library loaded with dlopen, closed when the object goes.
class PluginLibrary {
public:
    // Throws std::runtime_error with the loader's message when the library
    // cannot be loaded.
    explicit PluginLibrary(const std::string& path);
    ~PluginLibrary();

    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    const std::string& path() const;
    // The address of an exported symbol, null when the library has none.
    void* findSymbol(const std::string& name) const;
    // As findSymbol, but throws std::runtime_error naming the missing symbol.
    void* requireSymbol(const std::string& name) const;

    template <typename Function>
    Function require(const std::string& name) const
    {
        return reinterpret_cast<Function>(requireSymbol(name));
    }

private:
    std::string path_;
    void* handle_;
};

}  // namespace tavo::host
