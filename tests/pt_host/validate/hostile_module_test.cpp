// Modules that attack the validator checking them: a flood of output and a forged verdict
// fail every check with their own reason (the validator neither runs out of memory nor
// believes the module), and a process the module starts ends with the check that ran it.
#include "tools/pt-host/validate/validate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Kept in a list here, so a check printed twice would count twice in the row count below.
struct Row {
    std::string check;
    std::string status;
    std::string text;
};

struct Outcome {
    int exit_code = -1;
    std::string output;
    std::vector<Row> rows;
};

Outcome Validate(const std::string& path) {
    // The groups are name, title, result and text; the title is matched but dropped. Lines of
    // another shape, such as the summary, do not match and are skipped.
    static const std::regex row("^(\\S+)  +(.+?)  +(pass|FAIL|skip) +(.*)$");
    std::ostringstream out;
    Outcome run;
    run.exit_code = pt::host::RunValidate(path, out, pt::host::ValidateOptions{30});
    run.output = out.str();
    std::istringstream lines(run.output);
    std::string line;
    std::smatch match;
    while (std::getline(lines, line))
        if (std::regex_match(line, match, row)) run.rows.push_back({match[1], match[3], match[4]});
    return run;
}

struct HostileCase {
    const char* label;
    const char* module;
    const char* reason;  // of every check's failure
};

void PrintTo(const HostileCase& hostile, std::ostream* out) { *out << hostile.label; }

class ValidateHostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(ValidateHostile, FailsEveryCheckWithItsReason) {
    const Outcome run = Validate(GetParam().module);
    EXPECT_EQ(run.exit_code, 1) << run.output;
    // The count is asserted first because the loop below would pass without checking anything on
    // an empty table.
    ASSERT_EQ(run.rows.size(), 15u) << run.output;
    for (const Row& row : run.rows) {
        if (row.check == "exports") continue;
        EXPECT_EQ(row.status, "FAIL") << row.check << ": " << row.text;
        // The whole text is compared, not a part of it, so every check but "exports" must give the
        // same reason and name the same step, PT_Initialize.
        EXPECT_EQ(row.text, GetParam().reason) << row.check;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modules, ValidateHostile,
    ::testing::Values(HostileCase{"flood", PT_HOSTILE_FLOOD, "wrote more than 1 MiB of output: ended during: PT_Initialize"},
                      HostileCase{"forge", PT_HOSTILE_FORGE,
                                  "the process ended by itself with exit code 0 and no verdict during: PT_Initialize"}),
    [](const ::testing::TestParamInfo<HostileCase>& param) { return std::string(param.param.label); });

TEST(ValidateHostile, AProcessTheModuleStartsEndsWithTheCheck) {
    const fs::path heartbeat = fs::path(PT_BINARY_DIR) / "tests" / "hostile_heartbeat.txt";
    // A file left by an earlier run would satisfy the existence check below even if the module's
    // process had not started.
    fs::remove(heartbeat);
    ::setenv("PT_HOSTILE_HEARTBEAT", heartbeat.c_str(), 1);
    // The module learns the file's path from the environment, so the variable has to be set before
    // this call and stay set until it returns.
    const Outcome run = Validate(PT_HOSTILE_SPAWN);
    ::unsetenv("PT_HOSTILE_HEARTBEAT");
    EXPECT_EQ(run.exit_code, 1) << run.output;
    ASSERT_TRUE(fs::exists(heartbeat)) << "the module's process never beat: the test shows nothing";
    // Existence alone cannot tell a living process from a dead one. The file is removed and given
    // 500 ms: a process still beating would write it again. The removal must come after the run,
    // and the assertion before it proves that there was a beat to stop.
    fs::remove(heartbeat);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(fs::exists(heartbeat)) << "a process the module started outlived its check";
}

}  // namespace
