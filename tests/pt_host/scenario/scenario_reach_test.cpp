// What a scenario can say beyond messages and counts, each shown by a scenario that holds and
// by its twin that must fail with the reason: requests counted per call or blank (zero
// included), tariff sub-requests counted and searched by their fields, history in order and
// counted, objects named in a message's fields, a fault on the Nth match, the plug-in's
// shutdown, window messages, the form's fonts and colours, and the host's world (screen,
// template, translation) in-process and with the module loaded by path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "src/platform/environment.h"
#include "src/platform/paths.h"
#include "src/support/translation_file.h"
#include "tests/pt_host/scenario/scenario_files.h"
#include "tools/pt-host/host/module_entry_points.h"
#include "tools/pt-host/scenario/host_world.h"
#include "tools/pt-host/scenario/key_names.h"

namespace pt::host {
namespace {

// An order talked for three minutes: calls A and B, both sides rated every minute.
constexpr const char* kTalk =
    "  - create: {blank: order, add: {destPhones: \"5551\"}}\n"
    "  - show\n"
    "  - call_arrives: {letter: A, number: \"1234\"}\n"
    "  - call_answers: A\n"
    "  - call_arrives: {letter: B, number: \"5551\"}\n"
    "  - connection: 1\n"
    "  - call_answers: B\n"
    "  - event: [21, 25]\n"
    "  - wait: 3m\n";

// Two new blanks; the host refuses the second annulment and no other.
constexpr const char* kTwoAnnulled =
    "  - create: one\n"
    "  - create: two\n"
    "  - fault: {request: HR_ANNUL_BLANK, skip: 1}\n"
    "  - annul: one\n"
    "  - annul: two\n";

struct Case {
    const char* what;
    std::string steps;
    std::string holds;  // steps after `steps` that hold
    std::string fails;  // steps after `steps` that must fail
    const char* reason;  // in what the failing run prints
};

class ScenarioReach : public ScenarioFiles {
protected:
    void ExpectHoldsAndFails(const Case& c, const std::string& head = "") {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(Write("holds.yaml", head + "steps:\n" + c.steps + c.holds)), 0) << out_.str() << err_.str();
        EXPECT_EQ(Run(Write("fails.yaml", head + "steps:\n" + c.steps + c.fails)), 1) << out_.str() << err_.str();
        EXPECT_NE(out_.str().find(c.reason), std::string::npos) << out_.str();
    }
};

TEST_F(ScenarioReach, ExpectationsSayWhatWasNotSentAndToWhom) {
    const Case cases[] = {
        {"tariff sub-requests counted, zero included", kTalk,
         "  - expect: {tariff: {TR_RATE_SERVICE: 6, TR_CLOSE_SERVICE: 0}}\n",
         "  - expect: {tariff: {TR_CLOSE_SERVICE: 1}}\n", "tariff.TR_CLOSE_SERVICE.count: expected 1, actual 0"},
        // The ratings come side B (service 502) first, each minute from the first second: the
// search passes those whose fields differ.
        {"a tariff list searches forward for the fields", kTalk,
         "  - expect:\n      tariff: [{sub: TR_RATE_SERVICE, fields: {ServiceId: 501, Duration: 61}},\n"
         "               {sub: TR_RATE_SERVICE, fields: {ServiceId: 502, Duration: 121}}]\n",
         "  - expect:\n      tariff: [{sub: TR_RATE_SERVICE, fields: {Duration: 121}},\n"
         "               {sub: TR_RATE_SERVICE, fields: {Duration: 61}}]\n",
         "tariff (in order): expected [TR_RATE_SERVICE, TR_RATE_SERVICE]"},
        {"requests about one call", kTalk + std::string("  - send: {code: PM_EVENT_27, fields: {State: 3}}\n"),
         "  - expect:\n      sent:\n"
         "        - {code: HR_CALL_NOTIFY_STATE, handle: {call: A}, count: 1, fields: {Value: 9}}\n"
         "        - {code: HR_CALL_NOTIFY_STATE, handle: {call: B}, count: 0}\n"
         "      exchange: {call_a.state_notices: 1, call_b.state_notices: 0}\n",
         "  - expect: {sent: [{code: HR_CALL_NOTIFY_STATE, handle: {call: B}, count: 1}]}\n",
         "sent.HR_CALL_NOTIFY_STATE[call B].count: expected 1, actual 0"},
        {"requests about one blank, and a fault on the second match", kTwoAnnulled,
         "  - expect:\n      sent: [{code: HR_ANNUL_BLANK, blank: one, count: 1}, {code: HR_ANNUL_BLANK, blank: two, count: 1}]\n"
         "      exchange: {blank.2817.status: annulled, blank.2818.status: open}\n",
         "  - expect: {exchange: {blank.2818.status: annulled}}\n", "exchange.blank.2818.status: expected annulled, actual open"},
        {"history in order and counted", kTalk + std::string("  - call_cleared: B\n  - archive\n"),
         "  - expect:\n      history: {in_order: [Взят оператором, \"АОН=1234\", Архивирован], count: 4,"
         " counts: {Присоединен вызов: 2, Архивирован: 1}}\n",
         "  - expect: {history: {in_order: [Архивирован, Взят оператором], counts: {Архивирован: 2}}}\n",
         "history.count(Архивирован): expected 2, actual 1"},
    };
    for (const Case& c : cases) ExpectHoldsAndFails(c);
}

TEST_F(ScenarioReach, StepsNameObjectsFinalizeAndSendWindowMessages) {
    // A log of this test's own: the twin that must not log the shutdown line would otherwise
    // meet one a test running beside it wrote into the same hour's file.
    struct OwnHostFolder {
        explicit OwnHostFolder(const std::filesystem::path& folder) {
            platform::SetHostExecutablePathForTesting((folder / "pt-host").string());
        }
        ~OwnHostFolder() { platform::SetHostExecutablePathForTesting(""); }
    } own_host(folder_);
    const Case cases[] = {
        {"a call named in a message's field", "  - create: one\n  - create: two\n"
                                              "  - call_arrives: {letter: A, number: \"1234\", blank: one}\n",
         "  - send: {code: PM_CALL_ATTACHED, blank: two, fields: {Call: {call: A}}}\n"
         "  - expect: {blank: two, history: [\"Присоединен вызов [Канал=7,АОН=1234]\"]}\n",
         "  - expect: {blank: two, history: [\"Присоединен вызов\"]}\n", "history: expected [Присоединен вызов], actual [Создан оператором 42]"},
        {"the shutdown's log line", "  - create: order\n  - call_arrives: {letter: A, number: \"1234\"}\n",
         "  - finalize\n  - expect: {log: \"Зависших объектов\"}\n",
         "  - finalize: {destroy: true}\n  - expect: {log: \"Зависших объектов\"}\n", "log (contains)"},
        {"a window message turns the page", "  - create: order\n  - show\n",
         "  - window_message: {message: WM_NEXTPAGE}\n  - expect: {field: {tbsPages: {selected: 1}}}\n"
         "  - window_message: {message: 0x07E8, wparam: 1}\n  - window_message: {message: WM_NEXTPAGE, wparam: 1}\n"
         "  - expect: {field: {tbsPages: {selected: 2}}}\n",
         "  - expect: {field: {tbsPages: {selected: 1}}}\n", "field.tbsPages.selected: expected 1, actual 0"},
        {"fonts, colours, sizes and a part of a text", "  - create: order\n  - show\n",
         "  - expect:\n      field:\n        lblPaymType: {font: \"MS Sans Serif,10,bold\", font_style: bold, color: ButtonFace,"
         " font_color: WindowText, caption: {contains: Служ}, kind: Label}\n"
         "        meOrderDate: {width: 96, height: 20, bounds: {contains: \",96,20\"}}\n",
         "  - expect: {field: {lblPaymType: {caption: {contains: Архив}}}}\n",
         "field.lblPaymType.caption (contains): expected Архив, actual Служебный"},
    };
    for (const Case& c : cases) ExpectHoldsAndFails(c);
    EXPECT_EQ(KeyByName("Pause"), ui::keys::kPause);
    EXPECT_EQ(KeyByName("Alt"), ui::keys::kMenu);
}

// The host's world of a scenario: an 800-pixel screen, a template and a translation file.
class HostWorldFiles : public ScenarioReach {
protected:
    void SetUp() override {
        ScenarioReach::SetUp();
        Write("texts.ini", "[fmServiceMTF]\r\ntbsPages.Tabs=Main,Extra,Log\r\n");
        Write("panel.nfo", "<b>%Account_Type</b>\r\n");
    }
    static constexpr const char* kTaken =
        "  - create: {blank: stored, add: {destPhones: \"5551\"}}\n"
        "  - create: {blank: order, from: stored}\n"
        "  - show\n"
        "  - call_arrives: {letter: A, number: \"1234\"}\n"
        "  - call_answers: A\n";
};

TEST_F(HostWorldFiles, AScenarioSetsTheScreenTemplateAndTranslationBeforeTheFormIsMadeAndPutsThemBack) {
    const std::string head =
        "host: {screen: 800, template: panel.nfo, translation: texts.ini}\nexchange: {account.type: \"7\"}\n";
    ExpectHoldsAndFails({"in-process", kTaken,
                         "  - expect:\n      record: {F.Count: 1, F.0: \"Account_Type=\?\?\?( 7)\"}\n"
                         "      field: {tbsPages: {items: \"[Main, Extra, Log]\"}, meOrderDate: {width: 75}}\n",
                         "  - expect: {field: {meOrderDate: {width: 96}}}\n",
                         "field.meOrderDate.width: expected 96, actual 75"},
                        head);
    // The next scenario meets the plug-in as it was.
    EXPECT_EQ(Run(Write("after.yaml", std::string("steps:\n") + kTaken +
                                          "  - expect:\n      record: {F.Count: 4}\n"
                                          "      field: {tbsPages: {items: \"[ Осн.поля ,  Доп.поля ,  История ]\"},"
                                          " meOrderDate: {width: 96}}\n")),
              0)
        << out_.str();
}

TEST_F(HostWorldFiles, AModuleLoadedByPathIsStagedWithTheTemplateAndTheTranslationVariable) {
    if (!std::filesystem::exists(PT_MODULE_PATH)) GTEST_SKIP() << "the module is not built";
    RunOptions options;
    options.module_path = PT_MODULE_PATH;
    const std::string scenario =
        Write("module.yaml", std::string("host: {template: panel.nfo}\nexchange: {account.type: \"7\"}\nsteps:\n") +
                                 kTaken + "  - expect: {record: {F.Count: 1, F.0: \"Account_Type=\?\?\?( 7)\"}}\n");
    EXPECT_EQ(Run(scenario, options), 0) << out_.str() << err_.str();

    std::string error;
    const auto loaded = LoadedModule::Load(PT_MODULE_PATH, error);
    ASSERT_TRUE(loaded) << error;
    HostWorld world;
    world.template_file = (folder_ / "panel.nfo").string();
    world.translation_file = (folder_ / "texts.ini").string();
    const auto before = platform::EnvironmentValue(support::kTranslationPathVariable);
    const std::string stage = (folder_ / "stage").string();
    {
        const HostWorldScope scope(world, stage, loaded.get());
        ASSERT_NE(scope.Module(), loaded.get());
        EXPECT_EQ(std::filesystem::path(scope.Module()->Path()).parent_path(), std::filesystem::path(stage));
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(stage) / "pt_Service.nfo"));
        EXPECT_EQ(platform::EnvironmentValue(support::kTranslationPathVariable), world.translation_file);
    }
    EXPECT_EQ(platform::EnvironmentValue(support::kTranslationPathVariable), before);
    world.screen_width = 800;
    EXPECT_THROW(HostWorldScope(world, stage, loaded.get()), ScenarioError) << "a loaded module's screen is the system's";
}

}  // namespace
}  // namespace pt::host
