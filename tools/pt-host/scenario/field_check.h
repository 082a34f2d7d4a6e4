// The `field` check of `expect`: what a user sees of a control of the shown form, by key.
// Each key's expected value equals the actual one (numbers as numbers), or, written
// `{contains: TEXT}`, is found inside it. FieldKeys() lists the keys for the reference.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "src/ui/automation.h"
#include "tools/pt-host/scenario/scenario.h"

namespace pt::host {

struct FieldKey {
    std::string_view name;
    std::string_view meaning;
    std::function<std::string(const ui::ControlState&)> read;  // UTF-8
};
const std::vector<FieldKey>& FieldKeys();

using FieldChecker = std::function<void(ScenarioRun&, std::vector<CheckResult>&)>;
// `field: {control: {key: value, ...}, ...}`. Throws ScenarioError for an unknown key.
FieldChecker ReadFieldCheck(const YAML::Node& value, const std::string& file);

}  // namespace pt::host
