// A scenario as loaded from its YAML file: its settings and its steps, each step already
// checked and turned into the action that runs it, with the file and line it came from so
// that every error and every failed expectation can name them. scenario_parser.cpp reads
// the file; scenario_run.h runs it.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace pt::host {

class ScenarioRun;

struct SourcePlace {
    std::string file;
    int line = 0;  // 1-based
    std::string Text() const { return file + ":" + std::to_string(line); }
};

// The scenario cannot be run at all: malformed YAML, an unknown step, a bad value, a step
// the chosen module cannot do. what() is "file:line: message".
class ScenarioError : public std::runtime_error {
public:
    ScenarioError(const SourcePlace& place, const std::string& message)
        : std::runtime_error(place.Text() + ": " + message), place_(place), message_(message) {}
    const SourcePlace& Place() const { return place_; }
    const std::string& Message() const { return message_; }

private:
    SourcePlace place_;
    std::string message_;
};

// A step that could not be done as asked while the scenario ran (a refused operator action,
// a message the module rejected where it must take it): it fails like an expectation.
class StepFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One expectation's outcome.
struct CheckResult {
    std::string what;      // "status", "record.destPhones", ...
    std::string expected;
    std::string actual;
    bool held = false;
};

struct Step {
    SourcePlace place;
    std::string kind;     // the step's key: "create", "expect", ...
    std::string summary;  // the step as written, on one line
    bool needs_in_process = false;  // operator actions, the screen
    std::function<void(ScenarioRun&, std::vector<CheckResult>&)> run;
};

// The host's world around the plug-in, set up before PT_Initialize (host_world.h): the
// screen the form is made for, the account panel's template beside the module and the
// plug-in's translation file. Paths are absolute.
struct HostWorld {
    SourcePlace place;
    int screen_width = 0;  // 0: as the system says
    std::string template_file;
    std::string translation_file;
};

struct Scenario {
    std::string file;
    std::string name;
    double start = 0;       // the plug-in's clock at the start (in-process)
    int tick_seconds = 1;   // the host's tick interval
    std::vector<std::pair<std::string, std::string>> exchange;  // keys set before the start
    SourcePlace exchange_place;
    HostWorld host;
    std::vector<Step> steps;
};

// Reads and checks a scenario file. Throws ScenarioError.
Scenario LoadScenario(const std::string& path);

}  // namespace pt::host
