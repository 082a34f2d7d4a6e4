// Screen geometry the payment types' forms rely on: the screen-size suffix, the underline
// that stands in for an edit's frame, and the content origin the host asks for.
#include <gmock/gmock.h>

#include "src/ui/edit.h"
#include "src/ui/page_control.h"
#include "src/ui/panel.h"
#include "src/ui/shape.h"
#include "tests/forms/custom_mtf_fixture.h"

namespace pt::forms::test {
namespace {

class CustomMTFScreen : public CustomMTFTest {};

TEST_F(CustomMTFScreen, ScreenSuffixFollowsTheScreenWidth) {
    const std::pair<int, const char*> cases[] = {
        {640, "_800"},   {800, "_800"},   {1023, "_800"}, {1024, "_1024"},
        {1152, "_1024"}, {1279, "_1024"}, {1280, "_1280"}, {1920, "_1280"},
    };
    for (const auto& [width, suffix] : cases) {
        SetScreen(width, 768, 96);
        EXPECT_EQ(TfmCustomMTF::GetScreenSuffix(), suffix) << width;
    }
}

TEST_F(CustomMTFScreen, UnderlineIsAGreyLineOnePixelBelowTheControl) {
    TfmCustomMTF& form = Form();
    ui::Edit& edit = ui::Create<ui::Edit>(form, "edProbe");
    edit.SetParent(form.tsMainFields);
    edit.SetBounds(83, 4, 324, 20);
    const std::size_t owned = form.Components().size();

    TfmCustomMTF::AddUnderline(edit);

    ASSERT_EQ(form.Components().size(), owned + 1) << "owned by the control's owner";
    auto* line = dynamic_cast<ui::Shape*>(form.Components().back());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Parent(), form.tsMainFields);
    EXPECT_EQ(line->BoundsRect(), ui::MakeRect(83, 4 + 20 + 1, 324, 1));
    EXPECT_EQ(line->GetShape(), ui::ShapeType::Rectangle);
    EXPECT_EQ(line->PenColor(), ui::colors::kGray);
    EXPECT_EQ(line->BrushColor(), ui::colors::kGray);
}

TEST_F(CustomMTFScreen, UnderlineNeedsAParentAndAnOwner) {
    ui::Edit& loose = ui::Create<ui::Edit>(Form(), "edLoose");
    EXPECT_THROW(TfmCustomMTF::AddUnderline(loose), ui::UiError);
    ui::Edit orphan(nullptr);
    orphan.SetParent(Form().tsMainFields);
    EXPECT_THROW(TfmCustomMTF::AddUnderline(orphan), ui::UiError);
    orphan.SetParent(nullptr);
}

// The form is centred on the 1280 x 1024 screen: 445 x 547 at (417, 238); its client area
// starts 3 + 19 pixels in; MainPanel's flat border is 1 pixel; the origin is 3 pixels inside.
TEST_F(CustomMTFScreen, ContentOriginAnswersWhereTheContentStarts) {
    CreateAndShow();
    ASSERT_EQ(Form().ScreenBounds(), ui::MakeRect(417, 238, 445, 547));
    Message m(17);
    const Reply reply = host.Send(0, PM_GET_FORM_ORIGIN, m);
    ASSERT_TRUE(reply.result) << "code " << reply.code;
    EXPECT_EQ(reply.record.View().I32(9), 417 + 3 + 1 + 3);
    EXPECT_EQ(reply.record.View().I32(13), 238 + 22 + 1 + 3);
}

}  // namespace
}  // namespace pt::forms::test
