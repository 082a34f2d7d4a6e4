// The one conversion between the plug-in's Windows-1251 texts and the UTF-16 the Windows API
// takes. Every win32 call that passes a path or a name goes through it, so that a Cyrillic
// folder name means the same folder on every call.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pt::platform::win32 {

std::wstring ToWide(std::string_view text);
// Characters with no Windows-1251 form become '?', never a look-alike: a text to show.
std::string FromWide(std::wstring_view text);
// The text in Windows-1251 only when every character has its own form there; nothing
// otherwise. A path or a name must be said exactly: a look-alike ("e" for "é", "/" for a
// full-width solidus, ".." for two full-width full stops) names another file.
std::optional<std::string> ExactFromWide(std::wstring_view text);

// "C:\..." or "\\server\...", either slash: a path that means the same place whatever the
// current folder is.
template <class Char>
bool IsDriveAbsolute(std::basic_string_view<Char> path) {
    return path.size() >= 3 && path[1] == Char(':') && (path[2] == Char('\\') || path[2] == Char('/'));
}
template <class Char>
bool IsUnc(std::basic_string_view<Char> path) {
    return path.size() >= 2 && (path[0] == Char('\\') || path[0] == Char('/')) && path[1] == path[0];
}
template <class Char>
bool IsAbsolutePath(std::basic_string_view<Char> path) {
    return IsDriveAbsolute(path) || IsUnc(path);
}

// A path the file API accepts whatever its length: a long absolute path gets the \\?\ form,
// which also takes it past the 260-character limit.
std::wstring ToApiPath(std::string_view path);

}  // namespace pt::platform::win32
