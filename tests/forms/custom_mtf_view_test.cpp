// Filling and emptying the form's controls: every edit and list the form owns is cleared,
// an edit counts as modified only while a blank is bound, and storing the fields runs the
// exit hook of the control that has the focus.
#include <gmock/gmock.h>

#include "src/ui/edit.h"
#include "src/ui/label.h"
#include "src/ui/list_box.h"
#include "src/ui/memo.h"
#include "src/ui/page_control.h"
#include "src/ui/rich_edit.h"
#include "tests/forms/custom_mtf_fixture.h"

namespace pt::forms::test {
namespace {

using ::testing::ElementsAre;

// The tests here put their own controls among the form's real ones, then call the form's view
// methods directly.
class CustomMTFView : public CustomMTFTest {
protected:
    template <class T>
    T& Add(std::string_view name) {
        // The form is handed to Create and tsMainFields becomes the parent, so the control sits on
        // the real page and can be found under its own name, as "edA" is below.
        T& control = ui::Create<T>(Form(), name);
        control.SetParent(Form().tsMainFields);
        return control;
    }
};

TEST_F(CustomMTFView, ClearControlsEmptiesEveryEditAndListButNothingElse) {
    auto& edit = Add<ui::Edit>("edA");
    auto& memo = Add<ui::Memo>("mmB");
    auto& list = Add<ui::ListBox>("lbC");
    auto& checks = Add<ui::CheckListBox>("clbD");
    auto& label = Add<ui::Label>("lblE");
    // Each control gets some content first, so finding it empty later proves that ClearControls
    // did the work.
    edit.SetText("12");
    memo.Lines().Add("line");
    list.Items().Add("item");
    checks.Items().Add("mark");
    label.SetCaption("stays");
    Form().edHistory->AddLine("old");

    Form().ClearControls();

    EXPECT_EQ(edit.Text(), "");
    EXPECT_EQ(memo.Lines().Count(), 0);
    EXPECT_EQ(list.Items().Count(), 0);
    EXPECT_EQ(checks.Items().Count(), 0);
    EXPECT_EQ(Form().edHistory->Lines().Count(), 0);
    EXPECT_EQ(label.Caption(), "stays");
    // Label17 was not added by the test, so its caption shows that the form's own labels survive
    // too.
    EXPECT_EQ(Form().Label17->Caption(), "№"_w1251);
}

TEST_F(CustomMTFView, EditIsModifiedOnlyWithABlankBound) {
    auto& edit = Add<ui::Edit>("edA");
    edit.SetModified(true);
    EXPECT_FALSE(Form().IsEditModified(&edit)) << "nothing bound";
    const pt_handle reference = CreateAndShow();
    // The modified flag set before the blank was bound is still set, so binding alone turns the
    // answer to true.
    EXPECT_TRUE(Form().IsEditModified(&edit));
    edit.SetModified(false);
    EXPECT_FALSE(Form().IsEditModified(&edit));
    // A blank is still bound here, so for the label and for null it is the argument that gives
    // false.
    EXPECT_FALSE(Form().IsEditModified(Form().lblDate)) << "a label is no edit";
    EXPECT_FALSE(Form().IsEditModified(nullptr));
    HideBlank(reference);
}

TEST_F(CustomMTFView, StoreFieldsRunsTheFocusedControlsHookForLeaving) {
    auto& edit = Add<ui::Edit>("edA");
    edit.SetTabStop(true);
    std::vector<std::int32_t> reasons;
    ASSERT_TRUE(Form().SetExitHook(&edit, [&](ui::WinControl&, std::int32_t reason, ui::WinControl*&) {
        reasons.push_back(reason);
    }));
    CreateAndShow();
    Operator().Focus(Form().Name() + ".edA");
    // Taking the focus may already have run the hook; clearing the list leaves just the calls made
    // by StoreFields, and ElementsAre accepts exactly one.
    reasons.clear();

    Form().StoreFields();

    EXPECT_THAT(reasons, ElementsAre(EXIT_LEFT));
}

TEST_F(CustomMTFView, LoadFieldsWithoutABlankEmptiesTheHistory) {
    // No blank is shown in this test, and the line added here gives LoadFields something to
    // remove.
    Form().edHistory->AddLine("old");
    Form().LoadFields();
    EXPECT_EQ(Form().edHistory->Lines().Count(), 0);
}

}  // namespace
}  // namespace pt::forms::test
