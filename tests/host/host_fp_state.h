// The floating-point environment a Delphi host runs with, put in force by a test as the host
// does before each call into the plug-in: x87 control word 0x1332 and MXCSR 0x1900 (invalid,
// zero-divide and overflow unmasked), flags clear. On hardware that traps, a test keeps such
// an environment only around the call it checks and puts the default back before anything else.
#pragma once

#include <cstdint>

#include "src/platform/fp_boundary.h"

namespace pt::testing {

inline constexpr std::uint16_t kDelphiControlWord = 0x1332;
inline constexpr std::uint32_t kDelphiMxcsr = 0x1900;
// The control word's bits that mean something (6, 7 and 13-15 are reserved; bit 6 may read 1).
inline constexpr std::uint16_t kControlBits = 0x1F3F;
// The exception flags of each register.
inline constexpr std::uint16_t kX87Flags = 0x3F;
inline constexpr std::uint32_t kMxcsrFlags = 0x3F;

inline void SetFpState(std::uint16_t control, std::uint32_t mxcsr) {
    asm volatile("fnclex");
    asm volatile("fldcw %0" : : "m"(control));
    asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}
inline void SetDelphiFpState() { SetFpState(kDelphiControlWord, kDelphiMxcsr); }
// The default every test program starts with.
inline void SetDefaultFpState() { SetFpState(0x037F, 0x1F80); }

// Whether `state` is the Delphi host's with no exception flag raised.
inline bool IsCleanDelphiState(const platform::FpState& state) {
    return (state.control & kControlBits) == kDelphiControlWord && (state.status & kX87Flags) == 0 &&
           (state.mxcsr & ~kMxcsrFlags) == kDelphiMxcsr && (state.mxcsr & kMxcsrFlags) == 0;
}

}  // namespace pt::testing
