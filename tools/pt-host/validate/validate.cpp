// The validation run: the file is looked at, the module probed, then every check run in a
// child of its own, so that a module which crashes or hangs fails that check only.
#include "tools/pt-host/validate/validate.h"

#include <chrono>
#include <cmath>
#include <optional>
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
constexpr double kLongestTimeLimitSeconds = 3600;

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

// The limit for each check; nullopt for one no clock can keep (infinite, not a number, or
// so large that the deadline would overflow).
std::optional<std::chrono::milliseconds> TimeLimit(const ValidateOptions& options) {
    const double seconds = options.time_limit_seconds;
    if (std::isnan(seconds) || seconds > kLongestTimeLimitSeconds) return std::nullopt;
    const double chosen = seconds > 0 ? seconds : ValidateOptions{}.time_limit_seconds;
    return std::chrono::milliseconds(static_cast<long long>(chosen * 1000.0));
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

int RunValidate(const std::string& given_path, std::ostream& out, const ValidateOptions& options) {
    const std::optional<std::chrono::milliseconds> time_limit = TimeLimit(options);
    if (!time_limit) {
        out << "pt-host validate: the time limit must be a number of seconds up to "
            << kLongestTimeLimitSeconds << " (0 or less for the default of " << ValidateOptions{}.time_limit_seconds
            << "), not " << options.time_limit_seconds << "\n";
        return kCannotCheck;
    }
    const std::chrono::milliseconds limit = *time_limit;
    // A bare name would be looked for where the system looks for libraries (beside the program,
    // in the system's folders), not in the current folder: the file checked is the file named.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(given_path, error);
    const std::string module_path = given_path.empty() || error ? given_path : absolute.string();
    if (const std::string problem = FileProblem(module_path); !problem.empty())
        return CannotCheck(out, module_path, problem);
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
