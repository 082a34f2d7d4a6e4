// Loading a module by path and finding its three exports by name.
#include "tools/pt-host/host/module_entry_points.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "src/platform/dynamic_library.h"

namespace pt::host {

namespace {

// Loads a payment-type module from a path and resolves its three exports, handing back either a
// complete LoadedModule or null with a reason in the error text. Find appends each absent name to
// a shared list, so one failed load reports all the missing exports at once. The function pointers
// point into the library, so LoadedModule keeps both together and the pointers must not outlive
// it.
template <class Function>
Function Find(const platform::DynamicLibrary& library, const char* name, std::string& missing) {
    void* symbol = library.Symbol(name);
    if (!symbol) missing += missing.empty() ? name : std::string(", ") + name;
    return reinterpret_cast<Function>(symbol);
}

}  // namespace

LoadedModule::LoadedModule(std::unique_ptr<platform::DynamicLibrary> library, ModuleEntryPoints entry_points,
                           std::string path)
    : library_(std::move(library)), entry_points_(entry_points), path_(std::move(path)) {}

LoadedModule::~LoadedModule() = default;

std::unique_ptr<LoadedModule> LoadedModule::Load(const std::string& path, std::string& error) {
    std::error_code ec;
    // The error_code overload makes a failed file query count as no such file instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "module " + path + ": no such file";
        return nullptr;
    }
    // A path without a folder would go through the system's library search instead.
    const std::string as_path = std::filesystem::path(path).has_parent_path() ? path : "./" + path;
    std::unique_ptr<platform::DynamicLibrary> library = platform::DynamicLibrary::Load(as_path);
    if (!library) {
        error = "module " + path + ": not a loadable library";
        return nullptr;
    }
    std::string missing;
    ModuleEntryPoints entry_points;
    // decltype takes only the declared type and does not link against the export. The cast cannot
    // verify that the module's function really has that signature.
    entry_points.initialize = Find<decltype(&PT_Initialize)>(*library, "PT_Initialize", missing);
    entry_points.process_message = Find<decltype(&PT_ProcessMessage)>(*library, "PT_ProcessMessage", missing);
    entry_points.finalize = Find<decltype(&PT_Finalize)>(*library, "PT_Finalize", missing);
    if (!missing.empty()) {
        error = "module " + path + ": not a payment-type module (missing " + missing + ")";
        return nullptr;
    }
    // Moving the owning pointer leaves the library loaded, so the entry points found above stay
    // valid.
    return std::unique_ptr<LoadedModule>(new LoadedModule(std::move(library), entry_points, path));
}

}  // namespace pt::host
