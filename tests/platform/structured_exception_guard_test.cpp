// The exception frame around a call: what it stops and what it lets pass. Structured
// exceptions exist on Windows only; elsewhere the work just runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "src/platform/structured_exception_guard.h"
#ifdef _WIN32
#include <windows.h>
#endif

namespace pt::platform {
namespace {

TEST(StructuredExceptionGuard, WorkThatReturnsAnswers0AndACxxExceptionPassesThrough) {
    int ran = 0;
    auto work = [&] { ++ran; };
    EXPECT_EQ(CallGuarded(work), 0u);
    EXPECT_EQ(ran, 1);
    auto raising = [] { throw std::runtime_error("passes"); };
    EXPECT_THROW(CallGuarded(raising), std::runtime_error);
    // The frame is gone from the chain after the C++ exception: a later one still works.
    EXPECT_EQ(CallGuarded(work), 0u);
}

#ifdef _WIN32
TEST(StructuredExceptionGuard, StopsTheExceptionsOfTheWorkAndNestsAgainAfterwards) {
    struct Case {
        const char* name;
        void (*raise)();
        std::uint32_t code;  // 0: any code (Wine under emulation names a fault as it likes)
    };
    const Case cases[] = {
        {"Delphi exception", [] { RaiseException(kDelphiException, EXCEPTION_NONCONTINUABLE, 0, nullptr); },
         kDelphiException},
        {"access violation", [] { *reinterpret_cast<volatile int*>(std::uintptr_t(16)) = 1; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int after = 0;
        auto outer = [&] {
            auto inner = [&] { c.raise(); };
            const std::uint32_t code = CallGuarded(inner);
            EXPECT_TRUE(c.code ? code == c.code : code != 0) << std::hex << code;
            ++after;  // the outer work goes on after the inner one was stopped
        };
        EXPECT_EQ(CallGuarded(outer), 0u);
        EXPECT_EQ(after, 1);
        auto direct = [&] { c.raise(); };
        const std::uint32_t code = CallGuarded(direct);
        EXPECT_TRUE(c.code ? code == c.code : code != 0) << std::hex << code;
    }
}
#endif

}  // namespace
}  // namespace pt::platform
