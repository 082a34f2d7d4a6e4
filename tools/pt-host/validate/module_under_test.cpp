// The validator's own minimal host around a module loaded by path.
#include "tools/pt-host/validate/module_under_test.h"

#include <stdexcept>

namespace pt::host {

namespace {

// The application window handle the validator hands the module: any value will do, the
// module only keeps it.
constexpr pt_handle kAppWindow = 0x00010001u;

// Kept outside any object because RefusingHost is a plain function that gets no ModuleUnderTest;
// the count therefore runs on across all instances in the process.
std::int64_t requests_asked = 0;

// Every request is refused: a module must live with a host that knows nothing.
std::uint8_t PT_CALL RefusingHost(std::int32_t, pt_handle, std::int32_t, void*, std::int32_t* result_code) {
    ++requests_asked;
    if (result_code) *result_code = RC_UNKNOWN_CODE;
    return 0;
}

// Symbol's address carries no type, so Fn must match the export's real signature and calling
// convention; an export the module lacks ends up as a null pointer.
template <typename Fn>
Fn EntryPoint(const platform::DynamicLibrary& library, const char* name) {
    return reinterpret_cast<Fn>(library.Symbol(name));
}

}  // namespace

const std::vector<std::string>& EntryPointNames() {
    static const std::vector<std::string> names = {"PT_Initialize", "PT_ProcessMessage", "PT_Finalize"};
    return names;
}

std::unique_ptr<ModuleUnderTest> ModuleUnderTest::Load(const std::string& path) {
    auto library = platform::DynamicLibrary::Load(path);
    if (!library) return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<ModuleUnderTest>(new ModuleUnderTest(std::move(library)));
}

// library_ is declared first in the class, so it is set before the three lookups read through it.
// The pointers lead into the loaded library and hold only as long as it stays loaded.
ModuleUnderTest::ModuleUnderTest(std::unique_ptr<platform::DynamicLibrary> library)
    : library_(std::move(library)),
      initialize_(EntryPoint<InitializeFn>(*library_, "PT_Initialize")),
      process_(EntryPoint<ProcessMessageFn>(*library_, "PT_ProcessMessage")),
      finalize_(EntryPoint<FinalizeFn>(*library_, "PT_Finalize")) {}

std::vector<std::string> ModuleUnderTest::MissingEntryPoints() const {
    std::vector<std::string> missing;
    for (const std::string& name : EntryPointNames())
        if (library_->Symbol(name.c_str()) == nullptr) missing.push_back(name);
    return missing;
}

ModuleStart ModuleUnderTest::Initialize() {
    if (!initialize_) throw std::logic_error("the module has no PT_Initialize");
    ModuleStart start;
    // The module writes straight into start, so whatever it leaves alone keeps its default, such
    // as code -1. Any nonzero byte returned counts as success.
    start.ok = initialize_(kAppWindow, &start.payment_type, &start.type_name, &RefusingHost, &start.code) != 0;
    return start;
}

ModuleAnswer ModuleUnderTest::Finalize() {
    if (!finalize_) throw std::logic_error("the module has no PT_Finalize");
    ModuleAnswer answer;
    answer.done = finalize_(&answer.code) != 0;
    return answer;
}

ModuleAnswer ModuleUnderTest::Send(pt_handle handle, std::int32_t code, GuardedRecord& record) {
    if (!process_) throw std::logic_error("the module has no PT_ProcessMessage");
    ModuleAnswer answer;
    // Data() is a bare pointer: this call passes no length, so the record's extent is told only by
    // the Size field inside it.
    answer.done = process_(handle, code, record.Data(), &answer.code) != 0;
    return answer;
}

ModuleAnswer ModuleUnderTest::SendWithoutRecord(pt_handle handle, std::int32_t code) {
    if (!process_) throw std::logic_error("the module has no PT_ProcessMessage");
    ModuleAnswer answer;
    answer.done = process_(handle, code, nullptr, &answer.code) != 0;
    return answer;
}

std::int64_t ModuleUnderTest::RequestsAsked() { return requests_asked; }

}  // namespace pt::host
