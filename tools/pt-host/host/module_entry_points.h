// The three entry points a host calls, behind one small interface: the exports linked into
// the program itself, or those of a payment-type module loaded by path. The workbench host
// (workbench_host.h) is written against this alone, so the same host code runs both.
#pragma once

#include <memory>
#include <string>

#include "include/pt_plugin.h"

namespace pt::platform {
class DynamicLibrary;
}

namespace pt::host {

struct ModuleEntryPoints {
    decltype(&PT_Initialize) initialize = nullptr;
    decltype(&PT_ProcessMessage) process_message = nullptr;
    decltype(&PT_Finalize) finalize = nullptr;
};

// A module file loaded by path, unloaded with the object.
class LoadedModule {
public:
    // Nothing, with a readable reason in `error`, when the file is missing, cannot be loaded
    // as a library, or lacks one of the three exports.
    static std::unique_ptr<LoadedModule> Load(const std::string& path, std::string& error);

    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    const ModuleEntryPoints& EntryPoints() const { return entry_points_; }
    const std::string& Path() const { return path_; }

private:
    LoadedModule(std::unique_ptr<platform::DynamicLibrary> library, ModuleEntryPoints entry_points, std::string path);

    std::unique_ptr<platform::DynamicLibrary> library_;
    ModuleEntryPoints entry_points_;
    std::string path_;
};

}  // namespace pt::host
