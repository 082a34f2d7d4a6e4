// Steps that leave a modal loop of the form unable to end fail, with the loop's reason, at
// the step that opened it: a tester never sees a pass for a dialog nothing answered. So do
// queued answers that fail or that nothing takes, and dialog checks that do not hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "tools/pt-host/scenario/run_scenarios.h"

namespace pt::host {
namespace {

// A stored order taken into the form; the steps of each case follow from line 5 on.
constexpr const char* kTakenOrder =
    "steps:\n"
    "  - create: {blank: stored, add: {destPhones: \"5551\"}}\n"
    "  - create: {blank: order, from: stored}\n"
    "  - show\n";

struct Outcome {
    int exit_code = -1;
    std::string out;
    std::string err;
};

Outcome RunSteps(const std::string& steps) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pt_host_modal_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "modal.yaml").string();
    std::ofstream(file) << kTakenOrder << steps;
    RunOptions options;
    options.out_dir = (folder / "out").string();
    std::ostringstream out, err;
    Outcome outcome;
    outcome.exit_code = RunScenarios({file}, options, out, err);
    outcome.out = out.str();
    outcome.err = err.str();
    std::filesystem::remove_all(folder);
    return outcome;
}

// The report line of the step on `line`, "" when it did not fail.
std::string FailureAt(const std::string& out, int line) {
    std::istringstream lines(out);
    const std::string mark = "modal.yaml:" + std::to_string(line) + ": step ";
    for (std::string text; std::getline(lines, text);)
        if (text.find(mark) != std::string::npos) return text;
    return {};
}

TEST(ModalLoopSteps, WhatLeavesALoopUnableToEndFailsTheStepThatOpenedIt) {
    struct Case {
        const char* what;
        const char* steps;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"the pick list with nothing queued", "  - focus: lbxSLNotes\n  - key: Space\n", 6,
         "modal form 'ShowListForm' can never end: no input queued and no timer running"},
        {"the blank menu with nothing queued", "  - key: Apps\n", 5,
         "popup menu 'BlankMenu' can never end: no input queued and no timer running"},
        {"a menu key queued, then nothing", "  - modal: [key: Down]\n  - key: Apps\n", 6,
         "popup menu 'BlankMenu' can never end"},
        {"a button the dialog lacks", "  - answer: Maybe\n  - menu: miAnnulate\n", 6,
         "answer Maybe: the operator cannot: modal form 'MessageForm' has no button 'Maybe'"},
        {"an answer no dialog takes", "  - answer: OK\n  - focus: edDestPhones\n", 6,
         "modal.yaml:5: answer OK"},
        {"an answer left at the end", "  - answer: OK\n", 5, "no dialog, pick list or menu opened"},
        {"a dialog check that does not hold",
         "  - expect: {dialog: {title: Wrong, buttons: [OK]}}\n  - answer: Cancel\n  - menu: miAnnulate\n", 7,
         "dialog.title: expected Wrong, actual ВНИМАНИЕ !"},
        {"a dialog expected where a menu opened", "  - modal: [expect: {dialog: {title: X}}, key: Escape]\n  - key: Apps\n", 6,
         "dialog: expected a dialog open, actual (no dialog open)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = RunSteps(c.steps);
        EXPECT_EQ(outcome.exit_code, 1) << outcome.out << outcome.err;
        const std::string failure = FailureAt(outcome.out, c.line);
        EXPECT_NE(failure.find(c.reason), std::string::npos) << outcome.out;
    }
}

TEST(ModalLoopSteps, QueuedInputIsTakenInOrderByTheLoopsTheCommandOpens) {
    const Outcome outcome = RunSteps(
        "  - modal:\n"
        "      - key: Down\n"
        "      - key: Up\n"
        "      - menu: miAnnulate\n"
        "      - expect: {dialog: {form: MessageForm, text: \"Аннулировать заказ?\", buttons: [OK, Отмена]}}\n"
        "      - answer: OK\n"
        "  - key: Apps\n"
        "  - expect: {sent: {HR_ANNUL_BLANK: 1}, status: \"6\"}\n");
    EXPECT_EQ(outcome.exit_code, 0) << outcome.out << outcome.err;
}

TEST(ModalLoopSteps, OnlyOperatorStepsAndChecksGoToAModalLoop) {
    const Outcome outcome = RunSteps("  - modal: [tick: 1]\n");
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_NE(outcome.err.find("modal.yaml:5: modal: tick cannot go to a modal loop"), std::string::npos) << outcome.err;
}

}  // namespace
}  // namespace pt::host
