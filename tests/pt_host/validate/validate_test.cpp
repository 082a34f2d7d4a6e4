// `pt-host validate` on the built plug-in passes every check; on the faulty module each
// fault fails exactly the check it is made for, crashes and hangs included, while every
// other check still passes; files that are no module are refused as such.
#include "tools/pt-host/validate/validate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// These names are the table's first column and, apart from "exports", also the names of the faults
// the faulty module can be given. A new check has to be added here, to the "15 checks" summary
// below and to the fault cases, since row counts are compared with this list.
const std::vector<std::string> kChecks = {
    "exports", "restart",       "type",      "payment_codes", "macro_help",   "create",    "resave",
    "data_room", "properties", "unknown_codes", "nil_short", "references", "objects_left", "load_time", "tick_time"};

struct Row {
    std::string status;
    std::string text;
};

struct Outcome {
    int exit_code = -1;
    std::string output;
    std::map<std::string, Row> rows;  // by check name
};

// Table rows: name, title, result and text separated by two or more blanks.
std::map<std::string, Row> ParseTable(const std::string& output) {
    // At least two blanks must separate name, title and result, which lets a title contain single
    // blanks. The title is matched but not kept. Lines that do not fit are skipped, so a refusal
    // message gives an empty map; of two rows with one name the later wins.
    static const std::regex row("^(\\S+)  +(.+?)  +(pass|FAIL|skip) +(.*)$");
    std::map<std::string, Row> rows;
    std::istringstream lines(output);
    std::string line;
    std::smatch match;
    while (std::getline(lines, line))
        if (std::regex_match(line, match, row)) rows[match[1]] = {match[3], match[4]};
    return rows;
}

// The limit is in seconds. A refused run is recognised by exit code 2 and empty rows, a failed
// check by exit code 1 with the table filled.
Outcome Validate(const std::string& path, double time_limit = 10) {
    std::ostringstream out;
    Outcome run;
    run.exit_code = pt::host::RunValidate(path, out, pt::host::ValidateOptions{time_limit});
    run.output = out.str();
    run.rows = ParseTable(run.output);
    return run;
}

fs::path ScratchDir() { return fs::path(PT_BINARY_DIR) / "tests" / "pt_host_validate_scratch"; }

// The faulty module under the name that picks its fault.
std::string FaultyModuleWith(const std::string& fault) {
    // The module is copied because its file name selects the fault: "create" gives
    // fault_create.so. Overwriting lets a later run replace the copy instead of throwing on the
    // existing file.
    fs::create_directories(ScratchDir());
    const fs::path copy = ScratchDir() / ("fault_" + fault + ".so");
    fs::copy_file(PT_FAULTY_MODULE, copy, fs::copy_options::overwrite_existing);
    return copy.string();
}

TEST(Validate, TheBuiltPluginPassesEveryCheck) {
    const Outcome run = Validate(PT_MODULE_PATH);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    for (const std::string& check : kChecks) {
        // Asserted before the lookups, because at() throws on a missing name and would hide the
        // output printed here.
        ASSERT_TRUE(run.rows.count(check)) << check << " missing from\n" << run.output;
        EXPECT_EQ(run.rows.at(check).status, "pass") << check << ": " << run.rows.at(check).text;
    }
    // Together with the loop above, equal sizes mean that the table holds no check this list does
    // not know.
    EXPECT_EQ(run.rows.size(), kChecks.size()) << run.output;
    EXPECT_NE(run.rows.at("type").text.find("8, \"Служебный\""), std::string::npos) << run.rows.at("type").text;
    EXPECT_NE(run.rows.at("load_time").text.find(" ms (goal under 20 ms"), std::string::npos);
    EXPECT_NE(run.output.find("15 checks: 15 passed, 0 failed, 0 skipped"), std::string::npos) << run.output;
}

// The baseline for the fault cases: with no fault chosen by the file name, the same module passes,
// so a failure below comes from the fault and not from the module itself.
TEST(Validate, TheFaultyModuleWithoutAFaultPassesEveryCheck) {
    const Outcome run = Validate(PT_FAULTY_MODULE);
    EXPECT_EQ(run.exit_code, 0) << run.output;
}

struct FaultCase {
    const char* check;
    const char* reason;  // a part of the failure's reason
};

void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.check; }

class ValidateFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ValidateFault, FailsExactlyTheCheckItIsMadeFor) {
    const std::string fault = GetParam().check;
    // The limit of 3 s is part of an expected text: the tick_time case hangs and must report "no
    // answer within 3 s". Changing it here means changing that reason too.
    const Outcome run = Validate(FaultyModuleWith(fault), 3);
    EXPECT_EQ(run.exit_code, 1) << run.output;
    // All rows must be there even when a check crashes or hangs: one check's end may not stop the
    // ones after it.
    ASSERT_EQ(run.rows.size(), kChecks.size()) << run.output;
    for (const auto& [check, row] : run.rows) {
        if (check == fault) {
            EXPECT_EQ(row.status, "FAIL") << run.output;
            // A part is searched for, since the row may say more than the reason given in the
            // case.
            EXPECT_NE(row.text.find(GetParam().reason), std::string::npos) << row.text;
        } else {
            EXPECT_EQ(row.status, "pass") << check << ": " << row.text;
        }
    }
}

// One case for each name in kChecks except "exports", whose failure needs a module that lacks an
// export and has its own test below. The cases cover wrong answers, writes past the record,
// crashes (SIGABRT) and one hang.
INSTANTIATE_TEST_SUITE_P(
    Faults, ValidateFault,
    ::testing::Values(FaultCase{"restart", "PM_CREATE_BLANK: answered Done 0, code 201"},
                      FaultCase{"type", "the type name is empty"},
                      FaultCase{"payment_codes", "0x4 wrote behind the record's Size"},
                      FaultCase{"macro_help", "0x5 wrote behind the record's Size"},
                      FaultCase{"create", "crashed with SIGABRT during: PM_CREATE_BLANK with 512 bytes of garbage"},
                      FaultCase{"resave", "the second save"},
                      FaultCase{"data_room", "0x30001 wrote behind the record's Size"},
                      FaultCase{"properties", "property 14: answered Done 0, code 6"},
                      FaultCase{"unknown_codes", "code 0x30043: answered Done 1, code 0"},
                      FaultCase{"nil_short", "crashed with SIGABRT during: 0x2 without a record"},
                      FaultCase{"references", "to the nil reference: answered Done 1, code 0"},
                      FaultCase{"objects_left", "a destroyed blank asked for its data"},
                      FaultCase{"load_time", "crashed with SIGABRT during: unloading the module"},
                      FaultCase{"tick_time", "no answer within 3 s (hangs) during: the first PM_TICK"}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.check); });

TEST(Validate, AModuleThatCrashesAsItLoadsCannotBeChecked) {
    const std::string path = FaultyModuleWith("load");
    const Outcome run = Validate(path);
    // A crash while loading is exit code 2, not 1: no check could run, so the output is this one
    // line without a table. The file tried here is fault_load.so.
    EXPECT_EQ(run.exit_code, 2) << run.output;
    EXPECT_EQ(run.output, "pt-host validate: cannot check " + path +
                              ": loading the module crashed with SIGABRT during: loading the module\n");
}

TEST(Validate, AMissingExportFailsTheExportsAndSkipsTheRest) {
    const Outcome run = Validate(PT_FAULTY_MODULE_NO_FINALIZE);
    // One failed check is enough for exit code 1; the skipped ones still get their rows, so the
    // table keeps its full size.
    EXPECT_EQ(run.exit_code, 1) << run.output;
    ASSERT_EQ(run.rows.size(), kChecks.size()) << run.output;
    EXPECT_EQ(run.rows.at("exports").status, "FAIL");
    EXPECT_EQ(run.rows.at("exports").text, "missing: PT_Finalize");
    for (const auto& [check, row] : run.rows) {
        if (check == "exports") continue;
        EXPECT_EQ(row.status, "skip") << check;
    }
}

struct NotAModuleCase {
    const char* label;
    // An owned string, because some paths are put together when the cases are built and a pointer
    // into such a temporary would dangle.
    std::string path;
    const char* message;
    bool text_file = false;  // the test writes a text file there first
};

void PrintTo(const NotAModuleCase& refused, std::ostream* out) { *out << refused.label; }

class ValidateRefuses : public ::testing::TestWithParam<NotAModuleCase> {};

TEST_P(ValidateRefuses, WithExitCode2AndSaysWhy) {
    // Written here and not while the case list is built, which happens before any test runs and
    // even when this one is filtered out.
    if (GetParam().text_file) {
        fs::create_directories(ScratchDir());
        // The text holds the names of all three exports, so a validator that just searched the
        // file for them would be fooled. The temporary stream closes at the end of the statement,
        // so the content is on disk before Validate reads it.
        std::ofstream(GetParam().path) << "PT_Initialize PT_ProcessMessage PT_Finalize\n";
    }
    const Outcome run = Validate(GetParam().path);
    EXPECT_EQ(run.exit_code, 2) << run.output;
    EXPECT_TRUE(run.rows.empty()) << run.output;
    EXPECT_EQ(run.output, "pt-host validate: cannot check " + GetParam().path + ": " + GetParam().message + "\n");
}

// The last case does load as a library but has none of the three exports and is refused with exit
// code 2. A module that lacks just one of them is checked and fails "exports" instead.
INSTANTIATE_TEST_SUITE_P(
    NotModules, ValidateRefuses,
    ::testing::Values(NotAModuleCase{"missing", std::string(PT_BINARY_DIR) + "/no_such_module.so", "no such file"},
                      NotAModuleCase{"folder", std::string(PT_BINARY_DIR), "it is a folder, not a module file"},
                      NotAModuleCase{"text", (ScratchDir() / "not_a_module.so").string(),
                                     "not a shared library that can be loaded", true},
                      NotAModuleCase{"other_library", PT_OTHER_LIBRARY,
                                     "not a payment-type module: it exports none of PT_Initialize, "
                                     "PT_ProcessMessage, PT_Finalize"}),
    [](const ::testing::TestParamInfo<NotAModuleCase>& param) { return std::string(param.param.label); });

// A bare name is the file in the current folder, not a library of the same name wherever the
// system would look for one.
TEST(Validate, ARelativePathIsTheFileInTheCurrentFolder) {
    const fs::path folder = ScratchDir() / "relative";
    fs::create_directories(folder);
    // The name is that of the system's maths library. The dynamic loader searches its own folders
    // for a name without a slash, so passing it on unchanged would load the real library, and the
    // message would complain about exports instead of the file.
    std::ofstream(folder / "libm.so.6") << "not a library\n";
    // The current folder belongs to the whole process, so it is put back right after the run,
    // before any check, to leave later tests unaffected.
    const fs::path was = fs::current_path();
    fs::current_path(folder);
    const Outcome run = Validate("libm.so.6");
    fs::current_path(was);
    EXPECT_EQ(run.exit_code, 2) << run.output;
    // The message names the file by its full path, not by the bare name that was given.
    EXPECT_EQ(run.output, "pt-host validate: cannot check " + (folder / "libm.so.6").string() +
                              ": not a shared library that can be loaded\n");
}

class ValidateTimeLimit : public ::testing::TestWithParam<double> {};

TEST_P(ValidateTimeLimit, NoClockCanKeepIsRefused) {
    // The built plug-in passes with a usable limit, so the refusal can come from the limit alone.
    const Outcome run = Validate(PT_MODULE_PATH, GetParam());
    EXPECT_EQ(run.exit_code, 2) << run.output;
    EXPECT_TRUE(run.rows.empty()) << run.output;
    // rfind with position 0 finds the text at the very start or not at all, so this is a "starts
    // with" check. The offending value printed after "not " is left open.
    EXPECT_EQ(run.output.rfind("pt-host validate: the time limit must be a number of seconds up to 3600 (0 or less "
                               "for the default of 10), not ",
                               0),
              0u)
        << run.output;
}

INSTANTIATE_TEST_SUITE_P(Limits, ValidateTimeLimit,
                         ::testing::Values(std::numeric_limits<double>::infinity(),
                                           std::numeric_limits<double>::quiet_NaN(), 1e300, 3600.5));

}  // namespace

