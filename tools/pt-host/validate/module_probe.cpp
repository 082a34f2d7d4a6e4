// The probe's child loads the module and gives its sealed verdict: each export the module
// lacks on a line of its own; its exit code tells what it found.
#include "tools/pt-host/validate/module_probe.h"

#include <sstream>

#include "src/platform/child_process.h"
#include "tools/pt-host/validate/check_runner.h"
#include "tools/pt-host/validate/child_tasks.h"
#include "tools/pt-host/validate/module_under_test.h"

namespace pt::host {

namespace {

// Loads a module in a child process and turns the child's exit code and verdict into a
// ProbeResult. ProbeModule hands RunInChild both a lambda that calls ProbeHere and the matching
// task; ProbeHere writes the verdict and returns one of these codes, which the switch maps back.
// Names travel in the verdict and the kind of result in the code, so both ends must change
// together.
constexpr int kAllPresent = 0;
constexpr int kSomeMissing = 1;
constexpr int kNotLoadable = 3;
constexpr int kNonePresent = 4;

// Undoes the verdict text: the line "missing PT_Finalize" yields "PT_Finalize", and an empty
// verdict yields an empty list.
std::vector<std::string> MissingNames(const std::string& verdict) {
    std::vector<std::string> names;
    std::istringstream lines(verdict);
    std::string line;
    const std::string prefix = "missing ";
    while (std::getline(lines, line))
        if (line.rfind(prefix, 0) == 0) names.push_back(line.substr(prefix.size()));
    return names;
}

}  // namespace

int ProbeHere(const std::string& module_path, const platform::ChildWriter& write) {
    write("step loading the module\n");
    std::unique_ptr<ModuleUnderTest> module = ModuleUnderTest::Load(module_path);
    if (!module) {
        // Even with nothing to list a verdict is needed, since ProbeModule counts a child without
        // one as lost.
        write.Verdict("");
        return kNotLoadable;
    }
    const std::vector<std::string> missing = module->MissingEntryPoints();
    std::string verdict;
    for (const std::string& name : missing) verdict += "missing " + name + "\n";
    // Left loaded: unloading is the business of the check that times it.
    static_cast<void>(module.release());
    write.Verdict(verdict);
    if (missing.empty()) return kAllPresent;
    // Of three names, one or two missing give kSomeMissing and three give kNonePresent.
    return missing.size() == EntryPointNames().size() ? kNonePresent : kSomeMissing;
}

ProbeResult ProbeModule(const std::string& module_path, std::chrono::milliseconds time_limit) {
    const platform::ChildResult child = platform::RunInChild(
        [&](const platform::ChildWriter& write) { return ProbeHere(module_path, write); }, time_limit,
        ProbeTask(module_path));
    ProbeResult result;
    if (child.outcome != platform::ChildResult::Outcome::Exited || !child.verdict) {
        result.detail = DescribeLoss(child, time_limit);
        return result;
    }
    result.missing = MissingNames(*child.verdict);
    switch (child.exit_code) {
    case kAllPresent:
        result.outcome = ProbeOutcome::Ready;
        break;
    case kSomeMissing:
        result.outcome = ProbeOutcome::MissingExports;
        break;
    case kNotLoadable:
        result.outcome = ProbeOutcome::NotLoadable;
        break;
    case kNonePresent:
        result.outcome = ProbeOutcome::NotAModule;
        break;
    // An exit code outside the four leaves outcome at its default, Lost.
    default:
        result.detail = DescribeLoss(child, time_limit);
        break;
    }
    return result;
}

}  // namespace pt::host
