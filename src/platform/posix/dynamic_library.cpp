/*
 * Owns a dlopen handle, so that an object exists only for a library that did load.
 */
#include "src/platform/dynamic_library.h"

#include <dlfcn.h>

namespace pt::platform {

std::unique_ptr<DynamicLibrary> DynamicLibrary::Load(const std::string& nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    // RTLD_NOW makes unresolved functions fail here, not at a later call; RTLD_LOCAL keeps the
    // symbols from libraries loaded afterwards.
    void* handle = ::dlopen(nameOrPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

DynamicLibrary::~DynamicLibrary() { ::dlclose(handle_); }

void* DynamicLibrary::Symbol(const char* name) const { return name != nullptr ? ::dlsym(handle_, name) : nullptr; }

}  // namespace pt::platform
