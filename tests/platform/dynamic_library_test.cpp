/*
 * Loads real shared libraries and calls into them, so a symbol counts as found only when it is
 * also callable. Failure is a null result, from Load as well as from Symbol, which is why each
 * pointer is asserted before the next step uses it. The last test asks a loaded module for its own
 * path, which must differ from that of the program hosting it.
 */
#include "src/platform/dynamic_library.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "include/pt_plugin.h"
#include "src/platform/paths.h"

namespace pt::platform {
namespace {

TEST(DynamicLibrary, LoadsByPathAndFindsExportsOnly) {
    auto library = DynamicLibrary::Load(PT_FAKE_LOG_CLIENT);
    ASSERT_NE(library, nullptr);
    using Init = std::uint8_t(PT_CALL*)(const char*, std::int32_t);
    // The cast must repeat the export's exact signature and PT_CALL convention, since nothing
    // checks it at run time.
    auto init = reinterpret_cast<Init>(library->Symbol("DLL_Initialize"));
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init("accept@", 500), 1) << "the symbol is the callable export";
    EXPECT_EQ(library->Symbol("DLL_NoSuchExport"), nullptr);
    EXPECT_EQ(library->Symbol(nullptr), nullptr);
}

TEST(DynamicLibrary, MissingLibraryIsNothing) {
    EXPECT_EQ(DynamicLibrary::Load("/no/such/folder/LogClient.so"), nullptr);
    // No folder here, so the failure comes from the system's library search.
    EXPECT_EQ(DynamicLibrary::Load("pt_no_such_library_anywhere.so"), nullptr);
    EXPECT_EQ(DynamicLibrary::Load(""), nullptr);
}

#if !defined(_WIN32)
TEST(DynamicLibrary, PlainNameGoesThroughTheSystemSearch) {
    auto library = DynamicLibrary::Load("libm.so.6");
    ASSERT_NE(library, nullptr);
    EXPECT_NE(library->Symbol("cos"), nullptr);
}
#endif

TEST(DynamicLibrary, ModuleReportsItsOwnFileNotTheHosts) {
    auto probe = DynamicLibrary::Load(PT_MODULE_PATH_PROBE);
    ASSERT_NE(probe, nullptr);
    using Probe = void(PT_CALL*)(char*, int);
    auto report = reinterpret_cast<Probe>(probe->Symbol("ProbeModulePath"));
    ASSERT_NE(report, nullptr);
    char buffer[4096] = {};
    report(buffer, int(sizeof buffer));
    EXPECT_EQ(ExtractFileName(buffer), ExtractFileName(PT_MODULE_PATH_PROBE));
    EXPECT_EQ(std::string(buffer), PT_MODULE_PATH_PROBE);
}

}  // namespace
}  // namespace pt::platform
