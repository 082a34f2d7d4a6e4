// `expect: {dialog: ...}`: what the open dialog shows, checked while it is up: a dialog
// expected before the command that opens it is checked when the dialog opens (queued for the
// next modal loop, ahead of the answer that follows it); inside `modal:` it is checked in its
// turn.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/pt-host/scenario/scenario.h"

namespace pt::host {

// The keys, all optional: form (the dialog's component name), title, text (the message),
// buttons (captions left to right), items (the shown list's items), checked (the items
// whose check mark is set). Texts in UTF-8 as the table has them (accelerator marks kept).
std::function<void(ScenarioRun&, std::vector<CheckResult>&)> ReadDialogExpectation(const YAML::Node& value,
                                                                                 const std::string& file);

}  // namespace pt::host
