// A payment-type module loaded by path into the validator's child process, driven through
// its three exports by a host that answers every request of the module false: the checks
// must hold without an exchange behind the host.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "include/pt_plugin.h"
#include "src/platform/dynamic_library.h"
#include "tools/pt-host/validate/guarded_record.h"

namespace pt::host {

// The names of the three exports, in the order a host calls them.
const std::vector<std::string>& EntryPointNames();

// What PT_Initialize gave back.
struct ModuleStart {
    bool ok = false;
    std::int32_t code = -1;
    std::int32_t payment_type = 0;
    const char* type_name = nullptr;
};

// What PT_ProcessMessage or PT_Finalize gave back.
struct ModuleAnswer {
    bool done = false;
    std::int32_t code = -1;
};

class ModuleUnderTest {
public:
    // Nothing when the file cannot be loaded.
    static std::unique_ptr<ModuleUnderTest> Load(const std::string& path);

    // The names of the exports the module lacks.
    std::vector<std::string> MissingEntryPoints() const;

    ModuleStart Initialize();
    ModuleAnswer Finalize();
    // A message with a record (its guard is checked by the caller) or without one.
    ModuleAnswer Send(pt_handle handle, std::int32_t code, GuardedRecord& record);
    ModuleAnswer SendWithoutRecord(pt_handle handle, std::int32_t code);

    // How many requests the module has asked of the host so far (all answered false).
    static std::int64_t RequestsAsked();

private:
    using InitializeFn = std::uint8_t(PT_CALL*)(pt_handle, std::int32_t*, const char**, pt_host_callback, std::int32_t*);
    using ProcessMessageFn = std::uint8_t(PT_CALL*)(pt_handle, std::int32_t, void*, std::int32_t*);
    using FinalizeFn = std::uint8_t(PT_CALL*)(std::int32_t*);

    explicit ModuleUnderTest(std::unique_ptr<platform::DynamicLibrary> library);

    std::unique_ptr<platform::DynamicLibrary> library_;
    InitializeFn initialize_ = nullptr;
    ProcessMessageFn process_ = nullptr;
    FinalizeFn finalize_ = nullptr;
};

}  // namespace pt::host
