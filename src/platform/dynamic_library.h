// A dynamic library loaded at run time; unloaded when the object goes.
#pragma once

#include <memory>
#include <string>

namespace pt::platform {

class DynamicLibrary {
public:
    // A plain name goes through the system's library search; a path is loaded as given.
    // Nothing when the library cannot be loaded.
    static std::unique_ptr<DynamicLibrary> Load(const std::string& nameOrPath);

    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    ~DynamicLibrary();

    // Address of the exported symbol, or null.
    void* Symbol(const char* name) const;

private:
    explicit DynamicLibrary(void* handle) : handle_(handle) {}

    void* handle_;
};

}  // namespace pt::platform
