/*
 * Loads a small form from a text layout, applies a translation file to it and reads the result
 * back through the automation or the controls themselves. Most tests go through Translate, which
 * writes the file, builds a new form and calls TranslateForm in that order; a few build the form
 * themselves to choose the section, to go without a file or to call ApplyValue directly. Expected
 * texts are Windows-1251, as the controls hold them, while files and layout are written here in
 * UTF-8.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/forms/form_translation.h"
#include "src/ui/combo_box.h"
#include "src/ui/label.h"
#include "src/ui/list_box.h"
#include "src/ui/list_view.h"
#include "src/ui/masked_edit.h"
#include "src/ui/memo.h"
#include "tests/forms/forms_fixture.h"

namespace pt::forms::test {
namespace {

using Texts = std::vector<std::string>;

// The layout has a control for each kind of list the tests translate. The form is designed with
// character set 204 and the panel with 1, and lblInner lies inside the panel, so the character set
// test can tell controls placed on the form from deeper ones.
constexpr std::string_view kTestLayout = R"(
object fmTest: Form
  Caption = "Тест"
  Font.Charset = 204
  object lblTitle: Label
    Caption = "Заголовок"
  end
  object tbsPages: TabSet
    Tabs = ["Один", "Два", "Три"]
  end
  object mmNotes: Memo
    Lines = ["первая", "вторая"]
  end
  object cbKind: ComboBox
    Style = DropDownList
    Items = ["альфа", "бета", "гамма"]
    ItemIndex = 1
  end
  object lbList: ListBox
    Items = ["x", "y"]
  end
  object rgMode: RadioGroup
    Items = ["Да", "Нет"]
  end
  object lvCalls: ListView
    Columns = ["Номер", "Время", "Сумма"]
  end
  object sbInfo: StatusBar
    Panels = ["Готов", ""]
  end
  object clbMarks: CheckListBox
    Items = ["m1", "m2"]
  end
  object edName: Edit
    Text = "ввод"
  end
  object meDate: MaskEdit
    EditMask = "!99/99/9999;1; "
  end
  object pnlInner: Panel
    Font.Charset = 1
    object lblInner: Label
      Font.Name = "Arial"
    end
  end
end
)";

class FormTranslationTest : public FormsTest {
protected:
    // A fresh test form translated from a file holding `sections` (UTF-8 source text).
    ui::Form& Translate(std::string_view sections) {
        // The file has to be in place before TranslateForm runs. Each call replaces the form, so
        // nothing carries over from an earlier translation, but a reference returned before is no
        // longer valid.
        UseTranslationFile(sections);
        form = std::make_unique<ui::Form>(app);
        form->LoadLayout(kTestLayout, "test layout");
        TranslateForm(form.get());
        return *form;
    }
    Texts Items(std::string_view control) const { return automation.State("fmTest." + std::string(control)).items; }
    std::string Caption(std::string_view control) const {
        return automation.State("fmTest." + std::string(control)).caption;
    }

    std::unique_ptr<ui::Form> form;
};

// Converts the expected texts to Windows-1251 so that they can be compared byte for byte with what
// the controls hold.
Texts W(std::initializer_list<std::string_view> utf8) {
    Texts out;
    for (std::string_view s : utf8) out.push_back(base::Utf8ToCp1251(s));
    return out;
}

struct TabsCase {
    const char* value;
    Texts tabs;
};

TEST_F(FormTranslationTest, AListValueReplacesItemsByIndexAndNeverResizesTheList) {
    // For "A, B","C" the first and last quotes go, leaving A, B","C. The split at commas then
    // gives A, B" and "C: the quote that ends an item stays, while the one that opens the last
    // item is dropped.
    const TabsCase cases[] = {
        {"One, Two, Three", {"One", "Two", "Three"}},
        {"One, Two, Three, Four", {"One", "Two", "Three"}},  // the fourth has no tab
        {"One, Two", W({"One", "Two", "Три"})},              // the third keeps its text
        {"\"Раз\",Два,\"Три\"", W({"Раз\"", "Два", "Три"})},  // outer quotes go before the split
        {"\"A, B\",\"C\"", W({"A", "B\"", "C"})},      // so a quoted first item falls apart
        {"", W({"Один", "Два", "Три"})},
    };
    for (const TabsCase& c : cases) {
        SCOPED_TRACE(c.value);
        Translate(std::string("[fmTest]\ntbsPages.Tabs=") + c.value + "\n");
        EXPECT_EQ(Items("tbsPages"), c.tabs);
    }
}

TEST_F(FormTranslationTest, EveryListKindTakesItsItems) {
    Translate(
        "[fmTest]\n"
        "mmNotes.Lines=один,два,три\n"
        "cbKind.Items=alpha,beta,gamma,delta\n"
        "lbList.Items=X\n"
        "rgMode.items=Yes,No\n"  // property names ignore letter case
        "clbMarks.Items=c1,c2\n"
        "lvCalls.LVCOLUMNS=Number,Time,Sum,Extra\n"
        "sbInfo.SBPANELS=Ready\n");
    // The memo was designed with two lines, so the third text has no line to go to.
    EXPECT_EQ(Items("mmNotes"), W({"один", "два"}));
    EXPECT_EQ(form->Get<ui::Memo>("mmNotes").Text(), "один\r\nдва"_w1251);
    EXPECT_EQ(Items("cbKind"), (Texts{"alpha", "beta", "gamma"}));
    EXPECT_EQ(automation.State("fmTest.cbKind").selected, 1);  // the selection stays
    // Item 1 changed from "бета" to "beta" and is still the selected one, so the shown text
    // follows it.
    EXPECT_EQ(automation.State("fmTest.cbKind").text, "beta");
    // The value holds one text, so the second item keeps the one it was designed with.
    EXPECT_EQ(Items("lbList"), (Texts{"X", "y"}));
    EXPECT_EQ(Items("rgMode"), (Texts{"Yes", "No"}));
    EXPECT_EQ(Items("clbMarks"), (Texts{"m1", "m2"}));  // check lists are not translated
    EXPECT_EQ(Items("lvCalls"), (Texts{"Number", "Time", "Sum"}));
    EXPECT_EQ(Items("sbInfo"), (Texts{"Ready", ""}));
}

TEST_F(FormTranslationTest, ListViewsAndStatusBarsTakeOnlyTheirOwnKeyInItsExactCase) {
    Translate(
        "[fmTest]\n"
        "lvCalls.Caption=Звонки\n"
        "lvCalls.Columns=a,b,c\n"
        "lvCalls.lvcolumns=a,b,c\n"
        "sbInfo.Panels=p\n"
        "sbInfo.sbpanels=p\n"
        "sbInfo.Visible=false\n");
    // Neither the designed property name nor the lower-case key has any effect, unlike
    // rgMode.items, where letter case did not matter.
    EXPECT_EQ(Items("lvCalls"), W({"Номер", "Время", "Сумма"}));
    EXPECT_EQ(Caption("lvCalls"), "");
    EXPECT_EQ(Items("sbInfo"), W({"Готов", ""}));
    EXPECT_TRUE(automation.State("fmTest.sbInfo").visible);
}

TEST_F(FormTranslationTest, TextPropertiesOfTheFormAndItsComponentsAreSet) {
    Translate(
        "[fmTest]\n"
        "Caption=\" Перевод \"\n"
        "lblTitle.Caption=Две\\nстроки\n"
        "edName.Text=\\tотступ\n"
        "lblMissing.Caption=никому\n"  // no such component
        "lblTitle.NoSuchProperty=x\n"
        "lblTitle.Width=500\n"  // not a text or list property
        "lblTitle.Visible=false\n"
        ".Caption=без имени\n");
    // The name after the dot is empty, which addresses the form itself. The quotes in the file
    // keep the blanks at both ends of the caption.
    EXPECT_EQ(automation.State("fmTest.").caption, " Перевод "_w1251);
    // The two characters \n in the file become a CR LF line break, and \t below becomes a tab.
    EXPECT_EQ(Caption("lblTitle"), "Две\r\nстроки"_w1251);
    const ui::Label& title = form->Get<ui::Label>("lblTitle");
    EXPECT_EQ(title.Height(), 2 * 14) << "two lines of 11-pixel text";
    EXPECT_NE(title.Width(), 500);
    EXPECT_TRUE(title.Visible());
    EXPECT_EQ(automation.State("fmTest.edName").text, "\tотступ"_w1251);
}

// Only what the operator reads is translated: a name or an edit mask is how the form works.
TEST_F(FormTranslationTest, PropertiesThatAreNotDisplayTextsAreSkipped) {
    Translate(
        "[fmTest]\n"
        "Name=fmOther\n"
        "lblTitle.Name=lblOther\n"
        "meDate.EditMask=\"!99:99;1; \"\n"
        "meDate.editmask=99\n"
        "lblTitle.Caption=taken\n");
    EXPECT_EQ(form->Name(), "fmTest");
    EXPECT_NE(form->FindComponent("lblTitle"), nullptr);
    EXPECT_EQ(form->FindComponent("lblOther"), nullptr);
    // The mask is skipped in both spellings, so letter case does not get round the rule.
    EXPECT_EQ(form->Get<ui::MaskEdit>("meDate").GetEditMask(), "!99/99/9999;1; ");
    EXPECT_EQ(Caption("lblTitle"), "taken") << "the lines after the skipped ones still count";
}

TEST_F(FormTranslationTest, CommonCharSetGoesToTheFormAndTheControlsPlacedOnIt) {
    // The form's own section is empty, so the character set is applied even when there is no text
    // to translate.
    Translate("[Common]\nCharSet=238\n[fmTest]\n");
    EXPECT_EQ(form->GetFont().charset, 238);
    // Controls() holds what is placed directly on the form. That includes pnlInner, whose designed
    // character set 1 is replaced as well.
    for (ui::Control* c : form->Controls()) EXPECT_EQ(c->GetFont().charset, 238) << c->Name();
    EXPECT_EQ(form->Get<ui::Label>("lblInner").GetFont().charset, ui::kDefaultCharset);  // not on the form itself

    // Without the key the character set is 1, even for a form designed with another.
    Translate("[fmTest]\nCaption=x\n");
    // The layout asks for 204, so the 1 found here was set by the translation.
    EXPECT_EQ(form->GetFont().charset, 1);
    EXPECT_EQ(form->Get<ui::Label>("lblTitle").GetFont().charset, 1);
}

TEST_F(FormTranslationTest, TheSectionIsTheFormsNameUnlessAnotherIsGiven) {
    UseTranslationFile("[fmTest]\nCaption=свой\n[fmOther]\nCaption=чужой\n");
    form = std::make_unique<ui::Form>(app);
    form->LoadLayout(kTestLayout, "test layout");
    TranslateForm(form.get(), "fmOther");
    EXPECT_EQ(form->Caption(), "чужой"_w1251);
    TranslateForm(form.get());
    EXPECT_EQ(form->Caption(), "свой"_w1251);
    // The "x" is a marker: an empty section name, a null form and a form without a name must all
    // leave it in place.
    form->SetCaption("x");
    TranslateForm(form.get(), "");
    TranslateForm(nullptr);
    form->SetName("");
    TranslateForm(form.get());
    EXPECT_EQ(form->Caption(), "x");
}

TEST_F(FormTranslationTest, TranslatingReloadsTheMessageTableAndClosesTheFile) {
    Translate("[Messages]\n0050=Осторожно\n[fmTest]\nCaption=y\n");
    // The key 0050 is message number 50. Message 100 is not in the file and has its built-in text
    // below.
    EXPECT_EQ(support::MessageText(50), "Осторожно"_w1251);
    // Null here is how the test sees that no translation file was left open.
    EXPECT_EQ(support::OpenTranslationIni(), nullptr);
    EXPECT_EQ(support::MessageText(100), "Конференц-связь"_w1251);
}

TEST_F(FormTranslationTest, WithoutAFileNothingChanges) {
    form = std::make_unique<ui::Form>(app);
    form->LoadLayout(kTestLayout, "test layout");
    TranslateForm(form.get());
    EXPECT_EQ(form->Caption(), "Тест"_w1251);
    // With no file at all the designed character set stays; a file that merely lacks the key would
    // have set it to 1.
    EXPECT_EQ(form->GetFont().charset, ui::kCyrillicCharset);
    EXPECT_EQ(support::MessageText(100), "Конференц-связь"_w1251);

    // A path that leads to no file has the same effect as no path.
    support::SetTranslationFilePath("/no/such/folder/pt_Service.lng");
    TranslateForm(form.get());
    EXPECT_EQ(form->Caption(), "Тест"_w1251);
}

TEST_F(FormTranslationTest, ASortedListIsReplacedByIndexAndSortedAgain) {
    form = std::make_unique<ui::Form>(app);
    form->LoadLayout(kTestLayout, "test layout");
    auto& list = form->Get<ui::ListBox>("lbList");
    list.Items().Assign(Texts{"a", "b", "c"});
    list.SetSorted(true);
    // Putting z and y at indexes 0 and 1 of a, b, c gives z, y, c, which sorts to c, y, z. Sorting
    // after each single replacement would give b, c, z and then b, y, z, so the order has to be
    // restored once, at the end.
    ApplyValue(list, "Items", "z,y");
    EXPECT_EQ(list.Items().ToVector(), (Texts{"c", "y", "z"}));
    EXPECT_TRUE(list.Sorted());
}

}  // namespace
}  // namespace pt::forms::test
