// The service form as PT_Initialize makes it: the base layout with the service fields on its
// pages, placed left of the screen's middle, its panels blended into the page, its fields
// underlined, and the accelerators of its labels.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "src/base/win1251.h"
#include "src/ui/page_control.h"
#include "src/ui/panel.h"
#include "src/ui/popup_menu.h"
#include "src/ui/shape.h"
#include "src/ui/tab_set.h"
#include "tests/forms/service_mtf_form_fixture.h"

namespace pt::forms::test {
namespace {

using ::testing::ElementsAre;

// Checks the form mostly by reading its controls directly, without a blank, since the layout is
// settled when the form is created. Places, fonts, masks and parents are compared with fixed
// values. UnderlinesOf finds a field's line by its vertical place alone, leaving the tests to
// check left edge and width. A blank is shown only where visibility matters: for the form's place
// on the screen and for the accelerators, which need a form that can take the focus.
class ServiceFormLayout : public ServiceFormTest {
protected:
    // The 1-pixel shapes lying under `control` on its parent.
    static std::vector<const ui::Shape*> UnderlinesOf(const ui::Control& control) {
        std::vector<const ui::Shape*> found;
        for (const ui::Control* c : control.Parent()->Controls()) {
            const auto* shape = dynamic_cast<const ui::Shape*>(c);
            // The line may touch the control or leave one pixel between: a control at top 4 and 20
            // high ends at 24, so shapes at 24 and 25 count. The null test comes first, as the
            // cast gives null for other kinds of control.
            if (shape && shape->Height() == 1 && shape->Top() >= control.Top() + control.Height() &&
                shape->Top() <= control.Top() + control.Height() + 1)
                found.push_back(shape);
        }
        return found;
    }
};

TEST_F(ServiceFormLayout, IsTheSharedFormHiddenAndNamedAfterTheServiceBlank) {
    TfmServiceMTF& form = Form();
    EXPECT_FALSE(form.IsVisible());
    EXPECT_EQ(form.CurrentBlank(), nullptr);
    EXPECT_EQ(form.Name(), "fmServiceMTF");
    EXPECT_EQ(form.Caption(), "Служебный"_w1251) << "creation replaces the design caption";
    EXPECT_EQ(form.lblPaymType->Caption(), "Служебный"_w1251);
    EXPECT_EQ(form.ClientWidth(), 439);
    EXPECT_EQ(form.ClientHeight(), 343);
    EXPECT_EQ(form.pcPages->Height(), 250);
    // The order counts as well as the text: tests choose a page by its index, 0 for the main
    // fields and 1 for the additional ones.
    EXPECT_THAT(See("tbsPages").items, ElementsAre(" Осн.поля "_w1251, " Доп.поля "_w1251, " История "_w1251));
    EXPECT_EQ(form.meZakDur->Parent(), form.Panel5);
    EXPECT_EQ(form.lbxSLNotes->Parent(), form.GroupBox1);
    // From here up the chain runs through GroupBox3 and pnlText to the second page, so the memo
    // can be reached only with that page selected.
    EXPECT_EQ(form.mmNotes->Parent(), form.GroupBox3);
    EXPECT_EQ(form.GroupBox3->Parent(), form.pnlText);
    EXPECT_EQ(form.pnlText->Parent(), form.tsAddFields);
    EXPECT_EQ(form.pnlCalledParty->Parent(), form.tsMainFields);
}

TEST_F(ServiceFormLayout, SitsLeftOfTheScreensMiddleWhereverItIsShown) {
    struct Screen {
        int width, height;
    };
    // The form's middle goes to two fifths of the width: 512 on a screen 1280 wide, where the true
    // middle is 640, and 640 on one 1600 wide. Vertically it is centred.
    for (const Screen screen : {Screen{1280, 1024}, Screen{1600, 1200}}) {
        SCOPED_TRACE(screen.width);
        // The place is worked out when the form is made, so the old form must go before the
        // metrics change and a new one be made after. Form() is then asked again, as an earlier
        // reference would be to the old form.
        host.Finalize();
        platform::SetScreenMetrics({screen.width, screen.height, 96});
        ASSERT_TRUE(host.Initialize().result);
        TfmServiceMTF& form = Form();
        const int left = screen.width * 2 / 5 - form.Width() / 2;
        const int top = (screen.height - form.Height()) / 2;
        EXPECT_EQ(form.Left(), left);
        EXPECT_EQ(form.Top(), top);

        CreateAndShow();
        ASSERT_TRUE(form.IsVisible());
        EXPECT_EQ(form.Left(), left) << "showing keeps the place";
        EXPECT_EQ(form.Top(), top);
    }
}

TEST_F(ServiceFormLayout, FieldsHaveTheirMasksFontsAndColours) {
    TfmServiceMTF& form = Form();
    const auto bold16 = [](const ui::Control& c) { return c.GetFont().Bold() && c.GetFont().height == -16; };

    EXPECT_EQ(form.edDestPhones->BoundsRect(), ui::MakeRect(83, 4, 324, 20));
    EXPECT_EQ(form.edDestPhones->GetCharCase(), ui::CharCase::UpperCase);
    EXPECT_EQ(form.edDestPhones->GetBorderStyle(), ui::BorderStyle::None);
    EXPECT_EQ(form.edDestPhones->GetColor(), ui::colors::kWhite);
    EXPECT_EQ(form.edDestPhones->Anchors(), ui::kAnchorLeft | ui::kAnchorTop) << "creation unanchors the right";
    EXPECT_TRUE(bold16(*form.edDestPhones));

    EXPECT_EQ(form.cmbChannel->Style(), ui::ComboStyle::DropDownList);
    EXPECT_TRUE(form.cmbChannel->Sorted());
    EXPECT_EQ(form.cmbChannel->DropDownCount(), 15);
    EXPECT_TRUE(form.cmbChannel->Flat());
    EXPECT_EQ(form.cmbChannel->GetColor(), ui::colors::kWhite);
    EXPECT_TRUE(bold16(*form.cmbChannel));

    // MaxLength counts the places of the mask without the leading "!" and the parts after the
    // semicolons: 99/99/9999 gives 10, 90:00 gives 5.
    struct Masked {
        ui::MaskEdit* edit;
        const char* mask;
        int length;
        bool visible;
    };
    for (const Masked& m : {Masked{form.meOrderDate, "!99/99/9999;1; ", 10, true},
                            Masked{form.meOrderTime, "!90:00;1; ", 5, true},
                            Masked{form.meZakDur, "!999м.99с.;1; ", 9, false}}) {
        SCOPED_TRACE(m.edit->Name());
        // The mask is written in UTF-8 here, where a Cyrillic letter takes two bytes. The control
        // holds Windows-1251, one byte a letter, which is how 999м.99с. comes to 9.
        EXPECT_EQ(m.edit->GetEditMask(), base::Utf8ToCp1251(m.mask));
        EXPECT_EQ(m.edit->MaxLength(), m.length);
        EXPECT_EQ(m.edit->Visible(), m.visible);
        EXPECT_EQ(m.edit->GetBorderStyle(), ui::BorderStyle::None);
        EXPECT_EQ(m.edit->GetColor(), ui::colors::kWhite);
        EXPECT_TRUE(bold16(*m.edit));
    }
    EXPECT_EQ(form.meOrderDate->GetCharCase(), ui::CharCase::UpperCase);
    // The label goes with its hidden edit, meZakDur; a label left visible would name an empty
    // place.
    EXPECT_FALSE(form.Label14->Visible()) << "nothing shows the ordered duration";

    EXPECT_EQ(form.lbxSLNotes->GetBorderStyle(), ui::BorderStyle::None);
    EXPECT_EQ(form.lbxSLNotes->GetColor(), ui::colors::kWhite);
    EXPECT_EQ(form.lbxSLNotes->ItemHeight(), 16);
    EXPECT_EQ(form.mmNotes->GetBorderStyle(), ui::BorderStyle::None);
    EXPECT_EQ(form.mmNotes->GetFont().height, -16);
    EXPECT_EQ(form.lblMaxDuration->Alignment(), ui::TextAlignment::Center);
    EXPECT_EQ(form.lblMaxDuration->Layout(), ui::TextLayout::Center);
    EXPECT_EQ(form.pnlPayment->Height(), 54);
    EXPECT_EQ(form.pnlCalledParty->Height(), 81);
    EXPECT_EQ(form.Panel8->Width(), 153);
    EXPECT_EQ(form.Panel5->Width(), 154);
    EXPECT_EQ(form.pnlAddFields->Height(), 52);
}

TEST_F(ServiceFormLayout, PanelsBlendIntoThePageAndFieldsAreUnderlined) {
    TfmServiceMTF& form = Form();
    for (ui::Panel* panel : {form.pnlCalledParty, form.pnlServices, form.pnlPayment}) {
        SCOPED_TRACE(panel->Name());
        EXPECT_TRUE(panel->ParentColor());
        EXPECT_EQ(panel->GetColor(), panel->Parent()->GetColor());
        EXPECT_EQ(panel->GetBorderStyle(), ui::BorderStyle::None);
    }
    EXPECT_EQ(form.Panel1->GetBorderStyle(), ui::BorderStyle::None);
    EXPECT_EQ(form.pnlText->GetBorderStyle(), ui::BorderStyle::Single) << "only the named panels lose theirs";

    for (ui::Control* field : std::vector<ui::Control*>{form.edDestPhones, form.meOrderDate, form.meOrderTime}) {
        SCOPED_TRACE(field->Name());
        const auto lines = UnderlinesOf(*field);
        // Exactly one: none would make lines[0] invalid, and two would mean the field was
        // underlined twice.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->Left(), field->Left());
        EXPECT_EQ(lines[0]->Width(), field->Width());
    }
    // The channel box moved out over its frame after it was underlined at its design place.
    EXPECT_EQ(form.cmbChannel->Left(), 81);
    EXPECT_EQ(form.cmbChannel->Width(), 326);
    // The box now starts 2 pixels left of its line, 81 against 83. It is still found, because the
    // search ignores the horizontal place.
    const auto lines = UnderlinesOf(*form.cmbChannel);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->Left(), 83);
    EXPECT_EQ(lines[0]->Width(), 324);
    // The region is in the box's own coordinates and cuts 2 pixels from each side, which hides the
    // frame: 326 wide less 2 gives the right edge 324. The visible part begins at 81 + 2 = 83,
    // level with the underline.
    EXPECT_THAT(form.cmbChannel->WindowRegion(),
                ElementsAre(ui::Rect{2, 2, 324, form.cmbChannel->Height() - 2}));
}

TEST_F(ServiceFormLayout, LabelsCarryTheAcceleratorsOfTheirFields) {
    TfmServiceMTF& form = Form();
    struct Accel {
        ui::Label* label;
        const char* caption;
        ui::WinControl* target;
    };
    for (const Accel& a : {Accel{form.Label5, "&2.Телефон", form.edDestPhones},
                           Accel{form.Label12, "&7.Дата", form.meOrderDate},
                           Accel{form.Label13, "&8.Время", form.meOrderTime},
                           Accel{form.Label14, "&9.Длит.", form.meZakDur}}) {
        SCOPED_TRACE(a.caption);
        EXPECT_EQ(a.label->Caption(), base::Utf8ToCp1251(a.caption));
        EXPECT_EQ(a.label->FocusControl(), a.target);
    }
    // The group boxes have no target to compare, so their letters are tested by the key presses
    // below.
    EXPECT_EQ(form.GroupBox1->Caption(), "&Отметки"_w1251);
    EXPECT_EQ(form.GroupBox3->Caption(), "&Заметки"_w1251);

    CreateAndShow();
    struct Key {
        char ch;
        const char* focused;
    };
    // The order matters: Alt+9 comes last, with the focus already on the notes list, so staying
    // there shows that the hidden edit took nothing. The Cyrillic letter is converted first so
    // that it fits in one char.
    for (const Key k : {Key{'2', "edDestPhones"}, Key{'7', "meOrderDate"}, Key{'8', "meOrderTime"},
                        Key{"О"_w1251[0], "lbxSLNotes"}, Key{'9', "lbxSLNotes"}}) {
        SCOPED_TRACE(k.ch);
        Operator().AltChar(k.ch);
        ASSERT_NE(form.ActiveControl(), nullptr);
        EXPECT_EQ(form.ActiveControl()->Name(), k.focused) << "Alt+9 finds the hidden duration and stays";
    }
    // The memo's page must be in front before its letter can move the focus there.
    Operator().Select("tbsPages", 1);
    Operator().AltChar("З"_w1251[0]);
    EXPECT_TRUE(See("mmNotes").focused);
}

}  // namespace
}  // namespace pt::forms::test
