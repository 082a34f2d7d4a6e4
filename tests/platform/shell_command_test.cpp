// A program is found in any folder of PATH by the system's list delimiter and its program
// file name; a quoted argument reaches the program through the command processor unchanged.
#include "src/platform/shell_command.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace pt::platform {
namespace {

namespace fs = std::filesystem;

#if defined(_WIN32)
constexpr char kListDelimiter = ';';
constexpr const char* kProgramFile = "tool.exe";
// Prints a file to standard output, so that redirecting it makes a copy.
constexpr const char* kCopyCommand = "type ";
#else
constexpr char kListDelimiter = ':';
constexpr const char* kProgramFile = "tool";
constexpr const char* kCopyCommand = "cat ";
#endif

// No value removes the variable; on Windows, setting it to an empty string does the same.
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

class ShellCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stays without a value when PATH was not set, so that TearDown removes the variable again
        // instead of leaving it empty.
        if (const char* path = std::getenv("PATH")) saved_path_ = path;
        root_ = fs::temp_directory_path() /
                ("pt_shell_command_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::remove_all(root_);
        fs::create_directories(root_ / "empty");
        fs::create_directories(root_ / "tools");
        // Plain text without execute permission on Linux: the lookup is expected to go by the
        // file's name, and the file is never run.
        std::ofstream(root_ / "tools" / kProgramFile) << "x";
    }
    void TearDown() override {
        SetPath(saved_path_);
        fs::remove_all(root_);
    }

    std::optional<std::string> saved_path_;
    fs::path root_;
};

TEST_F(ShellCommandTest, ProgramIsFoundInAnyFolderOfPath) {
    // The program lies in the second folder, so a search that stops at the first, or splits the
    // list wrongly, fails.
    SetPath((root_ / "empty").string() + kListDelimiter + (root_ / "tools").string());
    EXPECT_TRUE(ProgramOnPath("tool"));
    EXPECT_FALSE(ProgramOnPath("other"));
    SetPath((root_ / "empty").string());
    EXPECT_FALSE(ProgramOnPath("tool"));
    SetPath(std::nullopt);
    EXPECT_FALSE(ProgramOnPath("tool"));
}

TEST_F(ShellCommandTest, QuotedPathsReachTheProgramUnchanged) {
#if defined(_WIN32)
    const std::string name = "a file with spaces & signs.txt";
#else
    // Each sign breaks a careless quoting in its own way: spaces split the argument, $signs would
    // be expanded as a variable, and a single quote ends a single-quoted string early.
    const std::string name = "a file with spaces, 'quotes' and $signs.txt";
#endif
    const fs::path source = root_ / name;
    const fs::path copy = root_ / ("copy of " + name);
    std::ofstream(source, std::ios::binary) << "content";
    // Both the source and the redirection target are quoted, so the name is tested as an argument
    // and as an output file.
    const std::string command = kCopyCommand + ShellQuoted(source.string()) + " > " + ShellQuoted(copy.string());
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(copy, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Reading the copy under its exact name shows that the target was not altered either; a
    // changed name would leave nothing to open here.
    EXPECT_EQ(text.str(), "content");
}

}  // namespace
}  // namespace pt::platform
