// A program is found only in the folders of PATH (absolute ones; on Windows its .exe file),
// never in the current folder, where a script of the same name may lie; its arguments reach it
// exactly, with no shell or command processor to read quotes, %NAME% or $NAME in them.
#include "src/platform/program_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace pt::platform {
namespace {

namespace fs = std::filesystem;

#if defined(_WIN32)
constexpr char kListDelimiter = ';';
constexpr const char* kProgramSuffix = ".exe";
// What the command processor would run for the bare name, from the current folder.
const std::vector<std::string> kPlantedScripts = {"rsvg-convert.bat", "rsvg-convert.cmd"};
#else
constexpr char kListDelimiter = ':';
constexpr const char* kProgramSuffix = "";
const std::vector<std::string> kPlantedScripts = {"rsvg-convert"};
#endif

void SetPath(const std::optional<std::string>& value) {
#if defined(_WIN32)
    _putenv_s("PATH", value ? value->c_str() : "");
#else
    if (value)
        setenv("PATH", value->c_str(), 1);
    else
        unsetenv("PATH");
#endif
}

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProgramRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* path = std::getenv("PATH")) saved_path_ = path;
        saved_folder_ = fs::current_path();
        // Tests run in processes side by side, where one fixture's address can repeat.
        root_ = fs::temp_directory_path() / ("pt_program_run_" + std::to_string(std::random_device{}()) + "_" +
                                             std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::remove_all(root_);
        fs::create_directories(root_ / "empty");
        fs::create_directories(root_ / "tools");
        fs::create_directories(root_ / "scenarios");
        fs::copy_file(PT_WRITE_ARGUMENTS, root_ / "tools" / (std::string("rsvg-convert") + kProgramSuffix));
    }
    void TearDown() override {
        SetPath(saved_path_);
        fs::current_path(saved_folder_);
        fs::remove_all(root_);
    }

    std::optional<std::string> saved_path_;
    fs::path saved_folder_;
    fs::path root_;
};

TEST_F(ProgramRunTest, ProgramIsFoundInAnyFolderOfPath) {
    const fs::path tools = root_ / "tools";
    SetPath((root_ / "empty").string() + kListDelimiter + tools.string());
    EXPECT_EQ(ProgramOnPath("rsvg-convert"), (tools / (std::string("rsvg-convert") + kProgramSuffix)).string());
    EXPECT_FALSE(ProgramOnPath("other"));
    SetPath((root_ / "empty").string());
    EXPECT_FALSE(ProgramOnPath("rsvg-convert"));
    SetPath(std::nullopt);
    EXPECT_FALSE(ProgramOnPath("rsvg-convert"));
}

// A scenario folder (the current one) holding scripts by the converter's name: the converter on
// PATH runs, the scripts do not, also where PATH names the current folder (empty or relative).
TEST_F(ProgramRunTest, AScriptOfTheSameNameInTheCurrentFolderIsNotRun) {
    const fs::path scenarios = root_ / "scenarios";
    for (const std::string& script : kPlantedScripts) {
        std::ofstream(scenarios / script) << "echo planted> planted.txt\n";
        fs::permissions(scenarios / script, fs::perms::owner_all, fs::perm_options::add);
    }
    fs::current_path(scenarios);
    SetPath(std::string() + kListDelimiter + "." + kListDelimiter + (root_ / "tools").string());
    const std::optional<std::string> program = ProgramOnPath("rsvg-convert");
    ASSERT_TRUE(program);
    const ProgramExit run = RunProgram(*program, {(root_ / "arguments.txt").string(), "-o", "out.png"});
    EXPECT_TRUE(run.started) << run.error;
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(Contents(root_ / "arguments.txt"), "-o\nout.png\n");
    EXPECT_FALSE(fs::exists(scenarios / "planted.txt"));
}

TEST_F(ProgramRunTest, ArgumentsReachTheProgramExactly) {
    // Set, so that a command processor or shell would have something to put in its place.
    SetPath((root_ / "tools").string());
    const std::vector<std::string> arguments = {(root_ / "arguments.txt").string(),
                                                "%PATH%",
                                                "out dir\\%PATH%\\a.png",
                                                "a \"quoted\" \" & echo injected & \" word",
                                                "$PATH $(echo injected) `echo injected`",
                                                "it's; a | b > c < d ^ e",
                                                "trailing backslash\\",
                                                ""};
    const ProgramExit run = RunProgram(*ProgramOnPath("rsvg-convert"), arguments);
    ASSERT_TRUE(run.started) << run.error;
    EXPECT_EQ(run.exit_code, 0);
    std::string expected;
    for (std::size_t i = 1; i < arguments.size(); ++i) expected += arguments[i] + "\n";
    EXPECT_EQ(Contents(root_ / "arguments.txt"), expected);
}

TEST_F(ProgramRunTest, AProgramThatCannotStartSaysWhy) {
    const ProgramExit run = RunProgram((root_ / "empty" / "no-such-program").string(), {});
    EXPECT_FALSE(run.started);
    EXPECT_NE(run.error, "");
}

}  // namespace
}  // namespace pt::platform
