// Scenario files written into a fresh folder per test and run as `pt-host run` runs them,
// with what the run printed kept for the checks.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "tools/pt-host/scenario/run_scenarios.h"

namespace pt::host {

class ScenarioFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("pt_host_scenario_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Write(const std::string& name, const std::string& text) {
        const auto path = folder_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    int Run(const std::string& file, RunOptions options = {}) {
        out_.str({});
        err_.str({});
        if (options.out_dir == "pt-host-out") options.out_dir = (folder_ / "out").string();
        return RunScenarios({file}, options, out_, err_);
    }

    std::filesystem::path folder_;
    std::ostringstream out_;
    std::ostringstream err_;
    static inline std::atomic<int> counter_{0};
};

}  // namespace pt::host
