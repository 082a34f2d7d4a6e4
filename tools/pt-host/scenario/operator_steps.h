// The operator's steps that act on the form's automation, and the ones that queue input for
// the modal loops a later step opens (a dialog, the notes' pick list, the blank menu): an
// `answer`, and `modal:`, a list of operator steps and dialog expectations run in order by
// whichever modal loop comes up next.
#pragma once

#include <functional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/pt-host/scenario/scenario.h"

namespace pt::ui {
class Automation;
}

namespace pt::host {

// An operator action on the form's automation; what the form refuses fails the step. Run
// from a modal loop (a queued step), it acts on the open dialog and leaves the loop alone;
// otherwise the form's loop then runs what is due and the step ends as every step ends
// (ScenarioRun::EndStep).
Step Operate(std::function<void(const ui::Automation&)> action);

// `answer: OK`: a button of the next dialog (queued; at once inside `modal:`).
Step ReadAnswer(const YAML::Node& value, const std::string& file);
// `modal: [steps]`: operator steps and `expect` steps for the next modal loop, in order.
Step ReadModal(const YAML::Node& value, const std::string& file);

}  // namespace pt::host
