// The built module as a host loads it: until the service blank registers itself, the start
// answers that no blank kind is registered, and messages are still routed.
#include <gtest/gtest.h>

#include <cstdint>

#include "include/pt_plugin.h"
#include "src/platform/dynamic_library.h"

namespace {

using InitializeFn = uint8_t(PT_CALL*)(pt_handle, int32_t*, const char**, pt_host_callback, int32_t*);
using ProcessMessageFn = uint8_t(PT_CALL*)(pt_handle, int32_t, void*, int32_t*);
using FinalizeFn = uint8_t(PT_CALL*)(int32_t*);

uint8_t PT_CALL NoHost(int32_t, pt_handle, int32_t, void*, int32_t*) { return 0; }

TEST(FrameModule, WithoutARegisteredKindTheModuleStartsWithCode2AndRoutesMessages) {
    const auto module = pt::platform::DynamicLibrary::Load(PT_MODULE_PATH);
    ASSERT_NE(module, nullptr);
    const auto initialize = reinterpret_cast<InitializeFn>(module->Symbol("PT_Initialize"));
    const auto process = reinterpret_cast<ProcessMessageFn>(module->Symbol("PT_ProcessMessage"));
    const auto finalize = reinterpret_cast<FinalizeFn>(module->Symbol("PT_Finalize"));
    ASSERT_TRUE(initialize && process && finalize);

    int32_t payment_type = -1;
    const char* type_name = nullptr;
    int32_t code = -1;
    EXPECT_EQ(initialize(1, &payment_type, &type_name, &NoHost, &code), 0);
    EXPECT_EQ(code, RC_BAD_RECORD);
    EXPECT_EQ(type_name, nullptr);

    uint8_t record[13] = {13};
    EXPECT_EQ(process(0, PM_GET_TYPE_OPTION, record, &code), 0);
    EXPECT_EQ(code, RC_NO_OBJECT);
    EXPECT_EQ(record[4], RC_NO_OBJECT);
    EXPECT_EQ(process(0, 0x20005, nullptr, &code), 0);
    EXPECT_EQ(code, RC_UNKNOWN_CODE);

    EXPECT_EQ(finalize(&code), 1);
    EXPECT_EQ(code, RC_OK);
}

}  // namespace
