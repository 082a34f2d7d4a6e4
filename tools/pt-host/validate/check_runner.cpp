// A check's child writes "step ..." lines as it goes and, at its end, a sealed verdict "pass
// ..." or "fail ...", which the module under test cannot write for it; a child that never gave
// its verdict is described by the last step it reached.
#include "tools/pt-host/validate/check_runner.h"

#include <cstdio>
#include <sstream>

#include "tools/pt-host/validate/child_tasks.h"

namespace pt::host {

namespace {

// Runs a check in a child process and judges it from the parent. RunCheck starts the child, where
// RunCheckHere runs the check, sends the verdict and returns the matching exit code. Back in the
// parent, ReadReport picks the last step and the verdict out of what the child left. The verdict
// counts only when the child exited by itself with the code that belongs to it; otherwise
// DescribeLoss words the row.
constexpr int kPassed = 0;
constexpr int kFailed = 1;

struct ChildReport {
    std::string last_step;
    std::string verdict;  // "pass" or "fail", empty when none arrived
    std::string text;
};

ChildReport ReadReport(const platform::ChildResult& child) {
    ChildReport report;
    std::istringstream lines(child.output);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("step ", 0) == 0) report.last_step = line.substr(5);
    const std::string verdict = child.verdict.value_or("");
    const std::size_t space = verdict.find(' ');
    const std::string word = verdict.substr(0, space);
    // "pass 12 ms" splits into the word "pass" and the text "12 ms". Any other first word counts
    // as no verdict.
    if (word == "pass" || word == "fail") {
        report.verdict = word;
        report.text = space == std::string::npos ? "" : verdict.substr(space + 1);
    }
    return report;
}

std::string Seconds(std::chrono::milliseconds time) {
    char text[32];
    // %g drops trailing zeros: 1500 ms reads "1.5" and 2000 ms reads "2".
    std::snprintf(text, sizeof text, "%g", double(time.count()) / 1000.0);
    return text;
}

}  // namespace

int RunCheckHere(const CheckDefinition& check, const std::string& module_path, const platform::ChildWriter& write) {
    // Declared outside the try block, so it outlives the handlers and is destroyed only after the
    // verdict is written.
    CheckContext context(module_path, write);
    try {
        const std::string figure = check.run(context);
        write.Verdict("pass " + figure);
        return kPassed;
    } catch (const CheckFailed& failure) {
        // CheckFailed is itself a std::exception, so this handler must stay first; the other would
        // word a plain failure as a check that stopped.
        write.Verdict(std::string("fail ") + failure.what());
    } catch (const std::exception& error) {
        write.Verdict(std::string("fail the check stopped: ") + error.what());
    }
    return kFailed;
}

std::string DescribeLoss(const platform::ChildResult& child, std::chrono::milliseconds time_limit) {
    const ChildReport report = ReadReport(child);
    const std::string during = report.last_step.empty() ? "" : " during: " + report.last_step;
    switch (child.outcome) {
    case platform::ChildResult::Outcome::Crashed:
        return "crashed with " + child.signal_name + during;
    case platform::ChildResult::Outcome::TimedOut:
        return "no answer within " + Seconds(time_limit) + " s (hangs)" + during;
    case platform::ChildResult::Outcome::Flooded:
        return "wrote more than " + std::to_string(platform::kChildOutputLimit >> 20) + " MiB of output: ended" + during;
    case platform::ChildResult::Outcome::Exited:
        return "the process ended by itself with exit code " + std::to_string(child.exit_code) + " and no verdict" + during;
    case platform::ChildResult::Outcome::NotStarted:
        break;
    }
    return "no child process for the check: " + child.error;
}

CheckRow RunCheck(const CheckDefinition& check, const std::string& module_path, std::chrono::milliseconds time_limit) {
    const platform::ChildResult child = platform::RunInChild(
        [&](const platform::ChildWriter& write) { return RunCheckHere(check, module_path, write); }, time_limit,
        CheckTask(check.name, module_path));
    // The row starts as a failure, and only the first branch below can turn it into a pass.
    CheckRow row{std::string(check.name), std::string(check.title), CheckStatus::Fail, ""};
    const ChildReport report = ReadReport(child);
    const bool ended = child.outcome == platform::ChildResult::Outcome::Exited;
    // All three must agree: a module that calls exit(0) in mid-check leaves code 0 but no verdict,
    // and a child that crashes after its pass verdict did not exit by itself. Neither passes.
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
