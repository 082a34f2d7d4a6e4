// Points the host executable path at a temporary folder, so that the log the plug-in
// creates writes beside it, and reads back every line written under Logs/.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "src/platform/paths.h"

namespace pt::plugin::testing {

class LogCapture {
public:
    explicit LogCapture(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() /
                  ("pt_frame_log_" + name + "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        platform::SetHostExecutablePathForTesting((folder_ / "host").string());
    }
    ~LogCapture() {
        platform::SetHostExecutablePathForTesting("");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every log file's text, in no particular order of files.
    std::string Text() const {
        std::string all;
        const auto logs = folder_ / "Logs";
        if (!std::filesystem::exists(logs)) return all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(logs)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return all;
    }

private:
    std::filesystem::path folder_;
};

}  // namespace pt::plugin::testing
