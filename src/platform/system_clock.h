// What the operating system says about time; implemented per platform. Everything else reads
// the clock through clock.h, which lets tests take over.
#pragma once

#include <cstdint>

namespace pt::platform {

double SystemLocalNow();
std::uint64_t SystemMonotonicMs();

}  // namespace pt::platform
