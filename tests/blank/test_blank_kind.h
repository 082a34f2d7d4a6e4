// A small blank kind on the base blank, a fake blank form, and a fixture that registers
// both and plays the host with the scripted test host. The test blank keeps every base
// behaviour unless a test scripts an answer, and records the events whose base behaviour
// is to do nothing, so that the message handler's arguments can be seen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/blank/blank_class_object.h"
#include "src/blank/blank_form_binding.h"
#include "src/blank/rmt_blank.h"
#include "src/plugin/object_manager.h"
#include "src/plugin/plugin_descriptor.h"
#include "src/plugin/rmt_call.h"
#include "tests/host/test_host.h"

namespace pt::blank::testing {

using pt::testing::Message;
using pt::testing::TestHost;

// Tests reach the code two ways: through the exports, where the fixture's host sends a message and
// the plug-in calls the registered kind and form, or directly on a blank built by the kind. A test
// sets the optional answers on a TestBlank before the call under test and reads its events
// afterwards, in the order they were pushed. The form and the blank point at each other, through
// current and FormRef, and BindBlank keeps both ends in step. The kind and form class are
// registered by address before the host initializes, and stay registered until it has finalized.
class TestBlank : public tRMTBlank {
public:
    using tRMTBlank::tRMTBlank;
    // The flag belongs to the test and must outlive the blank. Left null, the destruction goes
    // unreported.
    ~TestBlank() override {
        if (destroyed) *destroyed = true;
    }

    // Scripted answers; unset ones keep the base behaviour.
    std::optional<std::int32_t> max_duration;
    std::optional<std::int32_t> talk_duration;
    std::optional<std::int32_t> letter_value;  // A and B
    std::optional<std::string> property_text1;
    std::optional<std::int64_t> cost;
    std::optional<bool> can_archive;
    std::optional<bool> can_annul;
    std::optional<bool> can_defer;
    // When set it must hold at least three strings, because ResolveNumber reads elements 0 to 2
    // without checking the size.
    std::optional<std::vector<std::string>> resolved;  // first, second, third
    bool* destroyed = nullptr;
    std::vector<std::string> loaded;  // the bytes of every LoadData

    // What the blank was told.
    std::vector<std::string> events;

    // The test is whether an answer is present, not its value, so a scripted 0 is returned as 0
    // and does not fall back to the base. The other optional answers work the same way.
    std::int32_t GetMaxDuration() override { return max_duration ? *max_duration : tRMTBlank::GetMaxDuration(); }
    std::int32_t GetTalkDuration() override {
        return talk_duration ? *talk_duration : tRMTBlank::GetTalkDuration();
    }
    // The value also becomes the scripted answer, so GetTalkDuration returns the last duration set
    // from then on, even if the test had scripted another one.
    void SetTalkDuration(std::int32_t value) override {
        talk_duration = value;
        tRMTBlank::SetTalkDuration(value);
    }
    // The question is recorded whether or not the answer is scripted: asking for 'K' pushes
    // "valueA:K".
    std::int32_t GetLetterValueA(char letter) override {
        events.push_back(std::string("valueA:") + letter);
        return letter_value ? *letter_value : tRMTBlank::GetLetterValueA(letter);
    }
    std::int32_t GetLetterValueB(char letter) override {
        events.push_back(std::string("valueB:") + letter);
        return letter_value ? *letter_value : tRMTBlank::GetLetterValueB(letter);
    }
    // Only recorded: setting 'B' to 12 pushes "setA:B=12". Neither the base nor letter_value is
    // touched, so a later read is not affected.
    void SetLetterValueA(char letter, std::int32_t value) override {
        events.push_back(std::string("setA:") + letter + "=" + std::to_string(value));
    }
    std::string GetPropertyText1() override {
        return property_text1 ? *property_text1 : tRMTBlank::GetPropertyText1();
    }
    std::int64_t GetCost() override { return cost ? *cost : tRMTBlank::GetCost(); }
    bool CanArchive() override { return can_archive ? *can_archive : tRMTBlank::CanArchive(); }
    bool CanAnnul() override { return can_annul ? *can_annul : tRMTBlank::CanAnnul(); }
    bool CanDefer() override { return can_defer ? *can_defer : tRMTBlank::CanDefer(); }

    // The bytes are copied before the base sees them, so they are kept whatever the base returns.
    // An empty load adds an empty string, which makes the size of loaded the number of calls.
    bool LoadData(std::span<const std::uint8_t> data, std::int32_t* result_code) override {
        loaded.emplace_back(data.begin(), data.end());
        return tRMTBlank::LoadData(data, result_code);
    }
    void ResolveNumber(const std::string& number, std::string& first, std::string& second,
                       std::string& third) override {
        // The base runs first and the scripted strings then overwrite all three of its outputs.
        tRMTBlank::ResolveNumber(number, first, second, third);
        if (!resolved) return;
        first = (*resolved)[0];
        second = (*resolved)[1];
        third = (*resolved)[2];
    }
    void OnTick() override {
        events.push_back("tick");
        tRMTBlank::OnTick();
    }
    void OnCallAttached(plugin::tRMTCall* call) override {
        // The number after # is the history's entry count before the base handler runs, so
        // "attached:7#0" means call 7 arrived while the history was still empty. Moving this line
        // below the base call could change the count.
        events.push_back("attached:" + std::to_string(call->Handle) + "#" + std::to_string(History->EntryCount()));
        tRMTBlank::OnCallAttached(call);
    }
    void OnCallDetached(plugin::tRMTCall* call) override {
        events.push_back("detached:" + std::to_string(call->Handle) + "#" + std::to_string(History->EntryCount()));
        tRMTBlank::OnCallDetached(call);
    }
    void OnCallChanged(plugin::tRMTCall* call, std::int32_t value) override {
        events.push_back("changed:" + std::to_string(call->Handle) + "," + std::to_string(value));
        tRMTBlank::OnCallChanged(call, value);
    }
    void OnCallDataChanged(plugin::tRMTCall* call) override {
        events.push_back("data:" + std::to_string(call->Handle));
    }
    void OnCallStateChanged(plugin::tRMTCall* call) override {
        events.push_back("state:" + std::to_string(call->Handle));
    }
    void OnCallEvent2D(plugin::tRMTCall* call) override { events.push_back("2D:" + std::to_string(call->Handle)); }
    // The question is recorded, but the decision stays with the base.
    bool CanUseCall(plugin::tRMTCall* call) override {
        events.push_back("canuse:" + std::to_string(call->Handle));
        return tRMTBlank::CanUseCall(call);
    }
    void OnBlankEvent17(std::int32_t value) override { events.push_back("17:" + std::to_string(value)); }
    void OnBlankEvent21() override { events.push_back("21"); }
    void OnBlankEvent23() override { events.push_back("23"); }
    void OnBlankEvent25() override { events.push_back("25"); }
    void OnBlankEvent2C() override { events.push_back("2C"); }
    // std::to_string promotes the byte to int, so 65 is logged as "26:65" and not as the letter A.
    void OnBlankEvent26(std::uint8_t value) override { events.push_back("26:" + std::to_string(value)); }
    void OnBlankEvent27(std::int32_t value, std::uint8_t flag) override {
        events.push_back("27:" + std::to_string(value) + "," + std::to_string(flag));
    }
    void OnIntList(std::int32_t value, std::span<const std::int32_t> values, std::uint8_t flag,
                   std::int32_t high_index) override {
        // Value 3, flag 1, high index 1 and values 10 and 20 give "list:3,1,1:10;20;". The high
        // index is printed as received, apart from the values, so a mismatch with their number
        // shows. An empty list ends at the colon.
        std::string text = "list:" + std::to_string(value) + "," + std::to_string(flag) + "," +
                           std::to_string(high_index) + ":";
        for (std::int32_t v : values) text += std::to_string(v) + ";";
        events.push_back(text);
    }
};

class TestBlankKind : public tRMTBlankClass {
public:
    std::int32_t GetPaymentTypeId() const override { return 8; }
    const char* GetTypeName() const override { return "Служебный"_w1251.data(); }
    std::string DescribeData(std::span<const std::uint8_t>) const override { return {}; }
    // A kind derived from this one must still return a TestBlank or a subclass, because
    // MakeUnregistered downcasts the kind's result with static_cast.
    std::unique_ptr<plugin::tPluginBlank> Create(pt_handle handle, pt_handle session_handle, std::int32_t key_low,
                                                 std::int32_t key_high) const override {
        return std::make_unique<TestBlank>(*this, handle, session_handle, key_low, key_high);
    }
};

// A blank form that binds as the shared blank form does, and logs what blanks ask of it.
class FakeBlankForm : public tBlankForm {
public:
    tRMTBlank* current = nullptr;
    bool visible = false;
    std::int32_t update_count = 0;
    pt_handle window = 0x0000'F00D;
    std::vector<std::string> log;

    ~FakeBlankForm() override {
        // Unbinding here keeps a blank that outlives the form from holding a dangling FormRef.
        if (current) BindBlank(nullptr);
    }

    tRMTBlank* CurrentBlank() const override { return current; }
    bool IsVisible() const override { return visible; }
    std::int32_t UpdateCount() const override { return update_count; }

    void BindBlank(tRMTBlank* blank) override {
        log.push_back(blank ? "bind" : "bind(nil)");
        // The old blank is released only if it still refers to this form; one that has since moved
        // to another form keeps its link. Fields are stored while the old blank is still current
        // and attached. Replacing one bound blank with another logs "bind", "store"; unbinding
        // logs "bind(nil)", "store", "hide".
        if (current && current->FormRef == this) {
            StoreFields();
            current->SetForm(nullptr);
        }
        current = blank;
        if (!blank) {
            Hide();
            return;
        }
        blank->SetForm(this);
        visible = true;
    }
    void BlankShown(std::int32_t mode) override { log.push_back("shown:" + std::to_string(mode)); }
    void RefreshViewAndMenu() override { log.push_back("refresh"); }
    void ShowSourceSymbol() override { log.push_back("source"); }
    void UpdateEnabledState() override { log.push_back("enabled"); }
    void StoreFields() override { log.push_back("store"); }

    void ShowBlankRecord(std::optional<std::string_view>) override {}
    // Hiding changes visibility only; the blank stays bound.
    void Hide() override {
        log.push_back("hide");
        visible = false;
    }
    plugin::tScreenPoint GetContentOrigin() override { return {}; }
    pt_handle GetWindowHandle() override { return window; }
};

class FakeBlankFormClass : public plugin::tFormClass {
public:
    std::unique_ptr<plugin::tSharedForm> Create() const override { return std::make_unique<FakeBlankForm>(); }
};

// The plug-in started with the test kind and the fake form; the test host answers
// nothing unless a test says so.
class BlankTest : public ::testing::Test {
protected:
    void SetUp() override {
        plugin::RegisterPlugin(&kind, &form_class, nullptr, nullptr, nullptr);
        const auto init = host.Initialize();
        ASSERT_TRUE(init.result);
    }
    void TearDown() override {
        // A test may finalize the host itself, hence the check. Finalizing comes before the
        // registration is cleared, so the plug-in shuts down with its kind and form class still in
        // place. The descriptor is global, so what is left in it would reach the next test.
        if (host.Initialized()) host.Finalize();
        plugin::RegisterPlugin(nullptr, nullptr, nullptr, nullptr, nullptr);
        plugin::PluginDescriptor.HostCallback = nullptr;
    }

    static Message CreateRecord(pt_handle host_handle, pt_handle session, std::int32_t key_low,
                                std::int32_t key_high) {
        // The last field, at 33, is where the new blank's reference comes back, and it ends the
        // record at 37 bytes. The fields at 25 and 29, which hold the length and offset of stored
        // text, are not filled in here.
        Message m(37);
        m.U32(9, host_handle).U32(13, session).I32(17, key_low).I32(21, key_high);
        return m;
    }
    // A live blank made through the exports; its reference.
    pt_handle Create(pt_handle host_handle = kHostHandle, pt_handle session = kSession) {
        const auto reply = host.Send(0, PM_CREATE_BLANK, CreateRecord(host_handle, session, 5, 1));
        // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void.
        // After a failure the field at 33 is still returned.
        EXPECT_TRUE(reply.result);
        return reply.record.View().U32(33);
    }
    static TestBlank* BlankOf(pt_handle reference) {
        plugin::tObjectManager* manager = plugin::GetObjectManager();
        // Null when there is no manager or the object found is not a TestBlank. The pointer is
        // borrowed, not owned.
        return manager ? dynamic_cast<TestBlank*>(manager->FindObject(reference)) : nullptr;
    }
    // A blank of the kind outside the registry, as the form's view-only blank is made.
    std::unique_ptr<TestBlank> MakeUnregistered(pt_handle host_handle = 0, pt_handle session = kSession) {
        return std::unique_ptr<TestBlank>(
            static_cast<TestBlank*>(kind.Create(host_handle, session, 5, 1).release()));
    }
    // Needs a started plug-in whose shared form came from FakeBlankFormClass, since the cast is
    // unchecked.
    static FakeBlankForm& Form() { return static_cast<FakeBlankForm&>(*plugin::PluginDescriptor.SharedForm); }

    // Answers an "int out" request with `value` at 9.
    void AnswerInt(std::int32_t code, std::int32_t value) {
        // The value is captured by copy because the handler runs after this method has returned.
        host.On(code, [value](pt_handle, const base::RecordView& r) {
            r.SetI32(9, value);
            return true;
        });
    }
    // Answers HR_GET_HOST_VALUE for one id; other ids unanswered.
    void AnswerHostValue(std::int32_t id, std::int32_t value) {
        // Pairs accumulate and the handler searches them at request time, reading the id at 9 and
        // writing the value at 17. The first match wins: after (5, 1) and then (5, 2), id 5 is
        // still answered with 1.
        host_values.emplace_back(id, value);
        host.On(HR_GET_HOST_VALUE, [this](pt_handle, const base::RecordView& r) {
            for (auto [known, v] : host_values)
                if (r.I32(9) == known) {
                    r.SetI32(17, v);
                    return true;
                }
            return false;
        });
    }

    static constexpr pt_handle kHostHandle = 0x0000'0B01;
    static constexpr pt_handle kSession = 0x0000'5E55;

    // Members are destroyed in reverse order, so the kind and form class declared before the host
    // outlive it.
    TestBlankKind kind;
    FakeBlankFormClass form_class;
    TestHost host;
    std::vector<std::pair<std::int32_t, std::int32_t>> host_values;
};

}  // namespace pt::blank::testing
