/*
 * Chooses the account panel's template: a file beside the module, else a resource matching the
 * screen width, else the built-in text. ReadInfoTemplate tries the first two and reports failure
 * as an empty text, which LoadInfoTemplate replaces by the built-in one.
 */
#include "src/service/info_template.h"

#include <algorithm>
#include <optional>

#include "src/base/cp1251_literal.h"
#include "src/base/string_list.h"
#include "src/base/text_trim.h"
#include "src/platform/files.h"
#include "src/platform/paths.h"
#include "src/platform/resources.h"
#include "src/platform/screen.h"

namespace pt::service {

namespace {

constexpr std::string_view kTemplateExt = ".nfo";
constexpr std::string_view kResourceTypePrefix = "template_html";

std::string ReadTemplateFile(const std::string& path) {
    const std::optional<std::string> content = platform::ReadWholeFile(path);
    if (!content) return {};
    return base::StringList::FromText(*content).Text();
}

}  // namespace

// Each suffix serves widths from its number up to the next: 1279 still gives "_1024", 1280 gives
// "_1280". Widths below 800 also get "_800".
std::string_view InfoTemplateWidthSuffix(int screen_width) {
    if (screen_width < 1024) return "_800";
    if (screen_width < 1280) return "_1024";
    return "_1280";
}

std::string InfoTemplateResourceType(int screen_width) {
    return std::string(kResourceTypePrefix) + std::string(InfoTemplateWidthSuffix(screen_width));
}

std::string InfoTemplateResourceName(std::string_view module_path) {
    std::string name = platform::ExtractFileName(platform::ChangeFileExt(module_path, kTemplateExt));
    // Every dot is replaced, not just the last: "my.form.dll" becomes "my.form.nfo" and then
    // "my_form_nfo".
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

std::string ReadInfoTemplate(std::string_view module_path, int screen_width) {
    if (module_path.empty()) return {};
    try {
        const std::string file = platform::ChangeFileExt(module_path, kTemplateExt);
        // An existing file settles the choice: if it is unreadable or blank, the resource is not
        // tried and the built-in template is used.
        if (platform::FileExists(file)) return ReadTemplateFile(file);
        const std::optional<std::string_view> resource =
            platform::FindResource(InfoTemplateResourceType(screen_width), InfoTemplateResourceName(module_path));
        return resource ? std::string(*resource) : std::string();
    } catch (...) {
        // Whatever went wrong, the built-in template serves.
        return {};
    }
}

// Its placeholders carry no format, so each value appears in its name's default one, the amount as
// "0.00".
std::string_view GetDefaultInfoTemplate() {
    // "C" and "чет" are two literals so that the Latin C stays visibly Latin.
    return "<body scroll=\"no\" color=\"#000\" bgcolor=\"#FFFFC0\" topmargin=\"3\" leftmargin=\"5\" "
           "rightmargin=\"0\" bottommargin=\"0\"><b>%Account_Status</b> C"
           "чет:<b>%Account_Type</b> На счете:<b><i>%Account_Summ</i></b>(%Account_Currency)</body>"_w1251;
}

std::string LoadInfoTemplate(std::string_view module_path, int screen_width) {
    std::string text = ReadInfoTemplate(module_path, screen_width);
    // Trimming only tests for a blank text; a usable template is returned with its outer
    // whitespace kept.
    if (base::Trim(text).empty()) return std::string(GetDefaultInfoTemplate());
    return text;
}

std::string LoadInfoTemplate() {
    std::string module_path;
    try {
        // If this throws, module_path stays empty and ReadInfoTemplate returns at once without
        // looking for a file or resource.
        module_path = platform::ModulePath();
    } catch (...) {
        // No path: the built-in template.
    }
    return LoadInfoTemplate(module_path, platform::GetScreenMetrics().width);
}

}  // namespace pt::service
