// Step readers kept in files of their own (steps.cpp maps the step kinds to them): `send`
// with named objects in its fields, the plug-in's shutdown, and window messages to the form.
#pragma once

#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/pt-host/scenario/scenario.h"

namespace pt::host {

Step ReadSend(const YAML::Node& value, const std::string& file);
Step ReadFinalize(const YAML::Node& value, const std::string& file);
Step ReadWindowMessage(const YAML::Node& value, const std::string& file);

}  // namespace pt::host
