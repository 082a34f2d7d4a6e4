// Loading a scenario file: the YAML read by yaml-cpp, its settings checked, each step read
// by its kind (steps.cpp). Every error names the file and line.
#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <system_error>

#include "tools/pt-host/scenario/host_world.h"
#include "tools/pt-host/scenario/scenario.h"
#include "tools/pt-host/scenario/steps.h"
#include "tools/pt-host/scenario/value_text.h"
#include "tools/pt-host/scenario/yaml_node.h"

namespace pt::host {

namespace {

// Turns a YAML scenario file into a Scenario, stopping at the first problem found. The root has to
// be a map holding known keys only. Settings are read before the steps, and an absent one falls
// back to a default: this start time, the file's stem for the name. ParseStep then reads the steps
// in file order.
constexpr const char* kDefaultStart = "2024-03-05 10:00:00";

}  // namespace

Scenario LoadScenario(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw ScenarioError({path, 0}, "no such scenario file");
    YAML::Node root;
    try {
        root = YAML::LoadFile(path);
    } catch (const YAML::Exception& e) {
        throw ScenarioError({path, e.mark.line >= 0 ? e.mark.line + 1 : 0}, "malformed YAML: " + e.msg);
    }
    if (!root.IsMap()) throw ScenarioError({path, 1}, "a scenario is a map with `steps:` (and name, start, tick, exchange, host)");
    OnlyKeys(root, path, "scenario", {"name", "start", "tick", "exchange", "host", "steps"});

    Scenario scenario;
    scenario.file = path;
    scenario.name = root["name"] ? ScalarOf(root["name"], path, "name") : std::filesystem::path(path).stem().string();
    const std::string start = root["start"] ? ScalarOf(root["start"], path, "start") : kDefaultStart;
    const auto start_value = ParseDateTime(start);
    if (!start_value) throw ScenarioError(PlaceOf(root["start"], path), "start: \"" + start + "\" is not YYYY-MM-DD hh:mm:ss");
    scenario.start = *start_value;
    if (root["tick"]) {
        const auto tick = ParseDuration(ScalarOf(root["tick"], path, "tick"));
        // The tick is in whole seconds, at most an hour. A tick of 0 would keep ScenarioRun::Wait
        // looping for ever.
        if (!tick || *tick < 1 || *tick > 3600) throw ScenarioError(PlaceOf(root["tick"], path), "tick: an interval such as 1s");
        scenario.tick_seconds = int(*tick);
    }
    if (root["exchange"]) {
        // The place is kept because the exchange checks these values only when the run is
        // prepared, long after the YAML is gone.
        scenario.exchange_place = PlaceOf(root["exchange"], path);
        for (const auto& [key, value] : ScalarMapOf(root["exchange"], path, "exchange")) scenario.exchange.emplace_back(key, value);
    }
    if (root["host"]) scenario.host = ReadHostWorld(root["host"], path);
    const YAML::Node steps = root["steps"];
    if (!steps || !steps.IsSequence()) throw ScenarioError(steps ? PlaceOf(steps, path) : SourcePlace{path, 1}, "steps: a list of steps is needed");
    for (const auto& item : steps) scenario.steps.push_back(ParseStep(item, path));
    return scenario;
}

}  // namespace pt::host
