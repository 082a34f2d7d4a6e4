// A fake host folder for the log tests: a temporary folder holding the host executable's
// path (the file itself need not exist), a frozen clock, and helpers to read what the
// log wrote there.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "src/base/date_time.h"
#include "src/platform/clock.h"
#include "src/platform/files.h"
#include "src/platform/paths.h"
#include "src/platform/system_paths.h"
#include "src/support/uni_log.h"

namespace pt::support::testing {

namespace fs = std::filesystem;

class LogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        host_ = fs::temp_directory_path() /
                ("pt_log_" + std::string(info->name()) + "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::remove_all(host_);
        fs::create_directories(host_);
        platform::SetHostExecutablePathForTesting(HostExecutable());
        SetTime(2013, 5, 14, 9, 15, 2, 345);
    }

    void TearDown() override {
        platform::UseSystemClock();
        platform::SetHostExecutablePathForTesting("");
        fs::remove_all(host_);
        std::error_code ignored;
        if (!installed_.empty()) fs::remove(installed_, ignored);
    }

    static void SetTime(int y, int m, int d, int h, int n, int s, int ms) {
        platform::SetTestNow(base::EncodeDateTime({y, m, d, h, n, s, ms}));
    }

    static std::string Sep() { return std::string(1, platform::PathDelimiter()); }
    // The host folder with its trailing delimiter.
    std::string HostFolder() const { return host_.string() + platform::PathDelimiter(); }
    std::string HostExecutable() const { return HostFolder() + "host"; }
    // The name pattern the log builds for a module in this host folder.
    std::string Pattern(const std::string& module) const {
        return "\"" + HostFolder() + "Logs" + Sep() + "\"YYYY\"_\"MM\"_\"DD\"" + Sep() + "\"HH\"_" + module + ".log\"";
    }
    std::string LogFile(const std::string& day, const std::string& file) const {
        return HostFolder() + "Logs" + Sep() + day + Sep() + file;
    }
    std::optional<std::string> Read(const std::string& path) const { return platform::ReadWholeFile(path); }

    // Puts the fake log-server client beside the host executable. On Windows the system's
    // search finds it beside the real one, this test program, whatever path the test gives
    // the host: it goes there too, and is taken away again after the test.
    void InstallClientLibrary(const std::string& from = PT_FAKE_LOG_CLIENT) {
        fs::copy_file(from, host_ / tUniLog::kClientLibraryName, fs::copy_options::overwrite_existing);
#if defined(_WIN32)
        installed_ = fs::path(platform::SystemHostExecutablePath()).parent_path() / tUniLog::kClientLibraryName;
        fs::copy_file(from, installed_, fs::copy_options::overwrite_existing);
#endif
    }
    // The server name that makes the fake client behave as `mode` and keep its journal here.
    std::string ServerName(const std::string& mode) const { return mode + "@" + Journal(); }
    std::string Journal() const { return HostFolder() + "journal.txt"; }
    std::string ReadJournal() const { return Read(Journal()).value_or(""); }

    // Everything under Logs/, as relative paths.
    std::vector<std::string> LogFiles() const {
        std::vector<std::string> files;
        if (!fs::exists(host_ / "Logs")) return files;
        for (const auto& entry : fs::recursive_directory_iterator(host_ / "Logs"))
            if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), host_ / "Logs").generic_string());
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path host_;
    fs::path installed_;  // the client placed beside the test program, to take away
};

}  // namespace pt::support::testing
