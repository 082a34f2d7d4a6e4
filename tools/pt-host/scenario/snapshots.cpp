// `snapshot` steps: what a person looks at after a run, written into the output folder as
// <scenario>-<name>-panel.html (the account panel the blank shows, in its template's own
// code page), -form.svg and -form.png (the form as drawn; the PNG through rsvg-convert when
// it is on PATH, else noted as not written) and -record.txt (the record text the host would
// store, in UTF-8). The panel and the form are reached in-process only; with a loaded module
// the record text is written and the rest is noted as not available.
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "src/base/win1251.h"
#include "src/forms/custom_mtf_form.h"
#include "src/platform/program_run.h"
#include "src/plugin/object_manager.h"
#include "src/plugin/plugin_descriptor.h"
#include "src/service/service_mtf.h"
#include "src/ui/svg_renderer.h"
#include "tools/pt-host/scenario/scenario_run.h"
#include "tools/pt-host/scenario/steps.h"
#include "tools/pt-host/scenario/yaml_node.h"

namespace pt::host {

namespace {

struct SnapshotParts {
    bool panel = true;
    bool form = true;
    bool record = true;
};

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return bool(out);
}

// The page the blank shows in its panel; nullopt when it is not a service blank.
std::optional<std::string> PanelOf(pt_handle reference) {
    plugin::tObjectManager* manager = plugin::GetObjectManager();
    if (!manager) return std::nullopt;
    auto* blank = dynamic_cast<service::tServiceMTF*>(manager->FindObject(reference));
    if (!blank) return std::nullopt;
    return blank->GetDisplayText();
}

void Note(std::vector<CheckResult>& checks, const std::string& what, const std::string& written, bool held) {
    checks.push_back({"snapshot." + what, "written", written, held});
}

void TakeSnapshot(ScenarioRun& run, const std::string& name, const std::string& blank, const SnapshotParts& parts,
                  std::vector<CheckResult>& checks) {
    std::error_code ec;
    const std::filesystem::path folder(run.OutDir());
    std::filesystem::create_directories(folder, ec);
    const std::string stem = std::filesystem::path(run.Current().file).stem().string() + "-" + name;
    const pt_handle reference = run.Blank(blank).reference;
    if (parts.record) {
        const auto text = run.SavedText(reference);
        const auto path = folder / (stem + "-record.txt");
        if (text && WriteFile(path, base::Cp1251ToUtf8(*text))) Note(checks, "record", path.string(), true);
        else Note(checks, "record", "no record text", false);
    }
    if (!run.InProcess()) return;  // the panel and the form live inside the plug-in
    if (parts.panel) {
        const auto page = PanelOf(reference);
        const auto path = folder / (stem + "-panel.html");
        if (page && !page->empty() && WriteFile(path, *page)) Note(checks, "panel", path.string(), true);
        else Note(checks, "panel", page ? "the blank shows no panel" : "not a service blank", false);
    }
    if (parts.form) {
        auto* form = dynamic_cast<forms::TfmCustomMTF*>(plugin::PluginDescriptor.SharedForm.get());
        const auto svg = folder / (stem + "-form.svg");
        if (!form || !WriteFile(svg, ui::RenderSvg(*form))) {
            Note(checks, "form", "no form", false);
            return;
        }
        Note(checks, "form", svg.string(), true);
        // Without the converter (as under Wine) the SVG stands alone, and the report says so.
        const auto converter = platform::ProgramOnPath("rsvg-convert");
        if (!converter) {
            Note(checks, "form.png", "not written: rsvg-convert is not on PATH", true);
            return;
        }
        // Given absolute, so that no path starts with '-' and reads as an option.
        const auto png = folder / (stem + "-form.png");
        const platform::ProgramExit converted = platform::RunProgram(
            *converter, {"-o", std::filesystem::absolute(png, ec).string(), std::filesystem::absolute(svg, ec).string()});
        Note(checks, "form.png", png.string(), converted.started && converted.exit_code == 0);
    }
}

}  // namespace

Step ParseSnapshot(const YAML::Node& value, const std::string& file) {
    std::string name;
    std::string blank;
    SnapshotParts parts;
    if (value.IsMap()) {
        OnlyKeys(value, file, "snapshot", {"name", "blank", "panel", "form", "record"});
        name = ScalarOf(value["name"], file, "snapshot.name");
        if (value["blank"]) blank = ScalarOf(value["blank"], file, "snapshot.blank");
        if (value["panel"]) parts.panel = BoolOf(value["panel"], file, "snapshot.panel");
        if (value["form"]) parts.form = BoolOf(value["form"], file, "snapshot.form");
        if (value["record"]) parts.record = BoolOf(value["record"], file, "snapshot.record");
    } else {
        name = ScalarOf(value, file, "snapshot");
    }
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            throw ScenarioError(PlaceOf(value, file), "snapshot: the name \"" + name + "\" may hold letters, digits, - and _ only");
    Step step;
    step.run = [name, blank, parts](ScenarioRun& run, std::vector<CheckResult>& checks) {
        TakeSnapshot(run, name, blank, parts, checks);
    };
    return step;
}

}  // namespace pt::host
