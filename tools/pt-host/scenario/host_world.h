// The host's world a scenario names in its `host:` block, set up before PT_Initialize makes
// the form and put back after the scenario:
//
//   host:
//     screen: 800              # the form is made and scaled for this screen width
//     template: panel.nfo      # the account panel's template, as the ".nfo" file beside the module
//     translation: texts.ini   # the plug-in's translation file
//
// Paths are relative to the scenario file. In-process the linked-in plug-in is pointed at
// them directly. A module loaded by path reads both only as it loads, from beside its own
// file and from PT_TRANSLATION_FILE: a copy of the module is staged with the template beside
// it, the variable set, and the copy loaded for this scenario alone. The screen of a loaded
// module is the system's: `screen` needs the plug-in in-process.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "src/platform/screen.h"
#include "tools/pt-host/host/module_entry_points.h"
#include "tools/pt-host/scenario/scenario.h"

namespace pt::host {

// The screens a scenario can choose, by width: 800 x 600, 1024 x 768, 1280 x 1024 at 96 DPI.
std::optional<platform::ScreenMetrics> ScreenOfWidth(std::int64_t width);

// Where a scenario's world is staged: "<out_dir>/<scenario file stem>.host".
std::string HostStageFolder(const std::string& out_dir, const std::string& scenario_file);

// Throws ScenarioError for an unknown key, a width not offered or a file that is not there.
HostWorld ReadHostWorld(const YAML::Node& node, const std::string& file);

class HostWorldScope {
public:
    // `module`: the module loaded by path, nil for the linked-in plug-in. Files are staged in
    // `stage_dir`. Throws ScenarioError when the world cannot be set up.
    HostWorldScope(const HostWorld& world, const std::string& stage_dir, const LoadedModule* module);
    ~HostWorldScope();
    HostWorldScope(const HostWorldScope&) = delete;
    HostWorldScope& operator=(const HostWorldScope&) = delete;

    // The module the scenario runs: the staged copy, else the one given.
    const LoadedModule* Module() const { return staged_ ? staged_.get() : module_; }

private:
    void SetUpInProcess(const HostWorld& world);
    void StageModule(const HostWorld& world);
    void PutBack();

    const LoadedModule* module_;
    std::string stage_dir_;
    std::unique_ptr<LoadedModule> staged_;
    std::optional<platform::ScreenMetrics> screen_before_;
    std::optional<std::string> module_path_before_;
    bool translation_set_ = false;
    std::optional<std::string> variable_before_;
    bool variable_set_ = false;
};

}  // namespace pt::host
