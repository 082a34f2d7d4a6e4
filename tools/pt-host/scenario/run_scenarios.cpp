// Running scenario files one after the other (run_scenarios.h); the report of each step.
#include "tools/pt-host/scenario/run_scenarios.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "tools/pt-host/scenario/host_world.h"
#include "tools/pt-host/scenario/in_process_plugin.h"
#include "tools/pt-host/host/module_entry_points.h"
#include "tools/pt-host/scenario/scenario.h"
#include "tools/pt-host/scenario/scenario_run.h"

namespace pt::host {

namespace {

// Runs scenario files in turn and turns what happened into printed failures, a JSON report on
// request and an exit code. RunScenarios loads a module given by path once and hands each file to
// RunOne, which loads and starts the scenario and lets RunSteps add a StepOutcome per completed
// step. A ScenarioError ends its own scenario and is kept as text in the ScenarioOutcome, so the
// next file still runs; other standard exceptions from a step count as that step's failure. The
// totals, the report and the exit code are all drawn from the collected outcomes.
enum ExitCode { kAllHeld = 0, kFailed = 1, kCouldNotRun = 2 };

// What the report needs of the step is copied: the report is written after the scenario,
// and its steps, are gone.
struct StepOutcome {
    SourcePlace place;
    std::string kind;
    std::string summary;
    std::vector<CheckResult> checks;
    std::string failure;  // the step could not be done
    // A step fails by its failure text or by one check that did not hold; with neither text nor
    // checks it passes.
    bool Failed() const {
        if (!failure.empty()) return true;
        for (const CheckResult& c : checks)
            if (!c.held) return true;
        return false;
    }
};

struct ScenarioOutcome {
    std::string file;
    std::string name;
    std::string error;  // could not run
    std::vector<StepOutcome> steps;
    double seconds = 0;
};

// Both parts can print for one step: checks made before the step threw are still in the outcome.
void PrintFailures(const StepOutcome& outcome, std::ostream& out) {
    if (!outcome.failure.empty())
        out << outcome.place.Text() << ": step " << outcome.summary << " failed: " << outcome.failure << "\n";
    for (const CheckResult& c : outcome.checks)
        if (!c.held)
            out << outcome.place.Text() << ": step " << outcome.summary << ": " << c.what << ": expected "
                << c.expected << ", actual " << c.actual << "\n";
}

// A step fails with what it could not do and with what the modal loops it left behind say
// (a loop that gave up, queued input that failed or that nothing took).
void RunSteps(const Scenario& scenario, ScenarioRun& run, ScenarioOutcome& outcome, std::ostream& out) {
    for (const Step& step : scenario.steps) {
        StepOutcome result;
        result.place = step.place;
        result.kind = step.kind;
        result.summary = step.summary;
        // Read before the step runs, since the step may itself queue input; EndStep is given the
        // count from before.
        const std::size_t queued_before = run.QueuedSoFar();
        try {
            step.run(run, result.checks);
        } catch (const ScenarioError&) {
            // ScenarioError is a std::exception too, so without this clause the next one would
            // turn it into a failed step and the scenario would go on. The step it interrupts gets
            // no outcome.
            throw;
        } catch (const std::exception& e) {
            result.failure = e.what();
        }
        try {
            // Called even when the step has failed. The last argument is true for the final step
            // alone, found by address, so the loop must go over the steps by reference.
            run.EndStep(queued_before, result.checks, &step == &scenario.steps.back());
        } catch (const std::exception& e) {
            // Appends rather than replaces: "a" from the step and "b" from its end give "a; b".
            result.failure += (result.failure.empty() ? "" : "; ") + std::string(e.what());
        }
        // Printing has to come before the move on the next line, which empties the result.
        PrintFailures(result, out);
        outcome.steps.push_back(std::move(result));
    }
}

// Steps the loaded module cannot do are found before anything runs.
void CheckModuleCanRun(const Scenario& scenario) {
    for (const Step& step : scenario.steps)
        if (step.needs_in_process)
            throw ScenarioError(step.place, step.kind +
                                                " needs the plug-in in-process (operator actions, the screen, the form); "
                                                "it cannot run with --module (put it under in_process:)");
}

// A null module means the plug-in linked in. The outcome lives outside the try block, so steps
// recorded before a ScenarioError are still returned with it.
ScenarioOutcome RunOne(const std::string& file, const RunOptions& options, const LoadedModule* module,
                       std::ostream& out) {
    ScenarioOutcome outcome;
    outcome.file = file;
    const auto started = std::chrono::steady_clock::now();
    try {
        const Scenario scenario = LoadScenario(file);
        outcome.name = scenario.name;
        if (module) CheckModuleCanRun(scenario);
        // Declared before the run, so it is destroyed after it: the host's world outlasts the
        // plug-in's run in it.
        const HostWorldScope world(scenario.host, HostStageFolder(options.out_dir, file), module);
        // From here on the world's module counts, not the one passed in; both the entry points and
        // the in-process flag below follow from it.
        module = world.Module();
        const FormWindows windows = options.headless ? FormWindows::Headless : FormWindows::AsTheModule;
        ScenarioRun run(scenario, module ? module->EntryPoints() : InProcessPlugin(windows), module == nullptr,
                        options.trace ? &out : nullptr, options.out_dir);
        std::string error;
        if (!run.Start(error)) throw ScenarioError({file, 0}, error);
        RunSteps(scenario, run, outcome, out);
        // Reached after failed steps too, as RunSteps keeps those as outcomes; a ScenarioError
        // skips it.
        run.Finish();
    } catch (const ScenarioError& e) {
        outcome.error = e.what();
    }
    // The run and the world are already destroyed here, so the time covers loading and teardown as
    // well as the steps.
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return outcome;
}

nlohmann::json ReportOf(const std::vector<ScenarioOutcome>& outcomes, int exit_code) {
    nlohmann::json report;
    report["exit_code"] = exit_code;
    report["scenarios"] = nlohmann::json::array();
    for (const ScenarioOutcome& o : outcomes) {
        nlohmann::json scenario{{"file", o.file}, {"name", o.name}, {"seconds", o.seconds}};
        if (!o.error.empty()) scenario["error"] = o.error;
        scenario["steps"] = nlohmann::json::array();
        // An error rules out a pass even if every recorded step held; without one, a single failed
        // step is enough to do so.
        bool passed = o.error.empty();
        for (const StepOutcome& s : o.steps) {
            nlohmann::json step{{"line", s.place.line}, {"kind", s.kind}, {"step", s.summary},
                                {"passed", !s.Failed()}};
            if (!s.failure.empty()) step["failure"] = s.failure;
            step["expectations"] = nlohmann::json::array();
            for (const CheckResult& c : s.checks)
                step["expectations"].push_back(
                    {{"what", c.what}, {"expected", c.expected}, {"actual", c.actual}, {"held", c.held}});
            scenario["steps"].push_back(step);
            passed = passed && !s.Failed();
        }
        scenario["passed"] = passed;
        report["scenarios"].push_back(scenario);
    }
    return report;
}

}  // namespace

int RunScenarios(const std::vector<std::string>& files, const RunOptions& options, std::ostream& out,
                 std::ostream& err) {
    std::unique_ptr<LoadedModule> module;
    if (!options.module_path.empty()) {
        std::string error;
        module = LoadedModule::Load(options.module_path, error);
        if (!module) {
            err << "pt-host: " << error << "\n";
            // Without its module no scenario is tried, and neither report nor summary is written.
            return kCouldNotRun;
        }
    }
    std::vector<ScenarioOutcome> outcomes;
    int exit_code = kAllHeld;
    std::size_t steps = 0, checks = 0, failed_checks = 0, failed_steps = 0, could_not_run = 0;
    for (const std::string& file : files) {
        outcomes.push_back(RunOne(file, options, module.get(), out));
        // This reference is good for the current pass only, as the next push_back may move the
        // vector's elements.
        const ScenarioOutcome& o = outcomes.back();
        if (!o.error.empty()) {
            err << o.error << "\n";
            ++could_not_run;
            // Could-not-run outranks a failure: it overwrites 1, while a failed step below
            // replaces only 0. Files that fail, cannot run and fail again take the code through 1,
            // 2 and 2.
            exit_code = kCouldNotRun;
        }
        for (const StepOutcome& s : o.steps) {
            ++steps;
            checks += s.checks.size();
            // Checks and steps are counted apart: a step with three checks of which two did not
            // hold adds 3 checks, 2 failed checks and 1 failed step.
            for (const CheckResult& c : s.checks) failed_checks += c.held ? 0 : 1;
            if (s.Failed()) {
                ++failed_steps;
                if (exit_code == kAllHeld) exit_code = kFailed;
            }
        }
    }
    if (!options.report_path.empty()) {
        std::ofstream report(options.report_path);
        // Texts in the report may hold bytes that are not valid UTF-8. The replace handler writes
        // a replacement character for them, where the default one would throw.
        report << ReportOf(outcomes, exit_code).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        if (!report) err << "pt-host: cannot write the report " << options.report_path << "\n";
    }
    out << "pt-host: " << files.size() << " scenario(s), " << steps << " steps, " << checks << " expectations: "
        << (checks - failed_checks) << " held, " << failed_checks << " failed; " << failed_steps << " step(s) failed, "
        << could_not_run << " scenario(s) could not run\n";
    return exit_code;
}

}  // namespace pt::host
