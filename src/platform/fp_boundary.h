// The floating-point environment at the edge between the host and the plug-in.
//
// The host is a Delphi program: it runs with the invalid, zero-divide and overflow
// exceptions unmasked (x87 control word 0x1332, MXCSR 0x1900), where the plug-in's code
// expects every exception masked. Each entry from the host (an export, a window procedure)
// opens a FpBoundary: the host's environment is kept, the plug-in runs with the default one
// (every exception masked, round to nearest, flags clear), and the host's comes back
// exactly, its flags with it, when the boundary ends. Around the call of the host's
// callback a HostFpTurn puts the host's environment (the innermost boundary's) back in
// force and the plug-in's again when the host returns.
//
// The boundaries of one thread nest (the host sends a message from inside its callback):
// each keeps the environment it found and knows the boundary outside it.
#pragma once

#include <cstdint>

namespace pt::platform {

// An environment, as the processor keeps it: opaque here.
struct FpEnvironment {
    alignas(16) unsigned char bytes[64];
};

class FpBoundary {
public:
    FpBoundary() noexcept;
    ~FpBoundary();
    FpBoundary(const FpBoundary&) = delete;
    FpBoundary& operator=(const FpBoundary&) = delete;

    const FpEnvironment& Host() const { return host_; }

private:
    FpEnvironment host_;
    FpBoundary* outer_;
};

class HostFpTurn {
public:
    HostFpTurn() noexcept;
    ~HostFpTurn();
    HostFpTurn(const HostFpTurn&) = delete;
    HostFpTurn& operator=(const HostFpTurn&) = delete;

private:
    FpEnvironment plugin_;
    bool turned_;
};

// The parts of the environment the checks read: the x87 control and status words and MXCSR
// (0 where the processor has none).
struct FpState {
    std::uint16_t control = 0;
    std::uint16_t status = 0;
    std::uint32_t mxcsr = 0;
};
FpState CurrentFpState() noexcept;
// Whether every floating-point exception is masked now.
bool FpExceptionsMasked() noexcept;

// What the boundaries are made of, one per system: keep the environment in force, put a
// kept one in force, put the plug-in's default in force.
void SaveFpEnvironment(FpEnvironment& into) noexcept;
void LoadFpEnvironment(const FpEnvironment& from) noexcept;
void LoadDefaultFpEnvironment() noexcept;

}  // namespace pt::platform
