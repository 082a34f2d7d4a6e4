// The step vocabulary: each kind of step reads its YAML value into an action on the running
// scenario (steps.cpp: host messages, exchange events, operator actions, time, groups;
// expectations.cpp: `expect`; snapshots.cpp: `snapshot`).
#pragma once

#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/pt-host/scenario/scenario.h"

namespace pt::host {

// One item of a scenario's step list. Throws ScenarioError for an unknown step or a bad value.
Step ParseStep(const YAML::Node& item, const std::string& file);

// The action of an `expect` step and of a `snapshot` step.
Step ParseExpect(const YAML::Node& value, const std::string& file);
Step ParseSnapshot(const YAML::Node& value, const std::string& file);

// The names every step kind answers to, for error messages.
std::string StepKinds();

}  // namespace pt::host
