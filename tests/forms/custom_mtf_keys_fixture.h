// The base blank form with a blank kind whose every check can be scripted and whose checks
// log themselves, a few edits on the main page to move between, and readers of what the
// host heard (display texts, forwarded keys) and of the modal loops the form ran.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/blank/rmt_blank.h"
#include "src/forms/custom_mtf_form.h"
#include "src/ui/edit.h"
#include "src/ui/page_control.h"
#include "tests/forms/custom_mtf_fixture.h"

namespace pt::forms::test {

// A test blank whose checks refuse when told, giving their reason as a real blank does, and
// log that they were asked into a log the test shares.
class KeysBlank : public TestBlank {
public:
    using TestBlank::TestBlank;

    std::optional<bool> can_execute;
    std::optional<bool> can_duplicate;
    std::string refusal{"Нельзя"_w1251};
    std::vector<std::string>* log = nullptr;

    bool CanArchive() override { return Checked("CanArchive", TestBlank::CanArchive()); }
    bool CanAnnul() override { return Checked("CanAnnul", TestBlank::CanAnnul()); }
    bool CanDefer() override { return Checked("CanDefer", TestBlank::CanDefer()); }
    bool CanExecute() override { return Checked("CanExecute", can_execute.value_or(TestBlank::CanExecute())); }
    bool CanDuplicate() override {
        return Checked("CanDuplicate", can_duplicate.value_or(TestBlank::CanDuplicate()));
    }

private:
    bool Checked(const char* name, bool allowed) {
        if (log) log->push_back(name);
        if (!allowed) ErrorText = refusal;
        return allowed;
    }
};

class KeysBlankKind : public TestBlankKind {
public:
    std::unique_ptr<plugin::tPluginBlank> Create(pt_handle handle, pt_handle session_handle, std::int32_t key_low,
                                                 std::int32_t key_high) const override {
        return std::make_unique<KeysBlank>(*this, handle, session_handle, key_low, key_high);
    }
};

class CustomMTFKeysTest : public CustomMTFTest {
protected:
    static constexpr pt_handle kOtherSession = 0x0000'5E56;

    // As the base fixture, with the scriptable kind registered in place of the plain one.
    void SetUp() override {
        FormsTest::SetUp();
        plugin::RegisterPlugin(&keys_kind, FormClass(), nullptr, nullptr, nullptr);
        const auto init = host.Initialize();
        ASSERT_TRUE(init.result) << "PT_Initialize failed with code " << init.code;
        ASSERT_NE(plugin::PluginDescriptor.SharedForm, nullptr);
        AddEdits();
        App().SetLoopHook([this] { ++loop_turns; });
    }

    static KeysBlank* KeysBlankOf(pt_handle reference) { return dynamic_cast<KeysBlank*>(BlankOf(reference)); }

    // A blank of the scriptable kind made, shown and logging into `log`.
    KeysBlank& ShowKeysBlank(pt_handle session = kSession) {
        const pt_handle reference = CreateAndShow(1234, session);
        KeysBlank* blank = KeysBlankOf(reference);
        if (!blank) throw std::logic_error("the shown blank is not of the scriptable kind");
        blank->log = &log;
        references.push_back(reference);
        return *blank;
    }

    // Three edits on the main page, in tab order.
    void AddEdits() {
        TfmCustomMTF& form = Form();
        for (const char* name : {"edOne", "edTwo", "edThree"}) {
            auto& edit = ui::Create<ui::Edit>(form, name);
            edit.SetParent(form.tsMainFields);
            edit.SetBounds(10, 10 + 30 * int(edits.size()), 200, 20);
            edits.push_back(&edit);
        }
    }
    ui::Edit& Edit(int index) const { return *edits[std::size_t(index)]; }
    std::string Path(std::string_view component) const { return Form().Name() + "." + std::string(component); }

    // An exit hook on `control` that logs "<name>:<reason>" and names `next`.
    void LogExits(ui::WinControl& control, ui::WinControl* next = nullptr) {
        ASSERT_TRUE(Form().SetExitHook(&control, [this, next](ui::WinControl& c, std::int32_t reason,
                                                               ui::WinControl*& chosen) {
            log.push_back(c.Name() + ":" + std::to_string(reason));
            if (next) chosen = next;
        }));
    }

    // The texts the blanks put on the host's display (HR_SET_DISPLAY_TEXT), in order.
    std::vector<std::string> DisplayTexts() const {
        std::vector<std::string> texts;
        for (const Request& r : host.RequestsOf(HR_SET_DISPLAY_TEXT)) texts.push_back(r.View().ReadChars(13, 257));
        return texts;
    }
    // The key codes offered to the host (HR_FORWARD_KEY), in order.
    std::vector<int> ForwardedKeys() const {
        std::vector<int> keys;
        for (const Request& r : host.RequestsOf(HR_FORWARD_KEY)) keys.push_back(r.View().U16(9));
        return keys;
    }

    KeysBlankKind keys_kind;
    std::vector<ui::Edit*> edits;
    std::vector<std::string> log;  // exit hooks and checks, in the order they ran
    std::vector<pt_handle> references;
    int loop_turns = 0;  // turns of the modal loops the form ran (its dialogs)
};

}  // namespace pt::forms::test
