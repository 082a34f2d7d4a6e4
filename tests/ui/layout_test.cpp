/*
 * Loads forms from layout text and checks the component tree that results, or the error for text
 * that is wrong. The first tests load a full sample and then a second layout on top of it, which
 * changes components by name and adds new ones. The table of bad layouts pins the line number and
 * a telling part of the message for each kind of mistake. Text values come out in Windows-1251, so
 * the expected strings are converted to it as well.
 */
#include <gtest/gtest.h>

#include "src/base/cp1251_literal.h"
#include "src/ui/combo_box.h"
#include "src/ui/edit.h"
#include "src/ui/label.h"
#include "src/ui/panel.h"
#include "src/ui/popup_menu.h"
#include "src/ui/ui_error.h"
#include "tests/ui/ui_fixture.h"

namespace pt::ui::test {
namespace {

// A doubled quote inside a string stands for one quote. The form's PopupMenu and the label's
// FocusControl name components declared further down, so references can be settled only once those
// exist.
constexpr std::string_view kLayout = R"(
// a small form
object fmSample: Form
  Caption = "Пример ""1"""
  ClientWidth = 300
  ClientHeight = 200
  BorderStyle = Dialog
  KeyPreview = true
  Font.Name = "Arial"
  Font.Height = -13
  PopupMenu = Menu
  object pnlTop: Panel
    Align = Top
    Height = 40
    Color = #FFFFE0
    BevelOuter = None
    object lblName: Label
      Caption = "&Имя"
      FocusControl = edName
      Font.Style = [Bold]
    end
    object edName: Edit
      Left = 60
      Top = 8
      Width = 200
      Anchors = [Left, Top, Right]
      CharCase = UpperCase
    end
  end
  object cbKind: ComboBox
    Style = DropDownList
    Items = ["один", "два"]
    ItemIndex = 1
  end
  object Menu: PopupMenu
    object miOpen: MenuItem
      Caption = "Открыть"
      ShortCut = $404F
    end
  end
end
)";

TEST_F(UiTest, LayoutBuildsTheComponentTree) {
    Form form(app);
    form.LoadLayout(kLayout, "FORM/Sample");

    EXPECT_EQ(form.Name(), "fmSample");
    EXPECT_EQ(form.Caption(), std::string("Пример \"1\""_w1251));
    EXPECT_EQ(form.ClientWidth(), 300);
    EXPECT_EQ(form.ClientHeight(), 200);
    EXPECT_TRUE(form.KeyPreview());
    EXPECT_EQ(form.GetFont().name, "Arial");
    EXPECT_EQ(form.GetFont().height, -13);

    // Names are found whatever their case.
    auto& panel = form.Get<Panel>("PNLTOP");
    EXPECT_EQ(panel.Parent(), &form);
    // The layout gives the height only; the width of 300 comes from the alignment to the top of
    // the form.
    EXPECT_EQ(panel.BoundsRect(), MakeRect(0, 0, 300, 40));
    // The six digits are red, green and blue in this order, so the last pair E0 gives a blue of
    // 224.
    EXPECT_EQ(panel.GetColor(), Rgb(255, 255, 224));

    auto& label = form.Get<Label>("lblName");
    auto& edit = form.Get<Edit>("edName");
    EXPECT_EQ(label.FocusControl(), &edit);
    EXPECT_EQ(label.GetFont().style, unsigned(kFontBold));
    EXPECT_EQ(label.GetFont().name, "Arial") << "font parts start from the inherited font";
    EXPECT_EQ(edit.Parent(), &panel);
    EXPECT_EQ(edit.Anchors(), unsigned(kAnchorLeft | kAnchorTop | kAnchorRight));
    EXPECT_EQ(edit.GetCharCase(), CharCase::UpperCase);

    auto& combo = form.Get<ComboBox>("cbKind");
    EXPECT_EQ(combo.Items().Count(), 2);
    // The index counts from 0, so 1 selects the second item and shows it as the text.
    EXPECT_EQ(combo.Text(), std::string("два"_w1251));

    auto& menu = form.Get<PopupMenu>("Menu");
    EXPECT_EQ(form.GetPopupMenu(), &menu);
    ASSERT_EQ(menu.Items().size(), 1u);
    EXPECT_EQ(menu.Items()[0]->ShortCutValue(), 0x404F);
    // The item sits in the menu but belongs to the form, like the other components of the layout.
    EXPECT_EQ(menu.Items()[0]->Owner(), &form);
}

TEST_F(UiTest, SecondLayoutChangesAndExtendsTheForm) {
    Form form(app);
    form.LoadLayout(kLayout, "base");
    // An object without a class changes the one that already has this name, while btnGo has a
    // class and so is created inside the existing panel. The root takes the new name.
    form.LoadLayout(R"(
object fmDerived
  object pnlTop
    Height = 60
    object btnGo: Button
      Caption = "Go"
    end
  end
end)",
                    "derived");
    EXPECT_EQ(form.Name(), "fmDerived");
    EXPECT_EQ(form.Get<Panel>("pnlTop").Height(), 60);
    EXPECT_EQ(form.Get<Control>("btnGo").Parent(), &form.Get<Panel>("pnlTop"));
}

struct BadLayout {
    std::string text;
    // Counted from 1 in the text above, at the place where the mistake is noticed.
    int line;
    // Only a part of the message, so that its wording around it can change.
    std::string fragment;
};

class BadLayoutTest : public UiTest, public ::testing::WithParamInterface<BadLayout> {};

TEST_P(BadLayoutTest, GivesAClearErrorWithTheLine) {
    Form form(app);
    try {
        form.LoadLayout(GetParam().text, "FORM/Bad");
        // Reached only if the load succeeds. An exception of another kind is not caught here and
        // fails the test through the framework.
        FAIL() << "no error for: " << GetParam().text;
    } catch (const LayoutError& e) {
        EXPECT_EQ(e.Line(), GetParam().line) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().fragment), std::string::npos) << e.what();
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the source name and the line.
        EXPECT_EQ(std::string(e.what()).rfind("FORM/Bad line ", 0), 0u) << e.what();
    }
}

// Gives panels nested in each other, one per line, followed by as many closing lines: for a depth
// of 2, p0 opens, p1 opens inside it, then both end.
std::string Nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "object p" + std::to_string(i) + ": Panel\n";
    for (int i = 0; i < depth; ++i) s += "end\n";
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLayoutTest,
    ::testing::Values(
        BadLayout{"", 1, "starts with 'object'"},
        BadLayout{"object f: Form\n Caption = \"x\"\n", 3, "'end' of object 'f' missing"},
        BadLayout{"object f: Form\n  object p: Panl\n  end\nend", 2, "unknown component class 'Panl'"},
        BadLayout{"object f: Form\n Captoin = \"x\"\nend", 2, "no property 'Captoin'"},
        BadLayout{"object f: Form\n ClientWidth = \"wide\"\nend", 2, "an integer expected"},
        BadLayout{"object f: Form\n Caption = \"open\nend", 2, "not closed"},
        BadLayout{"object f: Form\n object l: Label\n  FocusControl = nowhere\n end\nend", 3,
                  "no component named 'nowhere'"},
        BadLayout{"object f: Form\n object a: Panel\n end\n object A: Panel\n end\nend", 4, "already exists"},
        BadLayout{"object f: Form\n object l: Label\n  object e: Edit\n  end\n end\nend", 3, "cannot hold"},
        BadLayout{"object f: Form\n Align = Sideways\nend", 2, "no value 'Sideways'"},
        BadLayout{"object f: Form\n Width = 99999999999\nend", 2, "out of range"},
        BadLayout{"object f: Form\n Width = 99999999999999999999\nend", 2, "out of range"},
        BadLayout{"object f: Form\nend\nobject g: Form\nend", 3, "nothing may follow"},
        BadLayout{"object f: Form\n Caption = \"\xE6\x97\xA5\"\nend", 2, "outside Windows-1251"},
        BadLayout{"object f: Form\n Color = #12345\nend", 2, "colour"},
        BadLayout{"object f: Form\n object x\n end\nend", 2, "no component 'x' to change"},
        BadLayout{"object f: Form\n Anchors = [Left, Middle]\nend", 2, "no member 'Middle'"},
        BadLayout{"object f: Form\n Font.Weight = 3\nend", 2, "no part 'Weight'"},
        BadLayout{"object f: Form\n Font = 3\nend", 2, "by its parts"},
        BadLayout{"object f: Form\n Items = [\"a\", [\"b\"]]\nend", 2, "a value expected"},
        BadLayout{"object f: Form\n Caption = ~\nend", 2, "unexpected character"},
        BadLayout{"object f: Form\n object s: TabSheet\n end\nend", 2, "belongs in a PageControl"},
        BadLayout{"object f: Panel\nend", 1, "must be a Form"},
        BadLayout{"object f: Form\n" + Nested(70) + "end", 66, "nested too deeply"}));

TEST_F(UiTest, MissingLayoutResourceIsAnError) {
    Form form(app);
    // A resource that cannot be found has no text and no line to point at, so the general error
    // type is expected.
    EXPECT_THROW(form.LoadLayoutResource("NoSuchForm"), UiError);
}

}  // namespace
}  // namespace pt::ui::test
