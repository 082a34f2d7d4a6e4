// Operator actions and the input a scenario queues for the form's modal loops
// (operator_steps.h). A queued step runs when the loop is up, as the operator acts once the
// dialog shows; before that nothing of it happens.
#include "tools/pt-host/scenario/operator_steps.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "src/ui/automation.h"
#include "tools/pt-host/scenario/scenario_run.h"
#include "tools/pt-host/scenario/steps.h"
#include "tools/pt-host/scenario/yaml_node.h"

namespace pt::host {

namespace {

// What a modal loop can be given: what the operator does, and checks of what shows.
const std::set<std::string>& QueueableKinds() {
    static const std::set<std::string> kKinds{"focus", "type", "key", "alt", "menu", "answer",
                                              "click", "select", "expect", "modal"};
    return kKinds;
}

}  // namespace

Step Operate(std::function<void(const ui::Automation&)> action) {
    Step step;
    step.needs_in_process = true;
    step.run = [action](ScenarioRun& run, std::vector<CheckResult>& checks) {
        const std::size_t queued_before = run.QueuedSoFar();
        const bool queued_step = run.InModalLoop();
        try {
            action(run.Operator());
        } catch (const StepFailure&) {
            throw;
        } catch (const std::exception& e) {
            throw StepFailure(std::string("the operator cannot: ") + e.what());
        }
        if (queued_step) return;
        run.PumpForms();
        run.EndStep(queued_before, checks);
    };
    return step;
}

Step ReadAnswer(const YAML::Node& value, const std::string& file) {
    const std::string button = ScalarOf(value, file, "answer");
    const std::string what = PlaceOf(value, file).Text() + ": answer " + button;
    const Step answer = Operate([button](const ui::Automation& a) { a.AnswerModal(button); });
    Step step;
    step.needs_in_process = true;
    step.run = [what, answer](ScenarioRun& run, std::vector<CheckResult>& checks) {
        run.InModalLoop(what, answer.run, checks);
    };
    return step;
}

Step ReadModal(const YAML::Node& value, const std::string& file) {
    if (!value.IsSequence() || value.size() == 0)
        throw ScenarioError(PlaceOf(value, file), "modal: a list of operator steps for the next modal loop");
    auto steps = std::make_shared<std::vector<Step>>();
    for (const auto& item : value) {
        Step s = ParseStep(item, file);
        if (!QueueableKinds().count(s.kind))
            throw ScenarioError(s.place, "modal: " + s.kind +
                                             " cannot go to a modal loop (operator steps and expect only)");
        steps->push_back(std::move(s));
    }
    Step step;
    step.needs_in_process = true;
    step.run = [steps](ScenarioRun& run, std::vector<CheckResult>& checks) {
        for (const Step& s : *steps) run.InModalLoop(s.place.Text() + ": " + s.summary, s.run, checks);
    };
    return step;
}

}  // namespace pt::host
