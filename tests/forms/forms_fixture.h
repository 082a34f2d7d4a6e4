// A fresh application on a 1280 x 1024, 96-DPI screen with the test clock frozen, the
// message table at its defaults and no translation file; a temporary folder for files.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "src/base/win1251.h"
#include "src/forms/screen_font_rule.h"
#include "src/platform/clock.h"
#include "src/platform/screen.h"
#include "src/support/message_table.h"
#include "src/support/translation_file.h"
#include "src/ui/application.h"
#include "src/ui/automation.h"
#include "src/ui/form.h"

namespace pt::forms::test {

namespace fs = std::filesystem;

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetScreen(1280, 1024, 96);
        platform::SetTestNow(38000.5);
        ResetTexts();
        dir_ = fs::temp_directory_path() /
               ("pt_forms_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        ResetTexts();
        platform::SetScreenMetrics({});
        ForgetStandardDpi();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    static void SetScreen(int width, int height, int dpi) {
        platform::SetScreenMetrics({width, height, dpi});
        ForgetStandardDpi();
    }

    // Writes a translation file from UTF-8 source text as the Windows-1251 bytes it holds on
    // disk and makes it the plug-in's translation file.
    void UseTranslationFile(std::string_view utf8) {
        const fs::path path = dir_ / "pt_Service.lng";
        std::ofstream(path, std::ios::binary) << base::Utf8ToCp1251(utf8);
        support::SetTranslationFilePath(path.string());
    }

    ui::Application app;
    ui::Automation automation{app};

private:
    static void ResetTexts() {
        support::CloseTranslationFile();
        support::SetTranslationFilePath({});
        support::ResetMessageTable();
    }

    fs::path dir_;
};

// Where tests leave pictures for people to look at: <build>/test_output/forms.
inline fs::path PictureFolder() {
    const char* binaryDir = std::getenv("PT_TEST_BINARY_DIR");
    const fs::path root = binaryDir ? fs::path(binaryDir) : fs::path(PT_MODULE_PATH).parent_path();
    const fs::path folder = root / "test_output" / "forms";
    fs::create_directories(folder);
    return folder;
}

}  // namespace pt::forms::test
