// The floating-point environment through the C library's <fenv.h>; the default environment
// is the one a program starts with (every exception masked, round to nearest).
#include <fenv.h>

#include <cstring>

#include "src/platform/fp_boundary.h"

namespace pt::platform {

static_assert(sizeof(fenv_t) <= sizeof(FpEnvironment::bytes));

void SaveFpEnvironment(FpEnvironment& into) noexcept {
    fenv_t environment;
    fegetenv(&environment);
    std::memcpy(into.bytes, &environment, sizeof environment);
}

void LoadFpEnvironment(const FpEnvironment& from) noexcept {
    fenv_t environment;
    std::memcpy(&environment, from.bytes, sizeof environment);
    fesetenv(&environment);
}

void LoadDefaultFpEnvironment() noexcept { fesetenv(FE_DFL_ENV); }

FpState CurrentFpState() noexcept {
    FpState state;
#if defined(__i386__) || defined(__x86_64__)
    asm volatile("fnstcw %0" : "=m"(state.control));
    asm volatile("fnstsw %0" : "=m"(state.status));
    asm volatile("stmxcsr %0" : "=m"(state.mxcsr));
#endif
    return state;
}

// fegetexcept: the exceptions that trap (a GNU extension).
bool FpExceptionsMasked() noexcept { return fegetexcept() == 0; }

}  // namespace pt::platform
