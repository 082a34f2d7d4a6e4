// Objects a scenario names instead of numbers read from a trace: a created blank (its
// reference, or the host's handle of it), a call of the exchange, the connection, the
// session. Written as a one-key map in a field's or a handle's place:
//   {blank: order}  {host_blank: order}  {call: B}  {connection}  {session}
// and resolved when the step runs, as the objects exist only then.
#pragma once

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "include/pt_plugin.h"

namespace pt::host {

class ScenarioRun;

struct ObjectRef {
    std::string kind;  // "blank", "host_blank", "call", "connection", "session"
    std::string name;  // the blank's name ("" the last made), the call's letter
};

// The reference when `node` is a one-key map naming an object; nullopt for any other node.
// A map that names no known object is a ScenarioError.
std::optional<ObjectRef> ReadObjectRef(const YAML::Node& node, const std::string& file, const std::string& what);

// The handle now; StepFailure when the object does not exist (yet).
pt_handle Resolve(ScenarioRun& run, const ObjectRef& ref);

// "call B", "session": the object as messages name it.
std::string RefText(const ObjectRef& ref);

}  // namespace pt::host
