// The built module as a host loads it: loading registers the service blank, so the start
// answers its payment type and name, and messages are routed to it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "include/pt_plugin.h"
#include "src/base/cp1251_literal.h"
#include "src/platform/dynamic_library.h"

namespace {

using pt::operator""_w1251;

using InitializeFn = uint8_t(PT_CALL*)(pt_handle, int32_t*, const char**, pt_host_callback, int32_t*);
using ProcessMessageFn = uint8_t(PT_CALL*)(pt_handle, int32_t, void*, int32_t*);
using FinalizeFn = uint8_t(PT_CALL*)(int32_t*);

uint8_t PT_CALL NoHost(int32_t, pt_handle, int32_t, void*, int32_t*) { return 0; }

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

    uint8_t record[13] = {13};
    EXPECT_EQ(process(0, PM_GET_TYPE_OPTION, record, &code), 1);
    EXPECT_EQ(code, RC_OK);
    EXPECT_EQ(record[4], RC_OK);
    EXPECT_EQ(record[8], 1);
    int32_t option = 0;
    std::memcpy(&option, record + 9, sizeof option);
    EXPECT_EQ(option, -1);
    EXPECT_EQ(process(0, 0x20005, nullptr, &code), 0);
    EXPECT_EQ(code, RC_UNKNOWN_CODE);

    EXPECT_EQ(finalize(&code), 1);
    EXPECT_EQ(code, RC_OK);
}

}  // namespace
