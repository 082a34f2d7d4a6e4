/*
 * Checks how paths are split and where the program and its module are said to lie. The two path
 * overrides are state of the whole process, so a test that sets one clears it with an empty string
 * before it ends, or later tests would see the invented path.
 */
#include "src/platform/paths.h"

#include <gtest/gtest.h>

#include "src/platform/files.h"

namespace pt::platform {
namespace {

TEST(Paths, DelimiterIsTheSystemsOwn) {
#if defined(_WIN32)
    EXPECT_EQ(PathDelimiter(), '\\');
#else
    EXPECT_EQ(PathDelimiter(), '/');
#endif
}

#if !defined(_WIN32)
TEST(Paths, SplitAndChangeExtension) {
    struct Case {
        std::string_view path, folder, name, withIni;
    };
    // Folder and name always join up to the whole path. Only a dot in the name starts an
    // extension: in "/opt/v1.2/host" the last dot belongs to the folder, so ".ini" is added at the
    // end instead of replacing "2/host".
    const Case cases[] = {
        {"/opt/host/host.exe", "/opt/host/", "host.exe", "/opt/host/host.ini"},
        {"/opt/host/host", "/opt/host/", "host", "/opt/host/host.ini"},
        {"/opt/v1.2/host", "/opt/v1.2/", "host", "/opt/v1.2/host.ini"},
        {"/opt/host/a.b.c", "/opt/host/", "a.b.c", "/opt/host/a.b.ini"},
        {"/opt/host/", "/opt/host/", "", "/opt/host/.ini"},
        {"host.so", "", "host.so", "host.ini"},
        {"", "", "", ".ini"},
        {"/", "/", "", "/.ini"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ChangeFileExt(c.path, ".ini"), c.withIni) << c.path;
    }
}
#endif

TEST(Paths, HostExecutableIsTheRunningProgramUnlessATestSaysOtherwise) {
    const std::string real = HostExecutablePath();
    ASSERT_FALSE(real.empty());
    EXPECT_TRUE(FileExists(real));
    EXPECT_EQ(ExtractFilePath(real).empty(), false) << "a full path";

    SetHostExecutablePathForTesting("/opt/host/host.exe");
    EXPECT_EQ(HostExecutablePath(), "/opt/host/host.exe");
    SetHostExecutablePathForTesting("");
    EXPECT_EQ(HostExecutablePath(), real);
}

TEST(Paths, ModuleLinkedIntoTheProgramIsTheProgramItself) {
    SetHostExecutablePathForTesting("/elsewhere/host");
    // Read while the host override is in force, to prove that the module's path does not follow
    // it. The override is cleared before the comparison, which needs the real host path.
    const std::string module = ModulePath();
    SetHostExecutablePathForTesting("");
    EXPECT_EQ(module, HostExecutablePath());
}

TEST(Paths, TestsCanPlaceTheModuleElsewhereAndBack) {
    const std::string real = ModulePath();
    SetModulePathForTesting("/opt/host/plugins/pt_Service.so");
    EXPECT_EQ(ModulePath(), "/opt/host/plugins/pt_Service.so");
    SetModulePathForTesting("");
    EXPECT_EQ(ModulePath(), real);
}

}  // namespace
}  // namespace pt::platform
