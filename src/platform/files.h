// Files and folders. Paths are byte strings in the system's own form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pt::platform {

// True when a regular file (not a folder) exists at the path.
bool FileExists(const std::string& path);

// The whole content, or nothing when the file cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Appends the bytes at the end of the file, creating it when missing, in one write, so that
// appends of other writers holding the file never come between them. Others may read and
// write the file meanwhile; one that holds it shut to writers is waited for briefly. True
// when every byte was written.
bool AppendToFile(const std::string& path, std::string_view bytes);

// Creates the folder with every missing level above it. True when it exists afterwards.
bool ForceDirectories(const std::string& path);

// True when the file was removed.
bool DeleteFileAt(const std::string& path);

}  // namespace pt::platform
