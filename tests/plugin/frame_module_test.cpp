// The built module as a host loads it: loading registers the service blank, so the start
// answers its payment type and name, and messages are routed to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

#include "include/pt_plugin.h"
#include "src/base/cp1251_literal.h"
#include "src/platform/dynamic_library.h"

namespace {

using pt::operator""_w1251;

using InitializeFn = uint8_t(PT_CALL*)(pt_handle, int32_t*, const char**, pt_host_callback, int32_t*);
using ProcessMessageFn = uint8_t(PT_CALL*)(pt_handle, int32_t, void*, int32_t*);
using FinalizeFn = uint8_t(PT_CALL*)(int32_t*);

// Both tests load the library at PT_MODULE_PATH, find its three exports by name and cast them to
// function types that must match the exported signatures and calling convention. They call
// initialize, then send messages, then finalize. The first uses this callback, which refuses every
// request; the second uses RecordingHost, which refuses too but keeps the request codes in
// RequestsSeen. Records are plain byte buffers whose 32-bit fields sit at fixed offsets.
uint8_t PT_CALL NoHost(int32_t, pt_handle, int32_t, void*, int32_t*) { return 0; }

// A host that answers nothing and remembers which requests arrived, in order.
std::vector<int32_t> RequestsSeen;
// The callback has no parameter for a context of the test's own, so the codes go into a global,
// which a test clears before the step it wants to observe.
uint8_t PT_CALL RecordingHost(int32_t, pt_handle, int32_t code, void*, int32_t*) {
    RequestsSeen.push_back(code);
    return 0;
}

struct ModuleExports {
    // Must stay the first member: members are initialised in the order of declaration, and the
    // three lookups below use it. If loading fails, they all become null and the test's first
    // assertion stops it.
    std::unique_ptr<pt::platform::DynamicLibrary> module = pt::platform::DynamicLibrary::Load(PT_MODULE_PATH);
    InitializeFn initialize = module ? reinterpret_cast<InitializeFn>(module->Symbol("PT_Initialize")) : nullptr;
    ProcessMessageFn process = module ? reinterpret_cast<ProcessMessageFn>(module->Symbol("PT_ProcessMessage")) : nullptr;
    FinalizeFn finalize = module ? reinterpret_cast<FinalizeFn>(module->Symbol("PT_Finalize")) : nullptr;
};

// Copies bytes because offsets such as 9, 13 and 17 are not aligned for a 32-bit value. The caller
// makes sure that at + 4 bytes fit in the record.
void PutI32(std::vector<uint8_t>& record, size_t at, int32_t value) { std::memcpy(record.data() + at, &value, 4); }
int32_t GetI32(const std::vector<uint8_t>& record, size_t at) {
    int32_t value = 0;
    std::memcpy(&value, record.data() + at, 4);
    return value;
}

TEST(FrameModule, TheModuleStartsAsTheServiceBlankAndRoutesMessages) {
    const auto module = pt::platform::DynamicLibrary::Load(PT_MODULE_PATH);
    ASSERT_NE(module, nullptr);
    const auto initialize = reinterpret_cast<InitializeFn>(module->Symbol("PT_Initialize"));
    const auto process = reinterpret_cast<ProcessMessageFn>(module->Symbol("PT_ProcessMessage"));
    const auto finalize = reinterpret_cast<FinalizeFn>(module->Symbol("PT_Finalize"));
    ASSERT_TRUE(initialize && process && finalize);

    int32_t payment_type = -1;
    const char* type_name = nullptr;
    int32_t code = -1;
    EXPECT_EQ(initialize(1, &payment_type, &type_name, &NoHost, &code), 1);
    EXPECT_EQ(code, RC_OK);
    EXPECT_EQ(payment_type, 8);
    ASSERT_NE(type_name, nullptr);
    EXPECT_EQ(std::string(type_name), "Служебный"_w1251);

    // Only the first byte is set, which on a little-endian machine makes the leading 32-bit size
    // 13. The answer comes back as the code at 4, the done mark at 8 and the option at 9.
    uint8_t record[13] = {13};
    EXPECT_EQ(process(0, PM_GET_TYPE_OPTION, record, &code), 1);
    EXPECT_EQ(code, RC_OK);
    EXPECT_EQ(record[4], RC_OK);
    EXPECT_EQ(record[8], 1);
    int32_t option = 0;
    std::memcpy(&option, record + 9, sizeof option);
    EXPECT_EQ(option, -1);
    // An unknown code is refused even without a record; the result parameter alone carries the
    // reason.
    EXPECT_EQ(process(0, 0x20005, nullptr, &code), 0);
    EXPECT_EQ(code, RC_UNKNOWN_CODE);

    EXPECT_EQ(finalize(&code), 1);
    EXPECT_EQ(code, RC_OK);
}

// The module makes its service form at start: a stored record shows in it (the host hears
// that the form is shown and gets its window), the form tells where its content starts, and
// hiding it is heard too.
TEST(FrameModule, TheModuleShowsStoredRecordsInItsServiceForm) {
    const ModuleExports m;
    ASSERT_TRUE(m.initialize && m.process && m.finalize);
    int32_t payment_type = -1;
    const char* type_name = nullptr;
    int32_t code = -1;
    ASSERT_EQ(m.initialize(1, &payment_type, &type_name, &RecordingHost, &code), 1) << code;
    // Leaves out whatever the module asked during its start.
    RequestsSeen.clear();

    const std::string text = "1=4711\r\n99.-1=5\r\n";
    // The text is 17 bytes long, so the record has 21 + 17 + 1 = 39: the fixed part, the text and
    // a closing zero. Its length, 17, goes to offset 13 and its start, 21, to offset 17.
    std::vector<uint8_t> show(21 + text.size() + 1, 0);
    PutI32(show, 0, int32_t(show.size()));
    PutI32(show, 13, int32_t(text.size()));
    PutI32(show, 17, 21);
    std::memcpy(show.data() + 21, text.data(), text.size());
    EXPECT_EQ(m.process(0, PM_SHOW_BLANK_RECORD, show.data(), &code), 1);
    EXPECT_EQ(code, RC_OK);
    EXPECT_NE(GetI32(show, 9), 0) << "the form's window handle";
    // Searched for, not compared as a whole list, so other requests may accompany it.
    EXPECT_NE(std::find(RequestsSeen.begin(), RequestsSeen.end(), HR_FORM_SHOWN), RequestsSeen.end());

    std::vector<uint8_t> origin(17, 0);
    PutI32(origin, 0, 17);
    // A negative start value, so a positive result proves that the module wrote the field.
    PutI32(origin, 9, -99999);
    EXPECT_EQ(m.process(0, PM_GET_FORM_ORIGIN, origin.data(), &code), 1);
    EXPECT_EQ(code, RC_OK);
    EXPECT_GT(GetI32(origin, 9), 0);
    EXPECT_GT(GetI32(origin, 13), 0);

    RequestsSeen.clear();
    EXPECT_EQ(m.process(0, PM_HIDE_FORM, nullptr, &code), 1);
    EXPECT_EQ(code, RC_OK);
    // Compares the whole list: hiding the form sends this one request and no other.
    EXPECT_EQ(RequestsSeen, std::vector<int32_t>{HR_FORM_HIDDEN});

    EXPECT_EQ(m.finalize(&code), 1);
    EXPECT_EQ(code, RC_OK);
}

}  // namespace
