/*
 * Builds small forms in code and checks rich edits, radio buttons, page controls, popup menus and
 * layout references through their public state. Each test puts its controls on the fixture's form,
 * changes them directly or through the simulated user, then compares text, bounds or flags. The
 * form takes part even where a test never shows it, since it is the parent or the owner of what
 * the tests create.
 */
#include <gtest/gtest.h>

#include "src/base/cp1251_literal.h"
#include "src/ui/automation.h"
#include "src/ui/button.h"
#include "src/ui/page_control.h"
#include "src/ui/popup_menu.h"
#include "src/ui/rich_edit.h"
#include "src/ui/ui_error.h"
#include "tests/ui/ui_fixture.h"

namespace pt::ui::test {
namespace {

class ControlsTest : public UiTest {
protected:
    template <class T>
    T& Add(std::string_view name, WinControl* parent = nullptr) {
        // The form is passed as the owner whatever the parent is; a null parent puts the control
        // directly on the form.
        auto& c = Create<T>(form, name);
        c.SetParent(parent ? parent : &form);
        return c;
    }
    Form form{app};
    Automation automation{app};
};

TEST_F(ControlsTest, RichEditLinesCarryStylesAndUpdatesAreBracketed) {
    auto& history = Add<RichEdit>("edHistory");
    history.SetHeight(14 * 3 + 4);  // three lines of the default font inside the 3-D frame
    std::vector<std::string> texts;
    history.OnChange = [&](CustomEdit& e) { texts.push_back(e.Text()); };

    history.Lines().BeginUpdate();
    history.Lines().Clear();
    history.AddLine("10 августа 2005"_w1251.data(), {true, colors::kNavy});
    history.AddLine("    17:10:00 Создан"_w1251.data());
    EXPECT_TRUE(texts.empty()) << "nothing changes on screen inside the bracket";
    history.Lines().EndUpdate();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(history.Text(), std::string("10 августа 2005\r\n    17:10:00 Создан"_w1251));
    EXPECT_EQ(history.Style(0), (LineStyle{true, colors::kNavy}));
    EXPECT_EQ(history.Style(1), LineStyle{});

    for (int i = 0; i < 4; ++i) history.AddLine("x");
    history.SetSelStart(int(history.Text().size()));
    history.ScrollToCaret();
    EXPECT_EQ(history.CaretLine(), 5);
    EXPECT_EQ(history.TopLine(), 3);
    history.Lines().Clear();
    EXPECT_EQ(history.Style(0), LineStyle{}) << "styles go with their lines";
}

TEST_F(ControlsTest, RadioButtonsCheckOneOfTheirParent) {
    auto& a = Add<RadioButton>("rbA");
    auto& b = Add<RadioButton>("rbB");
    b.SetCaption("&Второй"_w1251.data());
    a.SetChecked(true);
    form.Show();
    // The caption marks a capital letter and the key sent is the small one, so the match must
    // ignore case in Cyrillic too.
    automation.AltChar("в"_w1251[0]);
    EXPECT_TRUE(b.Checked());
    EXPECT_FALSE(a.Checked());
}

TEST_F(ControlsTest, HiddenTabsGiveTheirRowToThePages) {
    auto& pages = Add<PageControl>("pcPages");
    pages.SetBounds(0, 0, 200, 100);
    pages.SetStyle(TabStyle::Buttons);
    pages.SetTabHeight(20);
    auto& sheet = Create<TabSheet>(form, "tsMain");
    sheet.SetPageControl(&pages);
    // The button row takes the tab height of 20 plus 3, which leaves 100 - 23 = 77 for the page.
    EXPECT_EQ(sheet.BoundsRect(), MakeRect(0, 23, 200, 77));
    sheet.SetTabVisible(false);
    EXPECT_EQ(sheet.BoundsRect(), MakeRect(0, 0, 200, 100));
    pages.SetStyle(TabStyle::Tabs);
    // With its only tab hidden, the Tabs style still keeps a 4 pixel edge on each side: 200 - 8 =
    // 192 and 100 - 8 = 92.
    EXPECT_EQ(sheet.BoundsRect(), MakeRect(4, 4, 192, 92));
}

TEST_F(ControlsTest, PopupMenusOpenAfterTheirEvent) {
    auto& menu = Create<PopupMenu>(form, "BlankMenu");
    auto& item = Create<MenuItem>(form, "miExecute");
    menu.Add(item);
    // Starts as true so that the check below also fails if the event never runs.
    bool openDuringEvent = true;
    menu.OnPopup = [&](PopupMenu& m) {
        openDuringEvent = m.IsOpen();
        item.SetEnabled(false);
    };
    menu.Popup({10, 20});
    EXPECT_FALSE(openDuringEvent);
    EXPECT_TRUE(menu.IsOpen());
    EXPECT_EQ(menu.PopupPoint(), (Point{10, 20}));
    EXPECT_EQ(menu.FindItem("MIEXECUTE"), &item);
    delete &item;
    EXPECT_TRUE(menu.Items().empty()) << "a freed item leaves its menu";
}

// The reference names a label declared further down. The name exists, but a label cannot take the
// focus, so the load must fail on the kind of component.
TEST_F(ControlsTest, ReferencesMustNameTheRightKindOfComponent) {
    EXPECT_THROW(form.LoadLayout(R"(
object f: Form
  object lbl: Label
    FocusControl = other
  end
  object other: Label
  end
end)"),
                 LayoutError);
}

}  // namespace
}  // namespace pt::ui::test
