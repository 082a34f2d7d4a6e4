// The plug-in started by the scripted test host with the test blank kind and the real base
// blank form (tMTFFormClass<TfmCustomMTF>), on the forms suite's 1280 x 1024 screen with
// the test clock. Blanks are made and shown through the exports, as the host does; the
// operator works the form through an Automation on the form's own application.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "include/pt_plugin.h"
#include "src/base/record_view.h"
#include "src/forms/custom_mtf_form.h"
#include "src/plugin/object_manager.h"
#include "src/plugin/plugin_descriptor.h"
#include "src/ui/automation.h"
#include "src/ui/headless_backend.h"
#include "tests/blank/test_blank_kind.h"
#include "tests/forms/forms_fixture.h"
#include "tests/host/test_host.h"

namespace pt::forms::test {

using blank::testing::TestBlank;
using blank::testing::TestBlankKind;
using pt::testing::Message;
using pt::testing::Reply;
using pt::testing::Request;
using pt::testing::TestHost;

// A backend that remembers the windows put on top of the others.
class RaiseRecordingBackend : public ui::HeadlessBackend {
public:
    std::vector<const ui::Control*> raised;
    void WindowChanged(ui::Control& control, ui::WindowChange change) override {
        if (change == ui::WindowChange::BroughtToFront) raised.push_back(&control);
    }
};

// The base form with its do-nothing operations recorded (the base behaviour kept).
class ProbeForm : public TfmCustomMTF {
public:
    using TfmCustomMTF::TfmCustomMTF;
    int activated = 0;
    std::vector<std::int32_t> shown_modes;
    std::vector<std::int32_t> update_count_in_load;  // UpdateCount() at every LoadFields
    int resets = 0;
    int menu_updates = 0;
    bool fail_store = false;  // StoreFields raises, as a failing host answer would

    void FormActivated() override {
        ++activated;
        TfmCustomMTF::FormActivated();
    }
    void BlankShown(std::int32_t mode) override {
        shown_modes.push_back(mode);
        TfmCustomMTF::BlankShown(mode);
    }
    void LoadFields() override {
        update_count_in_load.push_back(UpdateCount());
        TfmCustomMTF::LoadFields();
    }
    void ResetFields() override {
        ++resets;
        TfmCustomMTF::ResetFields();
    }
    void StoreFields() override {
        if (fail_store) throw std::runtime_error("the fields could not be stored");
        TfmCustomMTF::StoreFields();
    }
    void UpdateMenu() override {
        ++menu_updates;
        TfmCustomMTF::UpdateMenu();
    }
};

// Makes the probe form in an application with the raise-recording backend.
class ProbeFormClass : public plugin::tFormClass {
public:
    std::unique_ptr<plugin::tSharedForm> Create() const override {
        auto form = std::make_unique<ProbeForm>(std::make_unique<ui::Application>(std::make_unique<RaiseRecordingBackend>()));
        form->FormCreate();
        return form;
    }
};

class CustomMTFTest : public FormsTest {
protected:
    static constexpr pt_handle kHostHandle = 0x0000'0B01;
    static constexpr pt_handle kSession = 0x0000'5E55;
    // 10 August 2005, 17:10:00.
    static constexpr double kOrderTime = 38574.0 + (17 * 60 + 10) / 1440.0;

    void SetUp() override {
        FormsTest::SetUp();
        Start();
    }
    void TearDown() override {
        Stop();
        FormsTest::TearDown();
    }

    // PT_Initialize with the test kind and the base form; the form is made then.
    void Start() {
        plugin::RegisterPlugin(&kind, FormClass(), nullptr, nullptr, nullptr);
        const auto init = host.Initialize();
        ASSERT_TRUE(init.result) << "PT_Initialize failed with code " << init.code;
        ASSERT_NE(plugin::PluginDescriptor.SharedForm, nullptr);
    }
    void Stop() {
        if (host.Initialized()) host.Finalize();
        plugin::RegisterPlugin(nullptr, nullptr, nullptr, nullptr, nullptr);
        plugin::PluginDescriptor.HostCallback = nullptr;
    }
    // The form class registered: the base form's unless a suite says otherwise.
    virtual const plugin::tFormClass* FormClass() const { return &form_class; }

    // A new plug-in start, for a form made under other conditions (screen, translation).
    void Restart() {
        Stop();
        Start();
    }

    static TfmCustomMTF& Form() { return dynamic_cast<TfmCustomMTF&>(*plugin::PluginDescriptor.SharedForm); }
    static ui::Application& App() { return Form().GetApplication(); }
    // The operator at the form (its application: the form and the dialogs it opens).
    static ui::Automation Operator() { return ui::Automation(App()); }
    // What the operator sees of a component of the shared form ("" for the form itself).
    static ui::ControlState See(std::string_view control = {}) {
        return Operator().State(Form().Name() + "." + std::string(control));
    }

    // A blank made through PM_CREATE_BLANK; its reference.
    pt_handle CreateBlank(pt_handle host_handle = kHostHandle, pt_handle session = 0) {
        Message m(37);
        m.U32(9, host_handle).U32(13, session).I32(17, 5).I32(21, 1);
        const Reply reply = host.Send(0, PM_CREATE_BLANK, m);
        EXPECT_TRUE(reply.result) << "PM_CREATE_BLANK failed with code " << reply.code;
        return reply.record.View().U32(33);
    }
    static TestBlank* BlankOf(pt_handle reference) {
        plugin::tObjectManager* manager = plugin::GetObjectManager();
        return manager ? dynamic_cast<TestBlank*>(manager->FindObject(reference)) : nullptr;
    }
    Reply ShowBlank(pt_handle reference, std::int32_t mode = 0) {
        Message m(13);
        m.I32(9, mode);
        return host.Send(reference, PM_SHOW_BLANK, m);
    }
    Reply HideBlank(pt_handle reference) { return host.Send(reference, PM_HIDE_BLANK, Message(9)); }
    // A blank made and shown; the host gives it the order number and kOrderTime.
    pt_handle CreateAndShow(std::int32_t order_number = 1234, pt_handle session = 0) {
        AnswerOrder(order_number, kOrderTime);
        const pt_handle reference = CreateBlank(kHostHandle, session);
        const Reply reply = ShowBlank(reference);
        EXPECT_TRUE(reply.result) << "PM_SHOW_BLANK failed with code " << reply.code;
        return reference;
    }

    // Answers an "int out" request (int32 or handle at 9) with `value`.
    void AnswerInt(std::int32_t code, std::int32_t value) {
        host.On(code, [value](pt_handle, const base::RecordView& r) {
            r.SetI32(9, value);
            return true;
        });
    }
    void AnswerOrder(std::int32_t number, double time) {
        AnswerInt(HR_GET_ORDER_NUMBER, number);
        host.On(HR_GET_ORDER_TIME, [time](pt_handle, const base::RecordView& r) {
            r.SetF64(9, time);
            return true;
        });
    }
    // The codes of the requests recorded since the last ClearRecords, one of `codes` each.
    std::vector<std::int32_t> RequestCodes(std::initializer_list<std::int32_t> codes) const {
        std::vector<std::int32_t> seen;
        for (const Request& r : host.Requests())
            for (std::int32_t c : codes)
                if (r.code == c) seen.push_back(c);
        return seen;
    }

    // The probe form (with ProbeFormClass registered).
    static ProbeForm& Probe() { return dynamic_cast<ProbeForm&>(Form()); }
    static RaiseRecordingBackend& Backend() { return dynamic_cast<RaiseRecordingBackend&>(App().GetBackend()); }

    TestBlankKind kind;
    tMTFFormClass<TfmCustomMTF> form_class;
    ProbeFormClass probe_class;
    TestHost host;  // after the kind and form class: it finalizes the plug-in first
};

// The same with the probe form registered.
class CustomMTFProbeTest : public CustomMTFTest {
protected:
    const plugin::tFormClass* FormClass() const override { return &probe_class; }
};

}  // namespace pt::forms::test
