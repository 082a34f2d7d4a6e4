// The one conversion between the plug-in's Windows-1251 texts and the UTF-16 the Windows API
// takes. Every win32 call that passes a path or a name goes through it, so that a Cyrillic
// folder name means the same folder on every call.
#pragma once

#include <string>
#include <string_view>

namespace pt::platform::win32 {

std::wstring ToWide(std::string_view text);
// Characters with no Windows-1251 form become '?'.
std::string FromWide(std::wstring_view text);

// A path the file API accepts whatever its length: a long absolute path gets the \\?\ form,
// which also takes it past the 260-character limit.
std::wstring ToApiPath(std::string_view path);

}  // namespace pt::platform::win32
