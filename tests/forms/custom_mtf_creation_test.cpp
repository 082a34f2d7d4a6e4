// The shared form as PT_Initialize makes it: hidden, named after the blank kind, its page
// tabs hidden, its window cut to the content and shadow, scaled on narrow screens; and
// gone again after PT_Finalize.
#include <gmock/gmock.h>

#include "src/ui/label.h"
#include "src/ui/page_control.h"
#include "src/ui/panel.h"
#include "src/ui/popup_menu.h"
#include "src/ui/rich_edit.h"
#include "src/ui/tab_set.h"
#include "tests/forms/custom_mtf_fixture.h"

namespace pt::forms::test {
namespace {

using ::testing::ElementsAre;

// Inspects the form right after its creation, mostly without showing a blank: names, colours,
// sizes, menu, anchors and window region. Screen size, dpi and translation file take effect when
// the form is made, so a test that changes them has to call Restart before it reads the form. The
// sizes expected on a narrow screen are computed from the design sizes by the same ratio for each
// of them. The last test shows a stored record to get at the form's own view blank.
class CustomMTFCreation : public CustomMTFTest {};

TEST_F(CustomMTFCreation, StartsHiddenUnboundAndNamedAfterTheBlankKind) {
    TfmCustomMTF& form = Form();
    EXPECT_FALSE(form.IsVisible());
    EXPECT_EQ(form.CurrentBlank(), nullptr);
    EXPECT_EQ(form.UpdateCount(), 0);
    EXPECT_EQ(form.Name(), "fmCustomMTF");
    EXPECT_EQ(form.Caption(), "Служебный"_w1251);
    EXPECT_EQ(form.lblPaymType->Caption(), "Служебный"_w1251);
    // The window exists although it is hidden, so the handle can be given to the host before
    // anything is shown.
    EXPECT_NE(form.GetWindowHandle(), 0u);
    // Nothing was shown, so the host heard of no form.
    EXPECT_TRUE(RequestCodes({HR_FORM_SHOWN, HR_FORM_HIDDEN}).empty());
}

TEST_F(CustomMTFCreation, LayoutHasTheDesignedSettings) {
    TfmCustomMTF& form = Form();
    EXPECT_EQ(form.GetFormBorderStyle(), ui::FormBorderStyle::Dialog);
    EXPECT_EQ(form.Position(), ui::FormPosition::ScreenCenter);
    EXPECT_EQ(form.ClientWidth(), 439);
    EXPECT_EQ(form.ClientHeight(), 522);
    EXPECT_TRUE(form.KeyPreview());
    EXPECT_EQ(form.GetPopupMenu(), form.BlankMenu);
    EXPECT_EQ(form.GetFont().name, "MS Sans Serif");
    EXPECT_EQ(form.GetFont().height, -11);

    EXPECT_EQ(form.pnlRShadow->Width(), 8);
    EXPECT_EQ(form.pnlRShadow->GetColor(), ui::colors::kBlack);
    EXPECT_EQ(form.pnlBShadow->Height(), 10);
    EXPECT_EQ(form.MainPanel->GetColor(), ui::Rgb(255, 255, 224));
    EXPECT_EQ(form.MainPanel->GetFont().height, -13);
    EXPECT_EQ(form.pnlHeader->Height(), 51);
    EXPECT_EQ(form.lblSource->GetFont().name, "Wingdings");
    EXPECT_EQ(form.lblSource->GetFont().charset, ui::kSymbolCharset);
    EXPECT_EQ(form.lblSource->GetFont().height, -35);
    EXPECT_EQ(form.Panel2->Width(), 118);
    EXPECT_TRUE(form.lblPaymType->GetFont().Bold());
    EXPECT_EQ(form.Label17->Caption(), "№"_w1251);
    EXPECT_EQ(form.lblNOrder->GetFont().height, -16);
    EXPECT_EQ(form.pnlHdrFreeSpace->Width(), 167);
    EXPECT_TRUE(form.pnlHdrFreeSpace->ParentColor());
    // Follows from ParentColor: the free space takes the header's colour and needs none of its
    // own.
    EXPECT_EQ(form.pnlHdrFreeSpace->GetColor(), form.pnlHeader->GetColor());
    EXPECT_EQ(form.edHistory->GetColor(), ui::Rgb(255, 255, 240));
    EXPECT_TRUE(form.edHistory->ReadOnly());
    EXPECT_EQ(form.tbsPages->Height(), 22);
    EXPECT_EQ(form.tbsPages->SelectedColor(), ui::Rgb(255, 255, 224));
    EXPECT_EQ(form.tbsPages->BackgroundColor(), ui::Rgb(255, 255, 208));
    EXPECT_EQ(form.tbsPages->UnselectedColor(), ui::Rgb(238, 238, 238));

    // The header's parts sit side by side; the pages fill what the tab set leaves.
    EXPECT_EQ(form.Panel2->Left(), form.lblSource->Left() + form.lblSource->Width());
    EXPECT_EQ(form.pcPages->Top(), form.pnlHeader->Top() + form.pnlHeader->Height());
    EXPECT_EQ(form.tbsPages->Top(), form.pcPages->Top() + form.pcPages->Height());
}

TEST_F(CustomMTFCreation, PagesSwitchOnlyThroughTheTabSet) {
    const ui::ControlState tabs = See("tbsPages");
    // The spaces belong to the captions and are compared as well.
    EXPECT_THAT(tabs.items, ElementsAre(" Осн.поля"_w1251, " Доп.поля"_w1251, " История "_w1251));
    EXPECT_EQ(tabs.selected, 0);
    TfmCustomMTF& form = Form();
    ASSERT_EQ(form.pcPages->PageCount(), 3);
    // The pages' own tabs would be a second way to switch, past the tab set and its selected
    // index.
    for (ui::TabSheet* page : form.pcPages->Pages()) EXPECT_FALSE(page->TabVisible()) << page->Name();
    EXPECT_EQ(form.pcPages->ActivePage(), form.tsMainFields);
    EXPECT_EQ(form.pcPages->Style(), ui::TabStyle::Buttons);
    // The Tab key passes over the page control itself and goes on to the fields.
    EXPECT_FALSE(form.pcPages->TabStop());
}

TEST_F(CustomMTFCreation, BlankMenuHoldsTheCommandsWithTheirShortcuts) {
    const ui::PopupMenu& menu = *Form().BlankMenu;
    EXPECT_FALSE(menu.AutoHotkeys());
    EXPECT_FALSE(menu.AutoLineReduction());
    // Joins a menu item into one text, so a mismatch shows the whole row; the first separator
    // gives "N1|-|0".
    auto row = [](std::string_view name, std::string_view caption, int shortCut) {
        return std::string(name) + "|" + std::string(caption) + "|" + std::to_string(shortCut);
    };
    std::vector<std::string> rows;
    for (const ui::MenuItem* item : menu.Items()) rows.push_back(row(item->Name(), item->Caption(), item->ShortCutValue()));
    // ElementsAre compares the order too, so moving a command within the menu fails here.
    EXPECT_THAT(rows, ElementsAre(row("miDuplicate", "Дубль бланка"_w1251, 45), row("miArchivate", "В архив"_w1251, 35),
                                  row("miAnnulate", "Аннулировать"_w1251, 46), row("miPostpone", "Отложить"_w1251, 36),
                                  row("miCancel", "В очередь открытых"_w1251, 27), row("N1", "-", 0),
                                  row("miAttachAsA", "Привязать как А"_w1251, 16417),
                                  row("miAttachAsB", "Привязать как Б"_w1251, 16418), row("N2", "-", 0),
                                  row("miExecute", "Исполнить"_w1251, 33)));
}

TEST_F(CustomMTFCreation, ControlsKeepToTheirLeftEdge) {
    // Components also lists parts that are not controls, such as the menu; the cast skips them
    // because they have no anchors.
    for (ui::Component* c : Form().Components())
        if (auto* control = dynamic_cast<ui::Control*>(c)) {
            EXPECT_TRUE(control->Anchors() & ui::kAnchorLeft) << control->Name();
            // Anchored on both sides, a control would stretch when the form's width changes.
            EXPECT_FALSE(control->Anchors() & ui::kAnchorRight) << control->Name();
        }
}

// Caption 19 and dialog frame 3 (the headless metrics); the form 445 x 547 (439 x 522 inside).
TEST_F(CustomMTFCreation, WindowRegionLeavesTheContentAndAnOffsetShadow) {
    TfmCustomMTF& form = Form();
    // 439 inside plus a frame of 3 on either side; the height is 522 plus the caption of 19 and
    // the same two frames.
    ASSERT_EQ(form.Width(), 445);
    ASSERT_EQ(form.Height(), 547);
    // The first rectangle is the shadow, moved by 8 and 10 from the content's corner: 11, 32 to
    // 442, 544. The second is the content: 3, 22 to 435, 535. What lies outside both, such as the
    // corner to the right of the content's top, is cut from the window.
    EXPECT_THAT(form.WindowRegion(), ElementsAre(ui::Rect{3 + 8, 19 + 3 + 10, 445 - 3, 547 - 3},
                                                 ui::Rect{3, 19 + 3, 445 - 8 - 3 + 1, 547 - 10 - 3 + 1}));
}

TEST_F(CustomMTFCreation, NarrowScreenScalesTheFormByWidthOver1024) {
    // Has to come before Restart, since the scale is chosen when the form is made.
    SetScreen(800, 600, 96);
    Restart();
    TfmCustomMTF& form = Form();
    // MulDiv rounds to the nearest whole number: 439 x 800 / 1024 is 342.97 and gives 343, and the
    // height of 522 gives 408.
    EXPECT_EQ(form.ClientWidth(), ui::MulDiv(439, 800, 1024));
    EXPECT_EQ(form.ClientHeight(), ui::MulDiv(522, 800, 1024));
    EXPECT_EQ(form.pnlHeader->Height(), ui::MulDiv(51, 800, 1024));
    // The sign is kept while scaling: -11 becomes -8.59 and is rounded to -9.
    EXPECT_EQ(form.GetFont().height, ui::MulDiv(-11, 800, 1024));
    // The region follows the scaled shadow.
    const int shadowRight = form.pnlRShadow->Width();
    // Read from the form and not computed, so the region is compared with the shadow as it really
    // is, 6 by 8 here.
    const int shadowBottom = form.pnlBShadow->Height();
    EXPECT_EQ(shadowRight, ui::MulDiv(8, 800, 1024));
    EXPECT_THAT(form.WindowRegion(),
                ElementsAre(ui::Rect{3 + shadowRight, 22 + shadowBottom, form.Width() - 3, form.Height() - 3},
                            ui::Rect{3, 22, form.Width() - shadowRight - 2, form.Height() - shadowBottom - 2}));
}

TEST_F(CustomMTFCreation, WideScreenKeepsTheDesignSize) {
    // Exactly 1024 is the limit: the ratio would be 1, and the design size stays as it is.
    SetScreen(1024, 768, 96);
    Restart();
    EXPECT_EQ(Form().ClientWidth(), 439);
    EXPECT_EQ(Form().ClientHeight(), 522);
}

TEST_F(CustomMTFCreation, TranslationFileSectionOfTheFormApplies) {
    // The section bears the form's name and each key names a control and its property. The file
    // has to be in place before Restart, because the form takes it in while being made.
    UseTranslationFile("[fmCustomMTF]\nLabel17.Caption=N\nedHistory.Color=255\n");
    Restart();
    EXPECT_EQ(Form().Label17->Caption(), "N");
}

TEST_F(CustomMTFCreation, ScreenFontRuleOffStandardDpi) {
    // 120 dpi sets off the font rule, while a width of 1280 keeps the scaling for narrow screens
    // out of the picture.
    SetScreen(1280, 1024, 120);
    Restart();
    EXPECT_EQ(Form().GetFont().name, "Arial");
    // The source label draws a symbol by its character code, so in another font it would show a
    // different sign.
    EXPECT_EQ(Form().lblSource->GetFont().name, "Wingdings") << "only the bitmap font is replaced";
}

TEST_F(CustomMTFCreation, ViewBlankIsMadeThroughTheRegisteredKindOutsideTheRegistry) {
    // The form's own blank is a TestBlank with no host handle, never registered.
    plugin::tObjectManager* manager = plugin::GetObjectManager();
    ASSERT_NE(manager, nullptr);
    const pt_handle reference = CreateBlank();
    ASSERT_NE(BlankOf(reference), nullptr);
    // Showing a stored record binds the view blank, which is of the registered kind.
    Message m(21);
    const std::string text = "OrderNumber=5\r\n";
    // The text is 15 bytes long, so the message has 21 + 15 + 1 = 37.
    Message record(21 + text.size() + 1);
    record.I32(13, int(text.size())).I32(17, 21).Raw(21, text);
    // Sent to handle 0, as no registered blank is meant; the form fills its own.
    ASSERT_TRUE(host.Send(0, PM_SHOW_BLANK_RECORD, record).result);
    auto* view = dynamic_cast<TestBlank*>(Form().CurrentBlank());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Handle, 0u);
    // Handle 0 finds no object, so host messages cannot reach the view blank through the registry.
    EXPECT_EQ(manager->FindObject(view->Handle), nullptr);
}

}  // namespace
}  // namespace pt::forms::test
