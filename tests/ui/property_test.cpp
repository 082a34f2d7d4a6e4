/*
 * Reads and writes component properties by name and compares the result with the typed accessors,
 * so that both views of a control have to agree. SetProperty takes a variant holding a string, a
 * 64-bit integer, an identifier, a font and so on, and GetProperty returns one that std::get
 * opens. Unknown names, wrong kinds and values out of range throw PropertyError, while clashing
 * component names and lookups with the wrong class throw UiError.
 */
#include <gtest/gtest.h>

#include "src/base/cp1251_literal.h"
#include "src/ui/combo_box.h"
#include "src/ui/edit.h"
#include "src/ui/label.h"
#include "src/ui/ui_error.h"
#include "tests/ui/ui_fixture.h"

namespace pt::ui::test {
namespace {

class PropertyTest : public UiTest {
protected:
    Form form{app};
    Label& label = Create<Label>(form, "lblTitle");
    Edit& edit = Create<Edit>(form, "edValue");
    ComboBox& combo = Create<ComboBox>(form, "cbList");
};

TEST_F(PropertyTest, NamesIgnoreLetterCase) {
    label.SetProperty("caption", std::string("Заголовок"_w1251));
    EXPECT_EQ(label.Caption(), std::string("Заголовок"_w1251));
    EXPECT_EQ(std::get<std::string>(label.GetProperty("CAPTION")), std::string("Заголовок"_w1251));
    edit.SetProperty("WIDTH", std::int64_t{77});
    EXPECT_EQ(edit.Width(), 77);
}

TEST_F(PropertyTest, UnknownNamesAndWrongKindsAreErrors) {
    EXPECT_THROW(label.SetProperty("Lines", TextList{"a"}), PropertyError);
    EXPECT_THROW(label.GetProperty("NoSuchThing"), PropertyError);
    EXPECT_THROW(edit.SetProperty("Width", std::string("wide")), PropertyError);
    EXPECT_THROW(edit.SetProperty("Align", std::int64_t{9}), PropertyError);
    EXPECT_THROW(edit.SetProperty("Align", Identifier{"Diagonal"}), PropertyError);
    // Needs more than 32 bits. It has to fail, since cutting it to the low 32 bits would give a
    // width of 0 unnoticed.
    EXPECT_THROW(edit.SetProperty("Width", std::int64_t{1} << 40), PropertyError);
}

TEST_F(PropertyTest, EnumerationsSetsAndReferencesByName) {
    edit.SetProperty("Align", Identifier{"client"});
    EXPECT_EQ(edit.GetAlign(), Align::Client);
    // A number is a position in the enumeration. Whichever way the value was set, reading gives
    // the declared name, so 1 comes back as Top.
    edit.SetProperty("Align", std::int64_t{1});
    EXPECT_EQ(std::get<Identifier>(edit.GetProperty("Align")).name, "Top");

    edit.SetProperty("Anchors", IdentifierSet{{"right", "Bottom"}});
    EXPECT_EQ(edit.Anchors(), unsigned(kAnchorRight | kAnchorBottom));
    EXPECT_EQ(std::get<IdentifierSet>(edit.GetProperty("Anchors")).names, (std::vector<std::string>{"Right", "Bottom"}));

    label.SetProperty("FocusControl", Identifier{"EDVALUE"});
    EXPECT_EQ(label.FocusControl(), &edit);
    // Reading gives the component's own spelling, not the one assigned above.
    EXPECT_EQ(std::get<Identifier>(label.GetProperty("FocusControl")).name, "edValue");
    EXPECT_THROW(label.SetProperty("FocusControl", Identifier{"nothing"}), PropertyError);
    label.SetProperty("FocusControl", Identifier{""});
    EXPECT_EQ(label.FocusControl(), nullptr);
}

TEST_F(PropertyTest, FontAndColourRoundTrip) {
    Font f = edit.GetFont();
    f.name = "Arial";
    f.style = kFontBold;
    edit.SetProperty("Font", f);
    EXPECT_EQ(std::get<Font>(edit.GetProperty("font")), f);
    // Assigning a font ends the inheritance of the parent's font.
    EXPECT_FALSE(edit.ParentFont());
    edit.SetProperty("Color", Rgb(1, 2, 3));
    EXPECT_EQ(std::get<Color>(edit.GetProperty("Color")), Rgb(1, 2, 3));
}

TEST_F(PropertyTest, StringListPropertyGivesTheLiveListAndKeepsTheSelection) {
    combo.SetStyle(ComboStyle::DropDownList);
    combo.SetProperty("Items", TextList{"a", "b", "c"});
    combo.SetItemIndex(1);
    const PropertyInfo* items = combo.Class().FindProperty("items");
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->kind, PropertyKind::StringList);
    // The accessor yields the combo's own list, not a copy, so Set acts on the control: replacing
    // entry 1 keeps it selected, and the text follows from b to B.
    Strings* list = items->strings(combo);
    list->Set(1, "B");
    list->Set(2, "C");
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(combo.Text(), "B");
    EXPECT_EQ(std::get<TextList>(combo.GetProperty("Items")), (TextList{"a", "B", "C"}));
}

TEST_F(PropertyTest, ClassesListInheritedProperties) {
    std::vector<std::string> names;
    for (const PropertyInfo* p : Label::StaticClass().AllProperties()) names.push_back(p->name);
    for (const char* expected : {"Name", "Left", "Visible", "Font", "Caption", "FocusControl", "WordWrap"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    EXPECT_TRUE(label.Is(Control::StaticClass()));
    // A label has no window of its own, which is what sets it apart from a WinControl.
    EXPECT_FALSE(label.Is(WinControl::StaticClass()));
}

TEST_F(PropertyTest, ComponentNamesAreUniquePerOwner) {
    // Names within one owner are compared without regard to case, so this clashes with lblTitle.
    EXPECT_THROW(edit.SetName("LBLTITLE"), UiError);
    EXPECT_EQ(form.FindComponent("lbltitle"), &label);
    EXPECT_THROW(form.Get<Edit>("lblTitle"), UiError) << "right name, wrong class";
}

}  // namespace
}  // namespace pt::ui::test
