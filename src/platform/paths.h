// Path texts and the paths of the host executable and of this module.
#pragma once

#include <string>
#include <string_view>

namespace pt::platform {

constexpr char PathDelimiter() {
#if defined(_WIN32)
    return '\\';
#else
    return '/';
#endif
}

// The folder part, up to and including the last delimiter ("" when there is none).
std::string ExtractFilePath(std::string_view path);

// The part after the last delimiter.
std::string ExtractFileName(std::string_view path);

// The path with its extension (from the last dot of the file name) replaced by ext, which
// includes its dot; appended when the file name has no dot.
std::string ChangeFileExt(std::string_view path, std::string_view ext);

// Full path of the program that loaded us; empty when it cannot be said exactly in the
// system's form (on Windows, a folder name with a character Windows-1251 lacks).
std::string HostExecutablePath();
// Makes HostExecutablePath answer the given path; an empty path restores the real one.
void SetHostExecutablePathForTesting(std::string path);

// Full path of the module holding this code (the plug-in, or a test program that links it);
// empty as HostExecutablePath is.
std::string ModulePath();
// The module's file name alone: known even when its folder cannot be said.
std::string ModuleFileName();
// Makes ModulePath and ModuleFileName answer the given path; an empty path restores the real one.
void SetModulePathForTesting(std::string path);

}  // namespace pt::platform
