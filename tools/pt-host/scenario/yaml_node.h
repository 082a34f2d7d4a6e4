// Reading scenario values out of YAML nodes: each reader names the file and line of the
// node when the value is missing or malformed (ScenarioError), so no bad value gets past the
// loading of a scenario.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/pt-host/protocol/record_layouts.h"
#include "tools/pt-host/scenario/scenario.h"

namespace pt::host {

SourcePlace PlaceOf(const YAML::Node& node, const std::string& file);
// The node as it was written, on one line.
std::string OneLine(const YAML::Node& node);

std::string ScalarOf(const YAML::Node& node, const std::string& file, const std::string& what);
std::int64_t IntegerOf(const YAML::Node& node, const std::string& file, const std::string& what);
bool BoolOf(const YAML::Node& node, const std::string& file, const std::string& what);
// A map of scalars, as text.
std::map<std::string, std::string> ScalarMapOf(const YAML::Node& node, const std::string& file,
                                               const std::string& what);
// Checks that a map has only the keys allowed.
void OnlyKeys(const YAML::Node& node, const std::string& file, const std::string& what,
              std::initializer_list<const char*> keys);
// A code by its name in the protocol table ("PM_TICK") or as a number.
std::int32_t CodeOf(const YAML::Node& node, const std::string& file, Direction direction);
// 'A' or 'B'.
char LetterOf(const YAML::Node& node, const std::string& file);

}  // namespace pt::host
