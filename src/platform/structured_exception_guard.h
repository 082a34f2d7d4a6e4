// A structured exception (Windows' own kind: an access violation, a Delphi program's
// exception 0x0EEDFADE) stopped where it would leave our code.
//
// CallGuarded runs work inside an exception frame of its own. A structured exception that no
// frame above it handles ends the work: the frames above are unwound (their own exception
// handlers run, the destructors of C++ frames among them do not), and CallGuarded answers
// the exception's code. Around the host's callback nothing of ours is above the frame, so the
// plug-in's state is as the call left it; at an export or a window procedure the plug-in's
// own frames are skipped, and the caller makes its state sound again.
//
// Elsewhere there are no structured exceptions: the work just runs. A C++ exception passes
// through CallGuarded everywhere.
#pragma once

#include <cstdint>

namespace pt::platform {

// 0 when the work returned, otherwise the code of the exception that ended it.
std::uint32_t CallGuarded(void (*work)(void* context), void* context);

template <class Work>
std::uint32_t CallGuarded(Work& work) {
    return CallGuarded([](void* context) { (*static_cast<Work*>(context))(); }, &work);
}

// The codes that come from outside C++ and that the boundaries name in their log line.
inline constexpr std::uint32_t kDelphiException = 0x0EEDFADEu;
inline constexpr std::uint32_t kAccessViolation = 0xC0000005u;

}  // namespace pt::platform
