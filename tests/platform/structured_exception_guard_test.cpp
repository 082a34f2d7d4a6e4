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
        std::uint32_t code;
    };
    const Case cases[] = {
        {"Delphi exception", [] { RaiseException(kDelphiException, EXCEPTION_NONCONTINUABLE, 0, nullptr); },
         kDelphiException},
        // Raised, not a fault: under Wine through qemu-i386 a fault in a program with more
        // than one thread is dispatched with another thread's state and never reaches the
        // frame; on Windows a fault takes the same way as this.
        {"access violation", [] { RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr); },
         kAccessViolation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int after = 0;
        auto outer = [&] {
            auto inner = [&] { c.raise(); };
            EXPECT_EQ(CallGuarded(inner), c.code);
            ++after;  // the outer work goes on after the inner one was stopped
        };
        EXPECT_EQ(CallGuarded(outer), 0u);
        EXPECT_EQ(after, 1);
        auto direct = [&] { c.raise(); };
        EXPECT_EQ(CallGuarded(direct), c.code);
    }
}
#endif

}  // namespace
}  // namespace pt::platform
