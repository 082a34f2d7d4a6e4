// A check's child writes "step ..." lines as it goes and one "pass ..." or "fail ..." line
// at its end; a child that never wrote its end is described by the last step it reached.
#include "tools/pt-host/validate/check_runner.h"

#include <cstdio>
#include <sstream>

#include "tools/pt-host/validate/child_tasks.h"

namespace pt::host {

namespace {

constexpr int kPassed = 0;
constexpr int kFailed = 1;

struct ChildReport {
    std::string last_step;
    std::string verdict;  // "pass" or "fail", empty when none arrived
    std::string text;
};

ChildReport ReadReport(const std::string& output) {
    ChildReport report;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t space = line.find(' ');
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (word == "step") report.last_step = rest;
        if (word == "pass" || word == "fail") {
            report.verdict = word;
            report.text = rest;
        }
    }
    return report;
}

std::string Seconds(std::chrono::milliseconds time) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(time.count()) / 1000.0);
    return text;
}

}  // namespace

int RunCheckHere(const CheckDefinition& check, const std::string& module_path, const platform::ChildWriter& write) {
    CheckContext context(module_path, write);
    try {
        const std::string figure = check.run(context);
        write("pass " + figure + "\n");
        return kPassed;
    } catch (const CheckFailed& failure) {
        write(std::string("fail ") + failure.what() + "\n");
    } catch (const std::exception& error) {
        write(std::string("fail the check stopped: ") + error.what() + "\n");
    }
    return kFailed;
}

std::string DescribeLoss(const platform::ChildResult& child, std::chrono::milliseconds time_limit) {
    const ChildReport report = ReadReport(child.output);
    const std::string during = report.last_step.empty() ? "" : " during: " + report.last_step;
    switch (child.outcome) {
    case platform::ChildResult::Outcome::Crashed:
        return "crashed with " + child.signal_name + during;
    case platform::ChildResult::Outcome::TimedOut:
        return "no answer within " + Seconds(time_limit) + " s (hangs)" + during;
    case platform::ChildResult::Outcome::Exited:
        return "the process ended by itself with exit code " + std::to_string(child.exit_code) + during;
    case platform::ChildResult::Outcome::NotStarted:
        break;
    }
    return "no child process for the check: " + child.error;
}

CheckRow RunCheck(const CheckDefinition& check, const std::string& module_path, std::chrono::milliseconds time_limit) {
    const platform::ChildResult child = platform::RunInChild(
        [&](const platform::ChildWriter& write) { return RunCheckHere(check, module_path, write); }, time_limit,
        CheckTask(check.name, module_path));
    CheckRow row{std::string(check.name), std::string(check.title), CheckStatus::Fail, ""};
    const ChildReport report = ReadReport(child.output);
    const bool ended = child.outcome == platform::ChildResult::Outcome::Exited;
    if (ended && child.exit_code == kPassed && report.verdict == "pass") {
        row.status = CheckStatus::Pass;
        row.text = report.text;
    } else if (ended && child.exit_code == kFailed && report.verdict == "fail") {
        row.text = report.text;
    } else {
        row.text = DescribeLoss(child, time_limit);
    }
    return row;
}

}  // namespace pt::host
