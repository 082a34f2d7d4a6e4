// The x87 unit's environment (control, status and tag words) and SSE's MXCSR of a 32-bit
// Windows process. MXCSR is touched only where the processor has SSE.
#include <windows.h>

#include <cstring>

#include "src/platform/fp_boundary.h"

namespace pt::platform {

namespace {

constexpr std::size_t kX87EnvironmentSize = 28;
// Every exception masked, round to nearest: what the C++ runtime starts a thread with.
constexpr std::uint32_t kDefaultMxcsr = 0x1F80;

bool HasSse() {
    static const bool has = IsProcessorFeaturePresent(PF_XMMI_INSTRUCTIONS_AVAILABLE) != 0;
    return has;
}

std::uint32_t* MxcsrOf(FpEnvironment& environment) {
    return reinterpret_cast<std::uint32_t*>(environment.bytes + kX87EnvironmentSize);
}

}  // namespace

void SaveFpEnvironment(FpEnvironment& into) noexcept {
    // fnstenv masks every x87 exception once it has stored the environment; what comes
    // next loads one in full.
    asm volatile("fnstenv %0" : "=m"(into.bytes));
    if (HasSse()) asm volatile("stmxcsr %0" : "=m"(*MxcsrOf(into)));
}

void LoadFpEnvironment(const FpEnvironment& from) noexcept {
    asm volatile("fldenv %0" : : "m"(from.bytes));
    if (HasSse()) asm volatile("ldmxcsr %0" : : "m"(*MxcsrOf(const_cast<FpEnvironment&>(from))));
}

void LoadDefaultFpEnvironment() noexcept {
    // Control word 0x037F, flags clear, the register stack empty.
    asm volatile("fninit");
    if (HasSse()) {
        const std::uint32_t mxcsr = kDefaultMxcsr;
        asm volatile("ldmxcsr %0" : : "m"(mxcsr));
    }
}

FpState CurrentFpState() noexcept {
    FpState state;
    asm volatile("fnstcw %0" : "=m"(state.control));
    asm volatile("fnstsw %0" : "=m"(state.status));
    if (HasSse()) asm volatile("stmxcsr %0" : "=m"(state.mxcsr));
    return state;
}

bool FpExceptionsMasked() noexcept {
    const FpState state = CurrentFpState();
    const bool x87 = (state.control & 0x3F) == 0x3F;
    return x87 && (!HasSse() || (state.mxcsr & 0x1F80) == 0x1F80);
}

}  // namespace pt::platform
