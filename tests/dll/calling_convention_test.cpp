// The entry points are stdcall: the callee takes its arguments off the stack. A host
// compiled for stdcall calls them without cleaning up after the call, so an entry point
// that left its arguments (cdecl) or took the wrong number of bytes would shift the host's
// stack on every message. Each one is called here from assembly, exactly as such a host
// does, and the stack pointer is compared before and after.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/dll/dll_test_support.h"

namespace pt::dll_testing {
namespace {

#if !defined(__i386__)
#error "the DLL suite checks the 32-bit calling convention"
#endif

struct CallOutcome {
    std::uint8_t result = 0;
    std::int32_t popped = 0;         // bytes the callee took off the stack
    bool kept_registers = false;     // ebx, esi and edi as they were before the call
};

// Pushes `count` 32-bit arguments (the last first), calls `function` and measures the stack.
CallOutcome CallMeasured(void* function, const std::uint32_t* arguments, std::uint32_t count) {
    std::uint32_t eax = reinterpret_cast<std::uint32_t>(function);
    std::uint32_t ecx = count;
    const std::uint32_t* ebx = arguments;
    std::uint32_t esi = 0x5A5A'1234;
    std::int32_t moved = 0;  // stack pointer after the call minus before the pushes
    asm volatile(
        "movl %%esp, %%edi\n\t"
        "1:\n\t"
        "pushl -4(%%ebx,%%ecx,4)\n\t"
        "loop 1b\n\t"
        "call *%%eax\n\t"
        "movl %%esp, %%edx\n\t"
        "subl %%edi, %%edx\n\t"
        "movl %%edi, %%esp\n\t"
        : "+a"(eax), "+c"(ecx), "+b"(ebx), "+S"(esi), "=d"(moved)
        :
        : "edi", "memory", "cc");
    CallOutcome outcome;
    outcome.result = std::uint8_t(eax & 0xFF);
    outcome.popped = std::int32_t(4 * count) + moved;
    outcome.kept_registers = ebx == arguments && esi == 0x5A5A'1234;
    return outcome;
}

std::uint8_t PT_CALL RefuseEverything(std::int32_t, pt_handle, std::int32_t, void*, std::int32_t*) { return 0; }

template <typename T>
std::uint32_t Arg(T* pointer) {
    return reinterpret_cast<std::uint32_t>(pointer);
}

TEST(DllCallingConvention, EachEntryPointTakesItsOwnArgumentsOffTheStack) {
    LoadedModule module(ModulePath());
    ASSERT_TRUE(module.Loaded()) << "LoadLibrary error " << module.Error();
    ASSERT_TRUE(module.HasEntryPoints());

    std::int32_t payment_type = 0;
    const char* type_name = nullptr;
    std::int32_t code = -1;
    const std::uint32_t initialize[] = {testing::TestHost::kAppWindow, Arg(&payment_type), Arg(&type_name),
                                        reinterpret_cast<std::uint32_t>(&RefuseEverything), Arg(&code)};
    const CallOutcome started = CallMeasured(reinterpret_cast<void*>(module.Symbol("PT_Initialize")), initialize, 5);
    EXPECT_EQ(started.popped, 20);
    EXPECT_TRUE(started.kept_registers);
    // The arguments arrived in their places: the answers went where the pointers said.
    EXPECT_EQ(started.result, 1);
    EXPECT_EQ(code, RC_OK);
    EXPECT_EQ(payment_type, 8);
    ASSERT_NE(type_name, nullptr);

    // A message about an object the plug-in never made: refused, with its code.
    code = -1;
    const std::uint32_t message[] = {0x7777, PM_REFRESH_STATE, 0, Arg(&code)};
    const CallOutcome sent = CallMeasured(reinterpret_cast<void*>(module.Symbol("PT_ProcessMessage")), message, 4);
    EXPECT_EQ(sent.popped, 16);
    EXPECT_TRUE(sent.kept_registers);
    EXPECT_EQ(sent.result, 0);
    EXPECT_EQ(code, RC_NO_OBJECT);

    code = -1;
    const std::uint32_t finalize[] = {Arg(&code)};
    const CallOutcome stopped = CallMeasured(reinterpret_cast<void*>(module.Symbol("PT_Finalize")), finalize, 1);
    EXPECT_EQ(stopped.popped, 4);
    EXPECT_TRUE(stopped.kept_registers);
    EXPECT_EQ(stopped.result, 1);
    EXPECT_EQ(code, RC_OK);
}

}  // namespace
}  // namespace pt::dll_testing
