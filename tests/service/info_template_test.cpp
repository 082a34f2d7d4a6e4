/*
 * Tests where the text of the info panel template comes from. LoadInfoTemplate first looks for an
 * .nfo file beside the module, then for a resource chosen by screen width and module name, and
 * falls back to the built-in template when neither gives any text. ReadInfoTemplate returns an
 * empty string in that last case, which lets a caller notice it. The folder fixture supplies real
 * files, while paths under /nowhere lead past the file step to the resources.
 */
#include "src/service/info_template.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/base/string_list.h"
#include "src/platform/paths.h"
#include "src/service/info_panel.h"

namespace pt::service {
namespace {

namespace fs = std::filesystem;

// A module path written the Unix way, in the form of the system the suite runs on.
std::string Native(std::string_view path) {
    std::string native(path);
    // Where the delimiter is already "/", this loop changes nothing.
    for (char& c : native)
        if (c == '/') c = platform::PathDelimiter();
    return native;
}

std::string ReadBytes(const fs::path& path) {
    // Binary mode keeps CR LF pairs and CP1251 bytes as they are. A file that cannot be opened
    // gives an empty string, so callers have to check for that.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A folder standing in for the one the module was loaded from.
class InfoTemplateFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and the object's address keep folders of different tests apart. An address
        // can come up again in a later run, so whatever is left under that name is removed before
        // the folder is created.
        dir_ = fs::temp_directory_path() /
               ("pt_info_template_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // No file is created at this path: the loader needs only the folder and the base name, from
    // which it gets pt_Service.nfo.
    std::string Module() const { return (dir_ / "pt_Service.so").string(); }
    void WriteNfo(const std::string& bytes) const {
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the loader reads them. Opening it also cuts an existing file to zero length,
        // which lets one test write several versions.
        std::ofstream(dir_ / "pt_Service.nfo", std::ios::binary) << bytes;
    }

    fs::path dir_;
};

TEST(InfoTemplateResource, TypeByScreenWidthAndNameByModuleFile) {
    // The pairs sit on both sides of each limit: below 1024 the 800 type is used, from 1024 to
    // 1279 the 1024 type, and from 1280 on the 1280 type.
    const std::pair<int, std::string> widths[] = {{640, "template_html_800"},   {1023, "template_html_800"},
                                                  {1024, "template_html_1024"}, {1279, "template_html_1024"},
                                                  {1280, "template_html_1280"}, {2560, "template_html_1280"},
                                                  {0, "template_html_800"}};
    for (const auto& [width, type] : widths) EXPECT_EQ(InfoTemplateResourceType(width), type) << width;

    // Only the last extension of the file name is dropped, and a dot left in the name becomes an
    // underscore: pt.Service.so gives pt_Service_nfo. Dots in folder names do not count, so
    // host.d/plugin gives plugin_nfo.
    const std::pair<std::string_view, std::string> names[] = {
        {"/opt/host/pt_Service.so", "pt_Service_nfo"},
        {"/opt/host/pt_Service.dll", "pt_Service_nfo"},
        {"/opt/host.d/pt.Service.so", "pt_Service_nfo"},
        {"/opt/host.d/plugin", "plugin_nfo"},
    };
    for (const auto& [path, name] : names) EXPECT_EQ(InfoTemplateResourceName(Native(path)), name) << path;
}

TEST(InfoTemplateResource, TheServiceTemplateIsTheSameInEveryWidthAndDeclaresItsCodePage) {
    const std::string expected =
        ReadBytes(fs::path(PT_SOURCE_DIR) / "resources" / "TEMPLATE_HTML_1024" / "PT_SERVICE_NFO.html");
    // Stops here if the source file could not be read; the comparisons below would otherwise run
    // against an empty string.
    ASSERT_FALSE(expected.empty());
    for (int width : {800, 1024, 1280}) {
        EXPECT_EQ(LoadInfoTemplate(Native("/nowhere/pt_Service.so"), width), expected) << width;
        // The module name in capitals must find the same resource, so letter case does not matter
        // for resource names.
        EXPECT_EQ(LoadInfoTemplate(Native("/nowhere/PT_SERVICE.dll"), width), expected) << width;
    }
    EXPECT_NE(expected.find("charset=windows-1251"), std::string::npos);
    EXPECT_NE(expected.find("#FFFFC0"), std::string::npos);
}

TEST(InfoTemplateResource, ThePlaceholdersAreTheServiceLayoutsOnly) {
    // A stray "%" in the head or the styles would eat the page's own text.
    const std::string text = LoadInfoTemplate(Native("/nowhere/pt_Service.so"), 1280);
    std::vector<std::string> seen;
    // Records the calls in template order and returns empty values, so the scan itself reports
    // what it takes for a placeholder.
    auto record = [&](std::string_view name, std::string_view format) {
        seen.push_back(std::string(name) + "[" + std::string(format) + "]");
        return tInfoFieldValue{};
    };
    base::StringList values;
    FillInfoTemplate(text, record, values);
    EXPECT_EQ(seen, (std::vector<std::string>{"Account_Status[]", "Account_Type[]", "Account_Summ[0.000]",
                                              "Account_Currency[%0:s]", "Account_ID[]", "Account_Group[]",
                                              "Account_Info[]", "Account_FIO[]", "GTS_City[]", "GTS_Street[]",
                                              "GTS_House[]", "GTS_Flat[]", "GTS_Info[]"}));
}

// The blank line in the result comes from the lone CR: after "middle" CR LF ends one line and the
// next CR ends an empty one. A file that breaks its lines differently therefore gives the same CR
// LF text.
TEST_F(InfoTemplateFolder, AnNfoFileBesideTheModuleComesFirstAsCrLfLines) {
    // LF, CR LF and CR all end a line; the last line needs no break of its own.
    WriteNfo("<p>%Account_Status</p>\nmiddle\r\n\rlast");
    EXPECT_EQ(LoadInfoTemplate(Module(), 1280), "<p>%Account_Status</p>\r\nmiddle\r\n\r\nlast\r\n");
}

// An existing file settles the choice even when it holds only white space: the resource is not
// tried after it, and the built-in text is used instead.
TEST_F(InfoTemplateFolder, ABlankNfoFileGivesTheBuiltInTemplateNotTheResource) {
    for (const std::string& blank : {std::string(), std::string(" \r\n\t\r\n")}) {
        WriteNfo(blank);
        EXPECT_EQ(LoadInfoTemplate(Module(), 1280), GetDefaultInfoTemplate());
    }
}

TEST_F(InfoTemplateFolder, AFolderNamedLikeTheFileIsNoFile) {
    fs::create_directories(dir_ / "pt_Service.nfo");
    EXPECT_EQ(LoadInfoTemplate(Module(), 1280), LoadInfoTemplate(Native("/nowhere/pt_Service.so"), 1280));
    // The resource and the built-in text must differ, or the line above could pass even if the
    // resource had been skipped.
    EXPECT_NE(LoadInfoTemplate(Module(), 1280), GetDefaultInfoTemplate());
}

// An empty path and a module without file or resource end alike. ReadInfoTemplate reports the
// absence as "", and LoadInfoTemplate replaces it with the built-in text.
TEST(InfoTemplateDefault, WithoutPathFileOrResource) {
    EXPECT_EQ(ReadInfoTemplate("", 1280), "");
    EXPECT_EQ(LoadInfoTemplate("", 1280), GetDefaultInfoTemplate());
    EXPECT_EQ(ReadInfoTemplate(Native("/nowhere/other_module.so"), 1280), "");
    EXPECT_EQ(LoadInfoTemplate(Native("/nowhere/other_module.so"), 1280), GetDefaultInfoTemplate());
}

TEST(InfoTemplateDefault, IsByteExactWithItsLatinC) {
    // Hex escapes make the check independent of how this source file is encoded. 0x43 is the Latin
    // C, followed by three Cyrillic letters in CP1251.
    const std::string expected =
        "<body scroll=\"no\" color=\"#000\" bgcolor=\"#FFFFC0\" topmargin=\"3\" leftmargin=\"5\" rightmargin=\"0\" "
        "bottommargin=\"0\"><b>%Account_Status</b> \x43\xF7\xE5\xF2:<b>%Account_Type</b> "
        "\xCD\xE0 \xF1\xF7\xE5\xF2\xE5:<b><i>%Account_Summ</i></b>(%Account_Currency)</body>";
    EXPECT_EQ(GetDefaultInfoTemplate(), expected);
}

}  // namespace
}  // namespace pt::service
