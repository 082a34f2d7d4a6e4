// Steps of the host around the plug-in that are neither messages to a blank nor an
// operator's input: `finalize` (the host shuts down, so that what the plug-in logs then can
// be expected) and `window_message` (a message another window sends the form).
#include <cstdint>
#include <exception>

#include "src/ui/automation.h"
#include "tools/pt-host/scenario/key_names.h"
#include "tools/pt-host/scenario/scenario_run.h"
#include "tools/pt-host/scenario/step_readers.h"
#include "tools/pt-host/scenario/yaml_node.h"

namespace pt::host {

namespace {

// A window message by its name (key_names.h) or number.
std::uint32_t WindowMessageOf(const YAML::Node& node, const std::string& file) {
    const std::string text = ScalarOf(node, file, "window_message.message");
    for (const WindowMessageName& known : WindowMessageNames())
        if (known.name == text) return known.message;
    std::int64_t code = 0;
    try {
        code = IntegerOf(node, file, "window_message.message");
    } catch (const ScenarioError&) {
        code = 0;
    }
    if (code <= 0 || code > 0xFFFF)
        throw ScenarioError(PlaceOf(node, file), "window_message.message: WM_NEXTPAGE or a message number up to 0xFFFF");
    return std::uint32_t(code);
}

}  // namespace

// `finalize`: PT_Finalize with whatever the host still holds, as a host that shuts down
// without tidying up; `finalize: {destroy: true}` destroys the host's objects first.
Step ReadFinalize(const YAML::Node& value, const std::string& file) {
    bool destroy = false;
    if (value.IsMap()) {
        OnlyKeys(value, file, "finalize", {"destroy"});
        destroy = value["destroy"] && BoolOf(value["destroy"], file, "finalize.destroy");
    } else if (value.IsDefined() && !value.IsNull()) {
        throw ScenarioError(PlaceOf(value, file), "finalize: bare, or {destroy: true}");
    }
    Step step;
    step.run = [destroy](ScenarioRun& run, std::vector<CheckResult>&) {
        if (!run.Host().Initialized())
            throw StepFailure("this host has not started the plug-in: finalized already, or an order of a shift");
        if (destroy) run.Host().DestroyNamed();
        run.Host().Finalize();
    };
    return step;
}

// `window_message: {message: WM_NEXTPAGE, wparam: 1}` to the blank form.
Step ReadWindowMessage(const YAML::Node& value, const std::string& file) {
    OnlyKeys(value, file, "window_message", {"message", "wparam", "lparam"});
    const std::uint32_t message = WindowMessageOf(value["message"], file);
    const std::int64_t wparam = value["wparam"] ? IntegerOf(value["wparam"], file, "window_message.wparam") : 0;
    const std::int64_t lparam = value["lparam"] ? IntegerOf(value["lparam"], file, "window_message.lparam") : 0;
    Step step;
    step.needs_in_process = true;
    step.run = [message, wparam, lparam](ScenarioRun& run, std::vector<CheckResult>&) {
        const ui::Automation automation = run.Operator();
        try {
            automation.SendMessage(message, std::uintptr_t(wparam), std::intptr_t(lparam), "fmServiceMTF");
        } catch (const std::exception& e) {
            throw StepFailure(std::string("the form cannot take the message: ") + e.what());
        }
        run.PumpForms();
    };
    return step;
}

}  // namespace pt::host
