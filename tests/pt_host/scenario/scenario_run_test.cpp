// The scenario runner as a user meets it: a malformed scenario names its file and line and
// exits 2, a failed expectation shows expected and actual and exits 1, a module that is
// missing or no module exits 2, and `wait` moves the plug-in's clock and ticks the blanks.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "src/platform/clock.h"
#include "tests/pt_host/scenario/scenario_files.h"
#include "tools/pt-host/scenario/in_process_plugin.h"
#include "tools/pt-host/scenario/run_scenarios.h"
#include "tools/pt-host/scenario/scenario.h"
#include "tools/pt-host/scenario/scenario_run.h"

namespace pt::host {
namespace {

// Each case is written out, run, and must exit 2 with an error that starts its position with the
// file's full path and line. A new case needs the line the error is reported at, counted from 1,
// which is not always the line of the mistake.
TEST_F(ScenarioFiles, MalformedScenariosNameTheirFileAndLineAndExitTwo) {
    struct Case {
        const char* what;
        const char* text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"malformed YAML", "steps:\n  - create: order\n  - show: {mode: 0\n", 4, "malformed YAML"},
        {"no steps", "name: x\n", 1, "steps"},
        {"unknown top key", "name: x\nsteps: []\nextra: 1\n", 3, "unknown key \"extra\""},
        {"unknown step", "steps:\n  - create\n  - fly: 3\n", 3, "unknown step \"fly\""},
        {"two keys in a step", "steps:\n  - {create: a, show: b}\n", 2, "a step is one"},
        {"bad duration", "steps:\n  - create\n  - wait: soon\n", 3, "not a duration"},
        {"bare wait", "steps:\n  - wait\n", 2, "a value is missing"},
        {"bad letter", "steps:\n  - call_answers: C\n", 2, "not A or B"},
        {"unknown message code", "steps:\n  - send: {code: PM_NOTHING}\n", 2, "unknown message code"},
        {"unknown record field", "steps:\n  - send: {code: PM_SHOW_BLANK, fields: {Nope: 1}}\n", 2, "Nope"},
        {"unknown check", "steps:\n  - expect: {colour: red}\n", 2, "unknown check \"colour\""},
        {"unknown property", "steps:\n  - expect: {property: {weight: 3}}\n", 2, "unknown property"},
        {"bad fault kind", "steps:\n  - fault: {request: HR_ARCHIVE_BLANK, kind: loud}\n", 2, "fault.kind"},
        {"bad start", "start: yesterday\nsteps: []\n", 1, "start"},
        {"bad screen", "steps:\n  - screen: 640\n", 2, "800, 1024 or 1280"},
        {"unknown key name", "steps:\n  - key: {key: Hyper}\n", 2, "unknown key \"Hyper\""},
        {"error inside a group", "steps:\n  - in_process:\n      - tick: 0\n", 3, "above 0"},
        {"unknown field key", "steps:\n  - expect: {field: {edDestPhones: {colour: red}}}\n", 2, "unknown key \"colour\""},
        {"field comparison not contains", "steps:\n  - expect: {field: {x: {text: {like: a}}}}\n", 2, "unknown key \"like\""},
        {"negative fault skip", "steps:\n  - fault: {request: HR_SAVE_BLANK, skip: -1}\n", 2, "fault.skip"},
        {"object of no kind", "steps:\n  - send: {code: PM_CALL_ATTACHED, fields: {Call: {planet: B}}}\n", 2,
         "names no object"},
        {"object of a bad letter", "steps:\n  - send: {code: PM_CALL_ATTACHED, handle: {call: C}}\n", 2, "not A or B"},
        {"sent about a blank and a handle", "steps:\n  - expect: {sent: [{code: HR_SAVE_BLANK, blank: a, handle: 5}]}\n",
         2, "not both"},
        {"history map key", "steps:\n  - expect: {history: {sorted: [a]}}\n", 2, "unknown key \"sorted\""},
        {"host screen", "host: {screen: 640}\nsteps: []\n", 1, "800, 1024 or 1280"},
        {"host file missing", "host:\n  translation: none.ini\nsteps: []\n", 2, "no such file"},
        {"host key", "host: {printer: lpt1}\nsteps: []\n", 1, "unknown key \"printer\""},
        {"window message", "steps:\n  - window_message: {message: WM_NOTHING}\n", 2, "WM_NEXTPAGE or a message number"},
        {"finalize value", "steps:\n  - finalize: now\n", 2, "finalize: bare"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case reuses one file name, so each write replaces the text before it. Run empties
        // the kept output first, so a message found below belongs to this case.
        const std::string file = Write("bad.yaml", c.text);
        EXPECT_EQ(Run(file), 2);
        EXPECT_NE(err_.str().find(file + ":" + std::to_string(c.line) + ": "), std::string::npos) << err_.str();
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    }
}

// The folder is fresh for each test, so the name is sure to be absent. No line is expected in the
// message, as there is no text to point into.
TEST_F(ScenarioFiles, AMissingScenarioFileExitsTwo) {
    EXPECT_EQ(Run((folder_ / "none.yaml").string()), 2);
    EXPECT_NE(err_.str().find("no such scenario file"), std::string::npos);
}

TEST_F(ScenarioFiles, AFailedExpectationShowsExpectedAndActualAndTheRunGoesOn) {
    const std::string file = Write("fail.yaml",
                                   "steps:\n"
                                   "  - create: order\n"
                                   "  - expect: {status: 7}\n"
                                   "  - expect: {record: {destPhones: \"999\"}}\n"
                                   "  - expect: {status: 2}\n");
    // Kept in the test's own folder, so TearDown removes it with the rest.
    const std::string report = (folder_ / "report.json").string();
    RunOptions options;
    options.report_path = report;
    EXPECT_EQ(Run(file, options), 1);
    EXPECT_NE(out_.str().find(file + ":3: step {expect: {status: 7}}: status: expected 7, actual 2"), std::string::npos)
        << out_.str();
    EXPECT_NE(out_.str().find(file + ":4: "), std::string::npos) << "the run went on past the first failure";
    EXPECT_NE(out_.str().find("3 expectations: 1 held, 2 failed"), std::string::npos) << out_.str();
    std::ifstream in(report);
    std::stringstream json;
    json << in.rdbuf();
    // The expected value is a quoted string in the report although the scenario writes a bare 7,
    // while the exit code is a plain number.
    EXPECT_NE(json.str().find("\"expected\": \"7\""), std::string::npos) << json.str();
    EXPECT_NE(json.str().find("\"exit_code\": 1"), std::string::npos);
}

TEST_F(ScenarioFiles, AModuleThatIsMissingOrNoModuleExitsTwo) {
    // The scenario itself is well formed, so the exit code 2 below comes from the module and not
    // from the steps.
    const std::string scenario = Write("ok.yaml", "steps:\n  - create\n");
    const std::string not_a_library = Write("text.so", "not a library\n");
    // The two paths fail differently: the first does not exist, the second exists but holds plain
    // text that cannot be loaded as a library. Either way the error must name the path.
    for (const std::string& module : {(folder_ / "missing.so").string(), not_a_library}) {
        SCOPED_TRACE(module);
        RunOptions options;
        options.module_path = module;
        EXPECT_EQ(Run(scenario, options), 2);
        EXPECT_NE(err_.str().find(module), std::string::npos) << err_.str();
    }
}

TEST_F(ScenarioFiles, OperatorStepsAreRefusedWithALoadedModuleBeforeAnythingRuns) {
    // Without the module the run would also exit 2, but for a missing file, and the message
    // checked below would not appear.
    if (!std::filesystem::exists(PT_MODULE_PATH)) GTEST_SKIP() << "the module is not built";
    const std::string scenario = Write("operator.yaml", "steps:\n  - create\n  - show\n  - focus: edDestPhones\n");
    RunOptions options;
    options.module_path = PT_MODULE_PATH;
    EXPECT_EQ(Run(scenario, options), 2);
    EXPECT_NE(err_.str().find(scenario + ":4: focus needs the plug-in in-process"), std::string::npos) << err_.str();
}

// Drives ScenarioRun directly instead of running a file, because the check needs the plug-in's
// clock and the list of messages sent, which the printed output does not give.
TEST(ScenarioWait, WaitMovesThePluginClockAndTicksEveryBlankEachInterval) {
    Scenario scenario;
    scenario.file = "wait.yaml";
    // The clock counts in days, so the .5 is noon and one second is 1/86400.
    scenario.start = 45000.5;  // 2023-03-14 12:00
    scenario.tick_seconds = 5;
    ScenarioRun run(scenario, InProcessPlugin(), true, nullptr, "");
    std::string error;
    ASSERT_TRUE(run.Start(error)) << error;
    EXPECT_DOUBLE_EQ(platform::Now(), scenario.start);
    // One packed message is sent twice to make two blanks, which is where the factor 2 in the tick
    // count comes from.
    const std::vector<std::uint8_t> create = run.Pack(PM_CREATE_BLANK, {{"@9", "2817"}, {"@17", "1"}, {"@21", "1"}}, 0);
    ASSERT_TRUE(run.Host().Send(0, PM_CREATE_BLANK, create).result);
    ASSERT_TRUE(run.Host().Send(0, PM_CREATE_BLANK, create).result);

    run.Wait(65);

    // The difference in days is scaled to seconds. A double near 45000 has steps of about 0.6
    // microseconds on this scale, so the comparison allows a millisecond instead of asking for
    // equality.
    EXPECT_NEAR((platform::Now() - scenario.start) * 86400.0, 65.0, 1e-3);
    std::size_t ticks = 0;
    // The list also holds the two creates, so messages are picked by code.
    for (const MessageReply& m : run.Host().Messages()) ticks += m.code == PM_TICK ? 1 : 0;
    // Ticks fall at 5, 10 and so on up to 65 seconds, the last one included: 65 / 5 = 13 for each
    // blank, 26 in all.
    EXPECT_EQ(ticks, 2u * 13u) << "13 intervals of 5 s, both blanks";
    run.Finish();
}

}  // namespace
}  // namespace pt::host
