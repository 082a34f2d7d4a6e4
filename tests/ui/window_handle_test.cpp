// Window handles are the backend's, the owner window reaches it, and it hears of the focus
// and activation changes a native backend mirrors.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "src/ui/application.h"
#include "src/ui/automation.h"
#include "src/ui/edit.h"
#include "src/ui/form.h"
#include "src/ui/headless_backend.h"
#include "src/ui/panel.h"
#include "tests/ui/ui_fixture.h"

namespace pt::ui::test {
namespace {

// Hands out handles far from the headless counter's and records what it is told.
class RecordingBackend : public HeadlessBackend {
public:
    std::uint32_t MakeWindow(WinControl& control) override {
        // Added before the handle is computed, so the count starts at 1: the first handle is
        // 0x10000 + 4 and the third 0x10000 + 12, which is 0x1000C.
        made.push_back(&control);
        return 0x0001'0000u + 4 * std::uint32_t(made.size());
    }
    void WindowChanged(Control& control, WindowChange change) override {
        // Other changes are left out, which keeps the expected lists down to these four kinds. The
        // name is copied, since the control may be gone by the time of the comparison.
        if (change == WindowChange::Destroyed || change == WindowChange::Focused || change == WindowChange::Activated ||
            change == WindowChange::Parent)
            changes.emplace_back(control.Name(), change);
    }
    std::vector<WinControl*> made;
    std::vector<std::pair<std::string, WindowChange>> changes;
};

class WindowHandleTest : public UiTest {
protected:
    // The application owns the backend; the pointer taken back from it is borrowed and stays valid
    // as long as owned lives. The inherited app keeps its default backend.
    WindowHandleTest() : owned(std::make_unique<RecordingBackend>()) {
        backend = dynamic_cast<RecordingBackend*>(&owned.GetBackend());
    }
    Application owned;
    RecordingBackend* backend = nullptr;
};

TEST_F(WindowHandleTest, HandlesAreTheBackendsAndFindTheirWindows) {
    // Held by pointer so that the test can destroy the form midway.
    auto form = std::make_unique<Form>(owned);
    form->SetName("fmHandles");
    auto& panel = Create<Panel>(*form, "pnl");
    auto& edit = Create<Edit>(*form, "ed");
    // This backend is asked for a window as soon as each control is constructed, before any of
    // them has a parent.
    ASSERT_EQ(backend->made, (std::vector<WinControl*>{form.get(), &panel, &edit}));
    EXPECT_EQ(form->Handle(), 0x0001'0004u);
    EXPECT_EQ(panel.Handle(), 0x0001'0008u);
    EXPECT_EQ(edit.Handle(), 0x0001'000Cu);
    EXPECT_EQ(owned.FormByHandle(form->Handle()), form.get());
    EXPECT_EQ(owned.FormByHandle(edit.Handle()), nullptr);  // a control is no form
    EXPECT_EQ(owned.WindowByHandle(edit.Handle()), &edit);
    EXPECT_EQ(owned.WindowByHandle(0), nullptr);

    // Saved first, as edit is a dangling reference after the delete.
    const std::uint32_t editHandle = edit.Handle();
    // Deleting a component takes it out of its owner, so the form does not delete it again and ed
    // is reported destroyed once.
    delete &edit;
    EXPECT_EQ(owned.WindowByHandle(editHandle), nullptr);
    const std::uint32_t formHandle = form->Handle();
    form.reset();
    EXPECT_EQ(owned.WindowByHandle(formHandle), nullptr);
    // The panel died with its owner, so its handle is written out here and not read from a dead
    // object.
    EXPECT_EQ(owned.WindowByHandle(0x0001'0008u), nullptr);
    // The form reports its own end before that of the panel it owns, and the names can still be
    // read at that point.
    EXPECT_EQ(backend->changes, (std::vector<std::pair<std::string, WindowChange>>{
                                    {"ed", WindowChange::Destroyed},
                                    {"fmHandles", WindowChange::Destroyed},
                                    {"pnl", WindowChange::Destroyed}}));
}

// The numbers the headless backend gave before handles were the backend's: 1, 2, 3 ... in
// order of creation within one application, the form first.
TEST_F(WindowHandleTest, HeadlessHandlesCountFromOnePerApplication) {
    Form form(app);
    auto& edit = Create<Edit>(form, "ed");
    Application other;
    Form second(other);
    EXPECT_EQ(form.Handle(), 1u);
    EXPECT_EQ(edit.Handle(), 2u);
    EXPECT_EQ(second.Handle(), 1u);
}

TEST_F(WindowHandleTest, OwnerWindowReachesTheBackend) {
    // A cast to a reference throws if the backend is of another kind, so the test cannot go on
    // with a null pointer.
    auto& headless = dynamic_cast<HeadlessBackend&>(app.GetBackend());
    EXPECT_EQ(app.OwnerWindow(), 0u);
    EXPECT_EQ(headless.OwnerWindow(), 0u);
    app.SetOwnerWindow(0x00A0'0001u);
    EXPECT_EQ(app.OwnerWindow(), 0x00A0'0001u);
    EXPECT_EQ(headless.OwnerWindow(), 0x00A0'0001u);
}

TEST_F(WindowHandleTest, BackendHearsOfParentFocusAndActivation) {
    Form form(owned);
    form.SetName("fmFocus");
    auto& first = Create<Edit>(form, "edFirst");
    auto& second = Create<Edit>(form, "edSecond");
    first.SetParent(&form);
    second.SetParent(&form);
    form.Show();
    // Show activates the form and focuses the first edit; Tab then moves on to the second. That
    // accounts for the last three entries.
    Automation(owned).PressKey(keys::kTab);
    EXPECT_EQ(backend->changes, (std::vector<std::pair<std::string, WindowChange>>{
                                    {"edFirst", WindowChange::Parent},
                                    {"edSecond", WindowChange::Parent},
                                    {"fmFocus", WindowChange::Activated},
                                    {"edFirst", WindowChange::Focused},
                                    {"edSecond", WindowChange::Focused}}));
}

}  // namespace
}  // namespace pt::ui::test

namespace pt::ui::test {
namespace {

// A backend that, like a native one, needs to know what kind of control a window is for:
// it makes windows on demand and makes the parent's window first.
class OnDemandBackend : public HeadlessBackend {
public:
    bool MakesWindowsOnDemand() const override { return true; }
    std::uint32_t MakeWindow(WinControl& control) override {
        // Asking for the parent's handle makes the parent's window first, and so on up to the
        // form. The entry is added only afterwards, so parents stand ahead of their children in
        // the list.
        const std::uint32_t parent = control.Parent() ? control.Parent()->Handle() : 0;
        made.push_back(control.Class().Name() + " " + control.Name() + " in " + std::to_string(parent));
        return 0x0002'0000u + 4 * std::uint32_t(made.size());
    }
    void WindowChanged(Control& control, WindowChange change) override {
        if (change == WindowChange::Destroyed) destroyed.push_back(control.Name());
    }
    std::vector<std::string> made;
    std::vector<std::string> destroyed;
};

TEST(OnDemandWindows, AreMadeForCompleteControlsParentFirstAndOnce) {
    Application lazy(std::make_unique<OnDemandBackend>());
    auto& backend = dynamic_cast<OnDemandBackend&>(lazy.GetBackend());
    Form form(lazy);
    form.SetName("fmLazy");
    auto& panel = Create<Panel>(form, "pnl");
    panel.SetParent(&form);
    auto& edit = Create<Edit>(form, "ed");
    edit.SetParent(&panel);
    auto& unused = Create<Edit>(form, "edUnused");
    unused.SetParent(&form);
    EXPECT_TRUE(backend.made.empty()) << "nothing is made while controls are constructed";
    EXPECT_FALSE(edit.HandleAllocated());

    // Only the edit is asked, yet three windows are made. As 0x20000 is 131072, the form gets
    // 131076, the panel 131080 and the edit 131084, which is 0x2000C.
    const std::uint32_t handle = edit.Handle();

    EXPECT_EQ(backend.made, (std::vector<std::string>{"Form fmLazy in 0", "Panel pnl in 131076",
                                                      "Edit ed in 131080"}));
    EXPECT_EQ(handle, 0x0002'000Cu);
    EXPECT_EQ(edit.Handle(), handle) << "made once";
    EXPECT_EQ(lazy.WindowByHandle(handle), &edit);
    EXPECT_EQ(lazy.FormByHandle(form.Handle()), &form);

    // A control that never had a window is destroyed without one.
    delete &unused;
    EXPECT_EQ(backend.made.size(), 3u);
    // The backend hears of the end even of a control it never made a window for.
    EXPECT_EQ(backend.destroyed, std::vector<std::string>{"edUnused"});
}

}  // namespace
}  // namespace pt::ui::test
