/*
 * Checks which fonts ApplyScreenFontRule rewrites on a form, with and without reduction, and that
 * it leaves a form alone on a 96 DPI screen. The fixture builds the form at 120 DPI; the tests on
 * that form apply the rule and compare a whole map taken by Fonts(), so a missing or extra control
 * fails just as a wrong font does. The answer of IsStandardDpi is remembered between calls, so new
 * screen metrics set directly count only after ForgetStandardDpi. The last test looks at a message
 * dialog instead.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "src/forms/screen_font_rule.h"
#include "src/forms/timed_dialog.h"
#include "src/ui/button.h"
#include "src/ui/edit.h"
#include "src/ui/label.h"
#include "src/ui/panel.h"
#include "tests/forms/forms_fixture.h"

namespace pt::forms::test {
namespace {

struct FontSeen {
    std::string name;
    int size;
    friend bool operator==(const FontSeen&, const FontSeen&) = default;
};

// A form at 120 DPI whose controls use "MS Sans Serif" at several sizes, one other font and
// one inherited font.
class ScreenFontRuleTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        SetScreen(1024, 768, 120);
        form = std::make_unique<ui::Form>(app);
        form->SetName("fmSample");
        form->SetFont(Font("MS Sans Serif", 12));
        auto& panel = Add<ui::Panel>(*form, "pnlMain");
        // Lower case on purpose: the tests expect this panel to turn Arial as well, so the name
        // has to match whatever its case.
        panel.SetFont(Font("ms sans serif", 12));
        Add<ui::Label>(panel, "lblBig").SetFont(Font("MS Sans Serif", 12));
        Add<ui::Label>(panel, "lblNine").SetFont(Font("MS Sans Serif", 9));
        Add<ui::Edit>(panel, "edName").SetFont(Font("MS Sans Serif", 12));
        Add<ui::Label>(panel, "lblCourier").SetFont(Font("Courier New", 12));
        Add<ui::Label>(panel, "lblInherited");
        Add<ui::Button>(*form, "btnOk").SetFont(Font("MS Sans Serif", 14));
    }

    ui::Font Font(const char* name, int size) const {
        ui::Font f;
        f.pixelsPerInch = 120;
        f.name = name;
        f.SetSize(size);
        return f;
    }
    // Each control is created on the form whatever its parent is, so Fonts() finds the panel's
    // children in form->Components() without walking the tree. The form has to exist first.
    template <class T>
    T& Add(ui::WinControl& parent, const char* name) {
        auto& c = ui::Create<T>(*form, name);
        c.SetParent(&parent);
        return c;
    }
    // Keyed by component name, with "" for the form itself; components that are not controls are
    // skipped.
    std::map<std::string, FontSeen> Fonts() const {
        std::map<std::string, FontSeen> seen{{"", {form->GetFont().name, form->GetFont().Size()}}};
        for (ui::Component* c : form->Components())
            if (auto* control = dynamic_cast<ui::Control*>(c))
                seen[c->Name()] = {control->GetFont().name, control->GetFont().Size()};
        return seen;
    }

    std::unique_ptr<ui::Form> form;
};

TEST_F(ScreenFontRuleTest, WithReductionTheBitmapFontBecomesArialAndContainedControlsShrink) {
    ApplyScreenFontRule(*form, true);
    const std::map<std::string, FontSeen> expected = {
        {"", {"Arial", 12}},              // the control itself is never reduced
        {"pnlMain", {"Arial", 10}},       // a contained control above 9 points
        {"lblBig", {"Arial", 10}},
        {"lblNine", {"Arial", 9}},        // not above 9 points
        {"edName", {"Arial", 12}},        // edits keep their size
        {"lblCourier", {"Courier New", 12}},
        {"lblInherited", {"Arial", 10}},  // follows its panel; its own font never changed
        {"btnOk", {"Arial", 12}},
    };
    EXPECT_EQ(Fonts(), expected);

    // pnlMain now stands at 10, still above 9, so a rule going by size alone would shrink it
    // again; its name no longer matches.
    ApplyScreenFontRule(*form, true);
    EXPECT_EQ(Fonts(), expected) << "a second application changes nothing";
}

TEST_F(ScreenFontRuleTest, WithoutReductionOnlyTheNameChanges) {
    ApplyScreenFontRule(*form, false);
    const std::map<std::string, FontSeen> expected = {
        {"", {"Arial", 12}},       {"pnlMain", {"Arial", 12}},          {"lblBig", {"Arial", 12}},
        {"lblNine", {"Arial", 9}}, {"edName", {"Arial", 12}},           {"lblCourier", {"Courier New", 12}},
        {"btnOk", {"Arial", 14}},  {"lblInherited", {"Arial", 12}},
    };
    EXPECT_EQ(Fonts(), expected);
}

TEST_F(ScreenFontRuleTest, OnA96DpiScreenNothingChangesAndTheAnswerIsRemembered) {
    SetScreen(1024, 768, 96);
    const auto before = Fonts();
    ApplyScreenFontRule(*form, true);
    EXPECT_EQ(Fonts(), before);
    EXPECT_TRUE(IsStandardDpi());

    // Asked once, then remembered, until the screen is asked again.
    platform::SetScreenMetrics({1024, 768, 120});
    EXPECT_TRUE(IsStandardDpi());
    // The metrics already say 120 DPI, but the remembered answer hides that until it is dropped
    // here.
    ForgetStandardDpi();
    EXPECT_FALSE(IsStandardDpi());
}

TEST_F(ScreenFontRuleTest, TheMessageDialogTurnsArialWithoutShrinking) {
    // The screen is still at 120 DPI and 11 is above 9, so a reduction would show as a smaller
    // size on the contained controls.
    const auto dialog = CreateTimedDialog(app, "?", DLG_WARNING, BTN_OK | BTN_CANCEL, 10, 2);
    EXPECT_EQ(dialog->GetFont().name, "Arial");
    EXPECT_EQ(dialog->GetFont().Size(), 11);
    for (const char* name : {"OK", "Cancel", "Message"}) {
        const ui::ControlState s = automation.State(std::string("MessageForm.") + name);
        EXPECT_EQ(s.font.name, "Arial") << name;
        EXPECT_EQ(s.font.Size(), 11) << name;
    }
}

}  // namespace
}  // namespace pt::forms::test
