// Fuzz target: the files a user or integrator supplies. The input's first byte chooses the
// file; the rest is its text, read the way the module reads it:
//   0  the translation file: opened from disk, its message texts loaded, the service form
//      made and translated from it;
//   1  the host's ini file: parsed and asked for what the module asks, then read from
//      beside the host by the log's start-up;
//   2  the ".nfo" panel template: filled from account values and from stored values, and
//      read from beside the module;
//   3  the form layout text: parsed and applied to an empty form;
//   4  the same applied over the base blank form's layout, as a derived form's is.
// Only the errors the readers document are caught (a layout error); anything else raised
// is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "src/base/ini_file.h"
#include "src/base/string_list.h"
#include "src/forms/service_mtf_form.h"
#include "src/platform/paths.h"
#include "src/platform/resources.h"
#include "src/service/info_field_value.h"
#include "src/service/info_panel.h"
#include "src/service/info_template.h"
#include "src/support/log.h"
#include "src/support/message_table.h"
#include "src/support/translation_file.h"
#include "src/ui/application.h"
#include "src/ui/form.h"
#include "src/ui/layout_loader.h"
#include "src/ui/ui_error.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_plugin.h"

namespace pt::fuzz {
namespace {

// A folder of this process for the files that must be on disk.
const std::string& WorkFolder() {
    static const std::string folder = [] {
        char name[] = "/tmp/pt_fuzz_files_XXXXXX";
        const char* made = mkdtemp(name);
        if (!made) std::abort();
        return std::string(made) + "/";
    }();
    return folder;
}

void WriteFile(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
}

void ReadTranslationFile(std::string_view text) {
    const std::string path = WorkFolder() + "translation.ini";
    WriteFile(path, text);
    support::SetTranslationFilePath(path);
    support::OpenTranslationFile();
    support::LoadMessages();
    std::size_t total = 0;
    for (int index = 1; index <= 100; ++index) total += support::MessageText(index).size();
    static_cast<void>(total);
    // The form translates itself from the open file when it is made.
    const std::unique_ptr<plugin::tSharedForm> form = forms::ServiceMTFFormClass().Create();
    support::CloseTranslationFile();
    support::SetTranslationFilePath({});
    support::ResetMessageTable();
}

void ReadHostIni(std::string_view text) {
    const base::IniFile ini = base::IniFile::FromText(text);
    static_cast<void>(ini.ReadString("Debug", "pt_Service.so", ""));
    static_cast<void>(ini.ReadInteger("Debug", "pt_Service.so", 0));
    static_cast<void>(ini.ValueExists("DEBUG", "PT_SERVICE.SO"));
    static_cast<void>(ini.ReadSection("Debug"));
    // The first section the text names, however it is written.
    const std::size_t open = text.find('[');
    const std::size_t close = text.find(']', open == std::string_view::npos ? 0 : open);
    if (open != std::string_view::npos && close != std::string_view::npos) {
        const std::string_view name = text.substr(open + 1, close - open - 1);
        static_cast<void>(ini.SectionExists(name));
        for (const auto& [key, value] : ini.ReadSection(name)) static_cast<void>(ini.ReadString(name, key, value));
    }
    // The log's start-up reads the server's name from the ini file beside the host.
    WriteFile(WorkFolder() + "host.ini", text);
    platform::SetHostExecutablePathForTesting(WorkFolder() + "host");
    platform::SetModulePathForTesting(WorkFolder() + "pt_Service.so");
    support::CreateLog();
    support::FreeLog();
    platform::SetHostExecutablePathForTesting("/dev/null/pt_fuzz_host");
    platform::SetModulePathForTesting("/dev/null/pt_Service.so");
}

void FillTemplate(std::string_view text) {
    service::tInfoPanelInputs inputs;
    inputs.AccountState = 2;
    inputs.AccountInfo = service::tAccountInfoFields{1234500, 1, 0, true, 12, FuzzNow() - 1, 99000, 2};
    inputs.AccountCurrencyName = "RUB";
    inputs.AccountCurrencyId = 1;
    inputs.CurrencyName = [](std::int32_t id) { return id == 1 ? std::string("RUB") : std::string(); };
    inputs.Now = FuzzNow();
    base::StringList values;
    static_cast<void>(service::FillInfoTemplate(
        text,
        [&inputs](std::string_view name, std::string_view format) {
            return service::GetInfoFieldValue(name, format, inputs);
        },
        values));
    static_cast<void>(service::FillInfoTemplateFromValues(text, values));
    const std::string module = WorkFolder() + "pt_Service.so";
    WriteFile(WorkFolder() + "pt_Service.nfo", text);
    static_cast<void>(service::LoadInfoTemplate(module, 1280));
}

void ApplyLayout(std::string_view text, bool over_base_form) {
    ui::Application app;
    ui::Form form(app);
    try {
        if (over_base_form) form.LoadLayout(*platform::FindResource("FORM", "fmCustomMTF"), "fmCustomMTF");
        ui::LoadLayoutText(form, text, "fuzz");
    } catch (const ui::LayoutError&) {
        // A text that cannot be read is refused with its line: the documented outcome.
    }
}

}  // namespace
}  // namespace pt::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pt::fuzz::PreparePlugin();
    pt::fuzz::FuzzInput input(data, size);
    const std::uint8_t kind = input.Front();
    const std::string text = input.Rest();
    switch (kind % 5) {
    case 0: pt::fuzz::ReadTranslationFile(text); break;
    case 1: pt::fuzz::ReadHostIni(text); break;
    case 2: pt::fuzz::FillTemplate(text); break;
    case 3: pt::fuzz::ApplyLayout(text, false); break;
    default: pt::fuzz::ApplyLayout(text, true); break;
    }
    return 0;
}
