// Setting up and putting back the host's world of a scenario (host_world.h).
#include "tools/pt-host/scenario/host_world.h"

#include <filesystem>
#include <system_error>

#include "src/platform/environment.h"
#include "src/platform/paths.h"
#include "src/support/translation_file.h"
#include "tools/pt-host/scenario/in_process_plugin.h"
#include "tools/pt-host/scenario/yaml_node.h"

namespace pt::host {

namespace {

namespace fs = std::filesystem;

// Reads the `host:` settings of a scenario and applies them for the lifetime of a HostWorldScope.
// Reading rejects a width not offered or a missing file before anything is changed. The scope then
// either changes the settings of this process for the linked-in plug-in, or copies a module loaded
// by path into the stage folder and loads the copy. It records in its members what it changed, and
// PutBack undoes just that, after a failed setup as well as at the end.
std::string ExistingFile(const YAML::Node& node, const std::string& scenario_file, const std::string& what) {
    const std::string name = ScalarOf(node, scenario_file, what);
    fs::path path(name);
    // Relative names start at the scenario's folder, not the working directory: "panel.nfo" in
    // "tests/a.yaml" is "tests/panel.nfo".
    if (path.is_relative()) path = fs::path(scenario_file).parent_path() / path;
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as missing and gets a
    // ScenarioError with its place, not a filesystem exception.
    if (!fs::is_regular_file(path, ec))
        throw ScenarioError(PlaceOf(node, scenario_file), what + ": no such file " + path.string());
    return fs::absolute(path, ec).string();
}

// The ".nfo" name the plug-in looks for beside a module file.
fs::path TemplateBeside(const fs::path& module) {
    return fs::path(platform::ChangeFileExt(module.string(), ".nfo"));
}

// Replaces a file left by an earlier run; without the overwrite option the second run would fail
// here.
void CopyInto(const fs::path& from, const fs::path& to, const SourcePlace& place) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) throw ScenarioError(place, "host: cannot copy " + from.string() + " to " + to.string() + ": " + ec.message());
}

}  // namespace

// Serves both as the test of a width in ReadHostWorld and as the lookup when the screen is set, so
// the two cannot disagree.
std::optional<platform::ScreenMetrics> ScreenOfWidth(std::int64_t width) {
    if (width == 800) return platform::ScreenMetrics{800, 600, 96};
    if (width == 1024) return platform::ScreenMetrics{1024, 768, 96};
    if (width == 1280) return platform::ScreenMetrics{1280, 1024, 96};
    return std::nullopt;
}

// Only builds the name: "out" and "tests/panel.yaml" give "out/panel.host". The folder is created
// when something is staged.
std::string HostStageFolder(const std::string& out_dir, const std::string& scenario_file) {
    return (fs::path(out_dir) / (fs::path(scenario_file).stem().string() + ".host")).string();
}

HostWorld ReadHostWorld(const YAML::Node& node, const std::string& file) {
    if (!node.IsMap()) throw ScenarioError(PlaceOf(node, file), "host: a map of screen, template, translation");
    OnlyKeys(node, file, "host", {"screen", "template", "translation"});
    HostWorld world;
    // Kept for errors found later, during setup, when the node is no longer at hand.
    world.place = PlaceOf(node, file);
    if (node["screen"]) {
        const std::int64_t width = IntegerOf(node["screen"], file, "host.screen");
        // Checked before the narrowing to int, and relied on by SetUpInProcess, which dereferences
        // ScreenOfWidth without a test.
        if (!ScreenOfWidth(width)) throw ScenarioError(PlaceOf(node["screen"], file), "host.screen: the width is 800, 1024 or 1280");
        world.screen_width = int(width);
    }
    if (node["template"]) world.template_file = ExistingFile(node["template"], file, "host.template");
    if (node["translation"]) world.translation_file = ExistingFile(node["translation"], file, "host.translation");
    return world;
}

HostWorldScope::HostWorldScope(const HostWorld& world, const std::string& stage_dir, const LoadedModule* module)
    : module_(module), stage_dir_(stage_dir) {
    // Thrown outside the try block because nothing has been changed yet.
    if (world.screen_width != 0 && module)
        throw ScenarioError(world.place, "host.screen needs the plug-in in-process: a module loaded by path asks the "
                                         "system for its screen");
    try {
        // A loaded module with neither file named is not staged, and Module() then returns the one
        // given.
        if (!module)
            SetUpInProcess(world);
        else if (!world.template_file.empty() || !world.translation_file.empty())
            StageModule(world);
    } catch (...) {
        // The destructor does not run when a constructor throws, so a half-made world has to be
        // undone here or it would carry over into the next scenario.
        PutBack();
        throw;
    }
}

// InProcessPlugin() has to come first: its first call sets the module path, which would otherwise
// overwrite the staged path set below.
void HostWorldScope::SetUpInProcess(const HostWorld& world) {
    // The linked-in plug-in sets its own module path when it is first made ready.
    InProcessPlugin();
    if (world.screen_width != 0) {
        screen_before_ = platform::GetScreenMetrics();
        platform::SetScreenMetrics(*ScreenOfWidth(world.screen_width));
    }
    if (!world.template_file.empty()) {
        // No module file is put at this path. It keeps the module's file name so that the template
        // copied beside it has the name the plug-in derives from its own path.
        const fs::path module = fs::path(stage_dir_) / platform::ExtractFileName(platform::ModulePath());
        std::error_code ec;
        // The error is not looked at here: if the folder is missing, the copy that follows fails
        // and throws.
        fs::create_directories(stage_dir_, ec);
        CopyInto(world.template_file, TemplateBeside(module), world.place);
        // Saved only after the copy has succeeded, so a failed copy leaves PutBack no path to
        // restore.
        module_path_before_ = platform::ModulePath();
        platform::SetModulePathForTesting(module.string());
    }
    if (!world.translation_file.empty()) {
        translation_set_ = true;
        support::SetTranslationFilePath(world.translation_file);
    }
}

void HostWorldScope::StageModule(const HostWorld& world) {
    const fs::path original(module_->Path());
    const fs::path copy = fs::path(stage_dir_) / original.filename();
    std::error_code ec;
    fs::create_directories(stage_dir_, ec);
    // A new file each time: a copy loaded before may still be mapped.
    std::error_code removed;
    fs::remove(copy, removed);
    // Removed even when this scenario names no template, or the staged module would pick up the
    // one from an earlier run.
    fs::remove(TemplateBeside(copy), removed);
    CopyInto(original, copy, world.place);
    if (!world.template_file.empty()) CopyInto(world.template_file, TemplateBeside(copy), world.place);
    // Saved and flagged before the variable changes, so PutBack can restore it if the load below
    // fails.
    variable_before_ = platform::EnvironmentValue(support::kTranslationPathVariable);
    variable_set_ = true;
    platform::SetEnvironmentValue(support::kTranslationPathVariable,
                                  world.translation_file.empty() ? variable_before_ : world.translation_file);
    std::string error;
    // Loaded last, because the module reads the template and the variable only while it loads.
    staged_ = LoadedModule::Load(copy.string(), error);
    if (!staged_) throw ScenarioError(world.place, "host: the staged module: " + error);
}

HostWorldScope::~HostWorldScope() { PutBack(); }

// Clears its records at the end, so a second call changes nothing.
void HostWorldScope::PutBack() {
    if (screen_before_) platform::SetScreenMetrics(*screen_before_);
    if (module_path_before_) platform::SetModulePathForTesting(*module_path_before_);
    // Back to the texts and the path the plug-in had when it was loaded.
    if (translation_set_) support::InitializeTranslation();
    staged_.reset();
    // A flag is needed because an empty variable_before_ can itself be the value to put back.
    if (variable_set_) platform::SetEnvironmentValue(support::kTranslationPathVariable, variable_before_);
    screen_before_.reset();
    module_path_before_.reset();
    translation_set_ = variable_set_ = false;
}

}  // namespace pt::host
