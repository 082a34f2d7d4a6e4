/*
 * Checks where controls end up in pixels: alignment, anchors, frames, coordinate conversion,
 * scaling and text measuring. The fixture gives the form a known client area of 400 by 300 and a
 * known place on the screen, so the expected rectangles can be worked out by hand. Label sizes
 * depend on the text metrics of the headless backend, which two tests at the end check directly
 * without a form.
 */
#include <gtest/gtest.h>

#include "src/ui/edit.h"
#include "src/ui/headless_backend.h"
#include "src/ui/label.h"
#include "src/ui/panel.h"
#include "tests/ui/ui_fixture.h"

namespace pt::ui::test {
namespace {

class GeometryTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form.SetFormBorderStyle(FormBorderStyle::Dialog);
        // The border style is set before the client size, and the position last. The width and
        // height passed to SetBounds are the outer ones that follow from the client size, so
        // moving the form leaves the client area alone.
        form.SetClientWidth(400);
        form.SetClientHeight(300);
        form.SetBounds(100, 50, form.Width(), form.Height());
    }

    Panel& AddPanel(std::string_view name, Align align, int size, WinControl* parent = nullptr) {
        auto& p = Create<Panel>(form, name);
        // The size is set before the alignment, which keeps just the part it needs: the height for
        // Top and Bottom, the width for Left and Right, neither for Client.
        p.SetBounds(0, 0, size, size);
        p.SetParent(parent ? parent : &form);
        p.SetAlign(align);
        return p;
    }

    Form form{app};
};

TEST_F(GeometryTest, AlignedControlsShareTheClientAreaInOrder) {
    auto& top = AddPanel("top", Align::Top, 50);
    auto& bottom = AddPanel("bottom", Align::Bottom, 20);
    auto& left = AddPanel("left", Align::Left, 30);
    auto& right = AddPanel("right", Align::Right, 40);
    auto& client = AddPanel("client", Align::Client, 5);
    auto& top2 = AddPanel("top2", Align::Top, 10);  // added last, still stacks under the first

    EXPECT_EQ(top.BoundsRect(), MakeRect(0, 0, 400, 50));
    EXPECT_EQ(top2.BoundsRect(), MakeRect(0, 50, 400, 10));
    EXPECT_EQ(bottom.BoundsRect(), MakeRect(0, 280, 400, 20));
    EXPECT_EQ(left.BoundsRect(), MakeRect(0, 60, 30, 220));
    EXPECT_EQ(right.BoundsRect(), MakeRect(360, 60, 40, 220));
    // What the others leave: 400 - 30 - 40 = 330 wide and 300 - 60 - 20 = 220 high. Top and bottom
    // panels take the full width first, whatever the order of creation, then left and right share
    // the height between them.
    EXPECT_EQ(client.BoundsRect(), MakeRect(30, 60, 330, 220));

    top.SetVisible(false);
    EXPECT_EQ(top2.BoundsRect(), MakeRect(0, 0, 400, 10)) << "a hidden control gives up its room";
    form.SetClientHeight(400);
    // With the first panel hidden and 100 pixels more height, the client panel starts at 10 and
    // gets 400 - 10 - 20 = 370.
    EXPECT_EQ(client.BoundsRect(), MakeRect(30, 10, 330, 370));
}

TEST_F(GeometryTest, PanelBevelsAndBordersNarrowTheAlignArea) {
    auto& outer = AddPanel("outer", Align::Client, 0);
    outer.SetBorderWidth(2);
    outer.SetBevelOuter(Bevel::Raised);
    outer.SetBevelInner(Bevel::Lowered);
    outer.SetBorderStyle(BorderStyle::Single);  // 3-D: 2 pixels of frame outside the client area
    auto& inner = AddPanel("inner", Align::Client, 0, &outer);
    EXPECT_EQ(outer.ClientSize(), (Size{396, 296}));
    // The offset of 4 is one pixel for each of the two bevels plus the border width of 2. It
    // counts from the client area, so 396 - 8 = 388 and 296 - 8 = 288.
    EXPECT_EQ(inner.BoundsRect(), MakeRect(4, 4, 388, 288));
}

TEST_F(GeometryTest, AnchorsFollowTheParentsSize) {
    auto& panel = AddPanel("panel", Align::None, 200);
    auto& stretch = Create<Edit>(form, "stretch");
    auto& moveRight = Create<Edit>(form, "moveRight");
    auto& moveDown = Create<Edit>(form, "moveDown");
    auto& fixed = Create<Edit>(form, "fixed");
    for (Edit* e : {&stretch, &moveRight, &moveDown, &fixed}) {
        e->SetParent(&panel);
        e->SetBounds(10, 10, 100, 20);
    }
    stretch.SetAnchors(kAnchorLeft | kAnchorTop | kAnchorRight);
    moveRight.SetAnchors(kAnchorTop | kAnchorRight);
    moveDown.SetAnchors(kAnchorLeft | kAnchorBottom);

    // The panel grows by 50 to the right and 30 downwards. Anchored to both sides, an edit gets 50
    // wider; to the right only, it moves 50; to the bottom only, it moves 30 down; by default it
    // stays.
    panel.SetBounds(0, 0, 250, 230);

    EXPECT_EQ(stretch.BoundsRect(), MakeRect(10, 10, 150, 20));
    EXPECT_EQ(moveRight.BoundsRect(), MakeRect(60, 10, 100, 20));
    EXPECT_EQ(moveDown.BoundsRect(), MakeRect(10, 40, 100, 20));
    EXPECT_EQ(fixed.BoundsRect(), MakeRect(10, 10, 100, 20));
}

TEST_F(GeometryTest, ClientScreenAndWindowCoordinates) {
    // Dialog frame 3, caption 19: the client area starts 3 right and 22 down of the window.
    EXPECT_EQ(form.BoundsRect(), MakeRect(100, 50, 406, 325));
    EXPECT_EQ(form.ClientOrigin(), (Point{103, 72}));
    auto& panel = AddPanel("panel", Align::None, 100);
    panel.SetBounds(10, 20, 100, 100);
    panel.SetBorderStyle(BorderStyle::Single);
    panel.SetFlat(true);  // 1 pixel
    EXPECT_EQ(panel.ScreenBounds(), MakeRect(113, 92, 100, 100));
    // The panel starts at 113, 92 on the screen and its frame takes one pixel, so client point 3,
    // 3 lies at 113 + 1 + 3 = 117 and 92 + 1 + 3 = 96.
    EXPECT_EQ(panel.ClientToScreen({3, 3}), (Point{117, 96}));
    EXPECT_EQ(panel.ScreenToClient({117, 96}), (Point{3, 3}));
}

TEST_F(GeometryTest, ScaleByShrinksBoundsAndFontsButNotAnchorsTwice) {
    auto& panel = AddPanel("panel", Align::Top, 100);
    auto& edit = Create<Edit>(form, "edit");
    edit.SetParent(&panel);
    edit.SetBounds(100, 10, 200, 21);
    // The right anchor is the point of the test. The panel loses 87 pixels of width by scaling,
    // and if the anchor followed that as well, the edit would shrink a second time.
    edit.SetAnchors(kAnchorLeft | kAnchorTop | kAnchorRight);
    Font big = edit.GetFont();
    big.height = -16;
    edit.SetFont(big);

    // The factor is 0.78125, with results rounded to the nearest whole number and halves away from
    // zero: 400 gives 312.5 and so 313, a font height of -16 gives -12.5 and so -13, and the
    // edit's width of 200 gives 156.
    form.ScaleBy(800, 1024);

    EXPECT_EQ(form.ClientWidth(), 313);
    EXPECT_EQ(form.ClientHeight(), 234);
    EXPECT_EQ(form.GetFont().height, -9);
    EXPECT_EQ(panel.BoundsRect(), MakeRect(0, 0, 313, 78));
    EXPECT_EQ(edit.BoundsRect(), MakeRect(78, 8, 156, 16));
    EXPECT_EQ(edit.GetFont().height, -13);
}

TEST_F(GeometryTest, WindowRegionIsRecorded) {
    form.SetWindowRegion({MakeRect(3, 22, 390, 280), MakeRect(11, 30, 395, 294)});
    ASSERT_EQ(form.WindowRegion().size(), 2u);
    EXPECT_EQ(form.WindowRegion()[1], MakeRect(11, 30, 395, 294));
}

TEST_F(GeometryTest, LabelsSizeThemselvesToTheirText) {
    auto& label = Create<Label>(form, "label");
    label.SetParent(&form);  // MS Sans Serif -11: characters 7 wide, lines 14 high
    label.SetCaption("&abc");
    EXPECT_EQ(label.Width(), 21) << "the accelerator mark takes no room";
    EXPECT_EQ(label.Height(), 14);

    label.SetWordWrap(true);
    label.SetWidth(50);
    // Seven characters fit into 50 pixels, so "aaa bbb" takes 49 and "ccc" goes to a second line.
    // While wrapping, the label keeps its width and adjusts the height only.
    label.SetCaption("aaa bbb ccc");
    EXPECT_EQ(label.Width(), 50);
    EXPECT_EQ(label.Height(), 28);
}

TEST(HeadlessMetricsTest, CharactersAndLinesFollowTheFontHeight) {
    HeadlessBackend backend;
    Font font;
    for (auto [height, width, line] : {std::tuple{11, 7, 14}, {13, 8, 17}, {15, 9, 19}, {16, 10, 20}}) {
        // Font heights are negative when they give the height of the characters rather than of the
        // whole line.
        font.height = -height;
        EXPECT_EQ(backend.TextExtent(font, "ab"), (Size{2 * width, line})) << height;
    }
}

TEST(HeadlessMetricsTest, MeasuringWrapsExpandsTabsAndBreaksLines) {
    HeadlessBackend backend;
    Font font;  // 7 x 14
    // Empty text is still one line high.
    EXPECT_EQ(backend.MeasureText(font, "", 100, kTextWordBreak), (Size{0, 14}));
    EXPECT_EQ(backend.MeasureText(font, "one two three", 70, kTextWordBreak), (Size{49, 28}));
    // A word longer than the limit is not split: its 21 characters make the result 147 wide,
    // although 70 was asked for, and x wraps to the next line.
    EXPECT_EQ(backend.MeasureText(font, "averyveryverylongword x", 70, kTextWordBreak), (Size{147, 28}));
    // The tab runs to column 8, so b is the ninth character: 9 * 7 = 63. Without the flag it
    // counts as one plain character.
    EXPECT_EQ(backend.MeasureText(font, "a\tb", 0, kTextExpandTabs), (Size{63, 14}));
    EXPECT_EQ(backend.MeasureText(font, "a\tb", 0, 0), (Size{21, 14}));
    EXPECT_EQ(backend.MeasureText(font, "ab\r\ncde\nf", 1000, kTextWordBreak), (Size{21, 42}));
}

}  // namespace
}  // namespace pt::ui::test
