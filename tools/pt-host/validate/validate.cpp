// The validation run: the file is looked at, the module probed, then every check run in a
// child of its own, so that a module which crashes or hangs fails that check only.
#include "tools/pt-host/validate/validate.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "tools/pt-host/validate/check_runner.h"
#include "tools/pt-host/validate/checks.h"
#include "tools/pt-host/validate/module_probe.h"
#include "tools/pt-host/validate/module_under_test.h"
#include "tools/pt-host/validate/report_table.h"

namespace pt::host {

namespace {

constexpr int kAllPassed = 0;
constexpr int kSomeFailed = 1;
constexpr int kCannotCheck = 2;

std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

int CannotCheck(std::ostream& out, const std::string& module_path, const std::string& why) {
    out << "pt-host validate: cannot check " << module_path << ": " << why << "\n";
    return kCannotCheck;
}

// Why the file is no module to load, or empty when it may be one.
std::string FileProblem(const std::string& module_path) {
    if (module_path.empty()) return "no module file named";
    std::error_code error;
    const auto status = std::filesystem::status(module_path, error);
    if (!std::filesystem::exists(status)) return "no such file";
    if (std::filesystem::is_directory(status)) return "it is a folder, not a module file";
    return {};
}

std::chrono::milliseconds TimeLimit(const ValidateOptions& options) {
    const double seconds = options.time_limit_seconds > 0 ? options.time_limit_seconds : ValidateOptions{}.time_limit_seconds;
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
}

CheckRow ExportsRow(const ProbeResult& probe) {
    CheckRow row{"exports", "the three exports present", CheckStatus::Pass, JoinNames(EntryPointNames())};
    if (probe.outcome == ProbeOutcome::MissingExports) {
        row.status = CheckStatus::Fail;
        row.text = "missing: " + JoinNames(probe.missing);
    }
    return row;
}

}  // namespace

int RunValidate(const std::string& module_path, std::ostream& out, const ValidateOptions& options) {
    if (const std::string problem = FileProblem(module_path); !problem.empty())
        return CannotCheck(out, module_path, problem);
    const std::chrono::milliseconds limit = TimeLimit(options);
    const ProbeResult probe = ProbeModule(module_path, limit);
    switch (probe.outcome) {
    case ProbeOutcome::NotLoadable:
        return CannotCheck(out, module_path, "not a shared library that can be loaded");
    case ProbeOutcome::NotAModule:
        return CannotCheck(out, module_path,
                           "not a payment-type module: it exports none of " + JoinNames(EntryPointNames()));
    case ProbeOutcome::Lost:
        return CannotCheck(out, module_path, "loading the module " + probe.detail);
    case ProbeOutcome::Ready:
    case ProbeOutcome::MissingExports:
        break;
    }

    std::vector<CheckRow> rows = {ExportsRow(probe)};
    for (const CheckDefinition& check : AllChecks()) {
        if (probe.outcome == ProbeOutcome::MissingExports) {
            rows.push_back({std::string(check.name), std::string(check.title), CheckStatus::Skip,
                            "needs the three exports"});
            continue;
        }
        rows.push_back(RunCheck(check, module_path, limit));
    }
    PrintReport(out, module_path, rows);
    for (const CheckRow& row : rows)
        if (row.status != CheckStatus::Pass) return kSomeFailed;
    return kAllPassed;
}

}  // namespace pt::host
