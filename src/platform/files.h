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

// Appends the bytes at the end of the file, creating it when missing. Readers may read the
// file meanwhile; another writer holding it makes this fail. True when every byte was written.
bool AppendToFile(const std::string& path, std::string_view bytes);

// Creates the folder with every missing level above it. True when it exists afterwards.
bool ForceDirectories(const std::string& path);

// True when the file was removed.
bool DeleteFileAt(const std::string& path);

}  // namespace pt::platform
