// How a child's sealed verdict travels in the stream of its output: the run's secret, the
// length of the text, the text. Shared by both systems' child processes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pt::platform {

// A fresh secret for one run of a child.
std::string NewChildSeal();

// The verdict as written into the output stream.
std::string SealedVerdict(std::string_view seal, std::string_view text);

// Takes every sealed verdict out of output and answers the last one; nullopt when none is
// there (an empty seal never matches).
std::optional<std::string> TakeVerdict(std::string_view seal, std::string& output);

}  // namespace pt::platform
