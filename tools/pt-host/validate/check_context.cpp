// The toolbox of a check inside its child process.
#include "tools/pt-host/validate/check_context.h"

#include <cstdio>

namespace pt::host {

namespace {

// PM_CREATE_BLANK
constexpr std::size_t kCreateSize = 37;
// Byte offsets from the start of the record. The reference at 33 takes four bytes, so the fixed
// part ends at 37, where TryCreateBlank puts the stored data.
constexpr std::size_t kCreateHostHandle = 9;
constexpr std::size_t kCreateKeyLow = 17;
constexpr std::size_t kCreateDataLength = 25;
constexpr std::size_t kCreateDataOffset = 29;
constexpr std::size_t kCreateReference = 33;

// PM_GET_BLANK_DATA
constexpr std::size_t kDataRoom = 9;
constexpr std::size_t kDataText = 13;
// 65536 bytes, the 64 KiB named in BlankData's messages.
constexpr std::size_t kAmpleRoom = 1 << 16;

// Host handles the validator gives its blanks: any values the module only keeps.
constexpr pt_handle kFirstHostBlank = 0x00B10001u;

// Each line break becomes a space, because the parent reads the child's output line by line and
// would lose the rest of a step that spans two lines.
std::string OneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    return line;
}

}  // namespace

std::string Describe(const ModuleAnswer& answer) {
    return "Done " + std::to_string(answer.done ? 1 : 0) + ", code " + std::to_string(answer.code);
}

std::string CodeText(std::int32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(code));
    return text;
}

CheckContext::CheckContext(std::string module_path, platform::ChildWriter write)
    : module_path_(std::move(module_path)), write_(std::move(write)) {}

// The child ends right after the check: unloading here would run the module's unload code
// in every check, where only the check that times the whole life of the module wants it.
CheckContext::~CheckContext() { static_cast<void>(module_.release()); }

// Call it before the work it names: if the module then crashes or hangs, the last step written is
// what places the loss.
void CheckContext::Step(std::string_view what) {
    step_ = what;
    write_("step " + OneLine(what) + "\n");
}

// The exception unwinds the whole check up to RunCheckHere, which makes the reason the text of the
// failed verdict.
void CheckContext::Require(bool condition, std::string_view reason) const {
    if (!condition) throw CheckFailed(std::string(reason));
}

ModuleUnderTest& CheckContext::Module() {
    if (!module_) {
        Step("loading the module");
        module_ = ModuleUnderTest::Load(module_path_);
        Require(module_ != nullptr, "the module cannot be loaded");
    }
    return *module_;
}

// A module already held here is destroyed by the assignment, unlike one still held when the
// context ends, which the destructor lets go without destroying.
void CheckContext::AdoptModule(std::unique_ptr<ModuleUnderTest> module) { module_ = std::move(module); }

// Leaves the context without a module, so a later call to Module() loads it anew.
std::unique_ptr<ModuleUnderTest> CheckContext::ReleaseModule() { return std::move(module_); }

ModuleStart CheckContext::Start() {
    // Fetched before the step is reported: a first use reports "loading the module", which would
    // otherwise replace PT_Initialize as the last step.
    ModuleUnderTest& module = Module();
    Step("PT_Initialize");
    const ModuleStart start = module.Initialize();
    Require(start.ok && start.code == RC_OK,
            "PT_Initialize answered " + std::to_string(start.ok ? 1 : 0) + ", code " + std::to_string(start.code));
    return start;
}

void CheckContext::Stop() {
    ModuleUnderTest& module = Module();
    Step("PT_Finalize");
    const ModuleAnswer answer = module.Finalize();
    Require(answer.done && answer.code == RC_OK, "PT_Finalize answered " + Describe(answer));
}

void CheckContext::CheckRecordKept(const GuardedRecord& record, const ModuleAnswer& answer, std::int32_t code) const {
    Require(record.GuardIntact(), CodeText(code) + " wrote behind the record's Size (" +
                                      std::to_string(record.Size()) + " bytes)");
    // A record too short for its header is not written at all.
    if (record.Size() < 9) return;
    // The module answers twice, by its return and in the record's header, and the two must agree
    // whether the message succeeded or not.
    Require(record.ErrorCode() == answer.code && record.Done() == (answer.done ? 1 : 0),
            CodeText(code) + " answered " + Describe(answer) + " but its record says ErrorCode " +
                std::to_string(record.ErrorCode()) + ", Done " + std::to_string(record.Done()));
}

ModuleAnswer CheckContext::Send(pt_handle handle, std::int32_t code, GuardedRecord& record) {
    const ModuleAnswer answer = Module().Send(handle, code, record);
    // Checked before the caller sees the answer, so a write past the record is reported ahead of
    // any unexpected code.
    CheckRecordKept(record, answer, code);
    return answer;
}

ModuleAnswer CheckContext::SendWithoutRecord(pt_handle handle, std::int32_t code) {
    return Module().SendWithoutRecord(handle, code);
}

void CheckContext::Expect(const ModuleAnswer& answer, bool done, std::int32_t code, std::string_view what) const {
    const ModuleAnswer wanted{done, code};
    Require(answer.done == done && answer.code == code,
            std::string(what) + ": answered " + Describe(answer) + ", expected " + Describe(wanted));
}

ModuleAnswer CheckContext::TryCreateBlank(std::string_view data, pt_handle& reference) {
    // Shared by all contexts of the process and advanced on each attempt, even a refused one, so
    // attempts get different handles: 0x00B10001, then 0x00B10002.
    static pt_handle next_host_blank = kFirstHostBlank;
    GuardedRecord record(kCreateSize + data.size());
    const base::RecordView view = record.View();
    view.SetU32(kCreateHostHandle, next_host_blank++);
    view.SetI32(kCreateKeyLow, 1);  // a key the tariff subsystem could have given
    if (!data.empty()) {
        // Length and offset describe data appended to the fixed part: 10 bytes of data make a
        // record of 47 bytes with length 10 and offset 37. Without data neither field is set.
        view.SetI32(kCreateDataLength, std::int32_t(data.size()));
        view.SetI32(kCreateDataOffset, std::int32_t(kCreateSize));
        for (std::size_t i = 0; i < data.size(); ++i) view.SetU8(kCreateSize + i, std::uint8_t(data[i]));
    }
    const ModuleAnswer answer = Send(0, PM_CREATE_BLANK, record);
    // Read whatever the answer was, so the caller must look at the answer before using the
    // reference.
    reference = view.U32(kCreateReference);
    return answer;
}

pt_handle CheckContext::CreateBlank(std::string_view data) {
    pt_handle reference = 0;
    const ModuleAnswer answer = TryCreateBlank(data, reference);
    Expect(answer, true, RC_OK, "PM_CREATE_BLANK");
    // Later messages are addressed by this reference, and 0 is the handle used above for a message
    // that goes to no blank.
    Require(reference != 0, "PM_CREATE_BLANK succeeded without a blank reference");
    return reference;
}

void CheckContext::DestroyBlank(pt_handle reference) {
    const ModuleAnswer answer = SendWithoutRecord(reference, PM_DESTROY_OBJECT);
    Expect(answer, true, RC_OK, "PM_DESTROY_OBJECT of a live blank");
}

std::string CheckContext::BlankData(pt_handle reference) {
    GuardedRecord record(kDataText + kAmpleRoom);
    // The field works both ways: it carries the room to the module and, after a success, the
    // length of the text back.
    record.View().SetI32(kDataRoom, std::int32_t(kAmpleRoom));
    const ModuleAnswer answer = Send(reference, PM_GET_BLANK_DATA, record);
    Expect(answer, true, RC_OK, "PM_GET_BLANK_DATA with 64 KiB of room");
    const std::int32_t length = record.View().I32(kDataRoom);
    // Must come before the text is read: a negative or too large length would take the read
    // outside the record.
    Require(length >= 0 && std::size_t(length) <= kAmpleRoom,
            "PM_GET_BLANK_DATA reported a length of " + std::to_string(length) + " bytes");
    return record.Text(kDataText, std::size_t(length));
}

}  // namespace pt::host
