/*
 * Draws with GDI what the backend's own windows show. PaintWindow opens the paint, lets PaintSelf
 * draw the container's own look by its type, then draws the visible labels, shapes and images
 * among its children, later ones over earlier ones. EraseBackground fills the ground beneath all
 * this, and PaintCheckListItem draws a single list item by itself. Colours, fonts and background
 * brushes come from SystemMeasure and are not deleted here; the pens and brushes created here are.
 * Whatever is selected into a device context is swapped back before the helper returns.
 */
#include "src/ui/win32/window_painter.h"

#include <algorithm>
#include <string>

#include "src/platform/win32/wide_text.h"
#include "src/ui/form.h"
#include "src/ui/image.h"
#include "src/ui/label.h"
#include "src/ui/list_box.h"
#include "src/ui/page_control.h"
#include "src/ui/panel.h"
#include "src/ui/radio_group.h"
#include "src/ui/shape.h"
#include "src/ui/tab_set.h"
#include "src/ui/win32/system_measure.h"

namespace pt::ui::win32 {
namespace {

using platform::win32::ToWide;

COLORREF Plain(const SystemMeasure& measure, Color color) { return COLORREF(measure.ResolveColor(color)); }

RECT ToRect(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// Owns one GDI object and deletes it at the end of the scope. GDI does not delete a pen or brush
// that is still selected into a device context, so the old object must be selected back before
// this one dies. Copying is barred because two owners would delete the same handle.
class GdiObject {
public:
    explicit GdiObject(HGDIOBJ object) : object_(object) {}
    ~GdiObject() { DeleteObject(object_); }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    HGDIOBJ get() const { return object_; }

private:
    HGDIOBJ object_;
};

// Draws text in the control's font, gray when the control is disabled. The text colour and
// background mode stay changed in the device context, so each text drawn sets its own.
void DrawTextIn(HDC dc, const Control& control, const SystemMeasure& measure, const std::string& text, RECT r,
                UINT flags) {
    HGDIOBJ previous = SelectObject(dc, static_cast<HFONT>(measure.FontOf(control.GetFont())));
    // Without this, DrawTextW would fill the cells behind the letters with the context's
    // background colour.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Plain(measure, control.Enabled() ? control.GetFont().color : colors::kGrayText));
    const std::wstring wide = ToWide(text);
    DrawTextW(dc, wide.c_str(), int(wide.size()), &r, flags);
    SelectObject(dc, previous);
}

UINT AlignmentFlags(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Right:
        return DT_RIGHT;
    case TextAlignment::Center:
        return DT_CENTER;
    case TextAlignment::Left:
        break;
    }
    return DT_LEFT;
}

void PaintLabel(HDC dc, const Label& label, const SystemMeasure& measure) {
    UINT flags = AlignmentFlags(label.Alignment()) | DT_EXPANDTABS;
    // Without DT_NOPREFIX an ampersand underlines the letter after it: "R&D" would show as "RD"
    // with the D underlined.
    if (!label.ShowAccelChar()) flags |= DT_NOPREFIX;
    if (label.WordWrap()) {
        flags |= DT_WORDBREAK;
    } else {
        flags |= DT_SINGLELINE;
        // DrawTextW honours DT_VCENTER and DT_BOTTOM only together with DT_SINGLELINE, so Layout
        // counts only in this branch.
        if (label.Layout() == TextLayout::Center) flags |= DT_VCENTER;
        if (label.Layout() == TextLayout::Bottom) flags |= DT_BOTTOM;
    }
    // The label has no window of its own: its bounds are in the parent's client area, which is
    // what dc draws on.
    DrawTextIn(dc, label, measure, label.Text(), ToRect(label.BoundsRect()), flags);
}

void PaintShape(HDC dc, const Shape& shape, const SystemMeasure& measure) {
    // A pen width of 0 still draws a line one pixel wide.
    GdiObject pen(CreatePen(PS_SOLID, shape.PenWidth(), Plain(measure, shape.PenColor())));
    GdiObject brush(CreateSolidBrush(Plain(measure, shape.BrushColor())));
    HGDIOBJ oldPen = SelectObject(dc, pen.get());
    HGDIOBJ oldBrush = SelectObject(dc, brush.get());
    const Rect r = shape.BoundsRect();
    switch (shape.GetShape()) {
    case ShapeType::Ellipse:
        Ellipse(dc, r.left, r.top, r.right, r.bottom);
        break;
    case ShapeType::RoundRect:
        // The corners are rounded by an ellipse a quarter of the shape's size: a shape of 80 by 40
        // gets corners of 20 by 10.
        RoundRect(dc, r.left, r.top, r.right, r.bottom, r.Width() / 4, r.Height() / 4);
        break;
    case ShapeType::Rectangle:
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        break;
    }
    // Must come before the end of the scope, where the destructors of brush and pen delete them.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

// A system icon at its own size: centred in the image, or at its top left corner; stretched
// to fill it.
void PaintImage(HDC dc, const Image& image) {
    if (image.SystemIcon() == 0) return;
    // With a null module this is a shared system icon, so it is not destroyed after drawing.
    HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(image.SystemIcon()));
    if (!icon) return;
    const Rect r = image.BoundsRect();
    int width = GetSystemMetrics(SM_CXICON), height = GetSystemMetrics(SM_CYICON);
    int left = r.left, top = r.top;
    if (image.Stretch()) {
        width = r.Width();
        height = r.Height();
    } else if (image.Center()) {
        // An image 100 wide moves a 32 pixel icon right by 34. One only 20 wide gives -6, so the
        // icon sticks out on both sides.
        left += (r.Width() - width) / 2;
        top += (r.Height() - height) / 2;
    }
    DrawIconEx(dc, left, top, icon, width, height, 0, nullptr, DI_NORMAL);
}

// Answers 0 for no bevel, which PaintSelf takes as nothing to draw.
UINT BevelEdge(Bevel bevel, bool outer) {
    if (bevel == Bevel::Raised) return outer ? BDR_RAISEDOUTER : BDR_RAISEDINNER;
    if (bevel == Bevel::Lowered) return outer ? BDR_SUNKENOUTER : BDR_SUNKENINNER;
    return 0;
}

// A caption on a frame, the frame broken behind it.
void PaintFrame(HDC dc, RECT client, const WinControl& control, const SystemMeasure& measure) {
    // The height of a line is measured on a fixed letter, so the frame sits at the same height
    // with an empty caption. For a line of 16 the frame starts at 8, level with the caption's
    // middle.
    const int line = measure.TextExtent(control.GetFont(), "M").height;
    RECT frame = client;
    frame.top += line / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    const std::string caption = control.Text();
    if (caption.empty()) return;
    const Size extent = measure.TextExtent(control.GetFont(), caption);
    // Two pixels are left free on each side of the text: a caption 50 wide clears 8 to 62 and is
    // written from 10. The fill has to follow DrawEdge, since it wipes out the piece of frame
    // behind the caption.
    RECT text{8, 0, 8 + extent.width + 4, line};
    FillRect(dc, &text, static_cast<HBRUSH>(measure.BrushOf(control.GetColor())));
    text.left += 2;
    DrawTextIn(dc, control, measure, caption, text, DT_LEFT | DT_SINGLELINE);
}

// A row of tabs, the selected one raised.
void PaintTabs(HDC dc, RECT client, const std::vector<std::string>& tabs, int selected, const WinControl& control,
               const SystemMeasure& measure) {
    const int height = measure.TextExtent(control.GetFont(), "M").height + 6;
    int left = 2;
    for (int i = 0; i < int(tabs.size()); ++i) {
        const int width = measure.TextExtent(control.GetFont(), tabs[std::size_t(i)]).width + 12;
        // The selected tab starts at the top and the others 2 pixels lower. A selected index
        // outside the list, such as -1, leaves them all low.
        RECT tab{left, i == selected ? 0 : 2, left + width, height};
        // No bottom edge is drawn, so the tab stays open towards the body below it.
        DrawEdge(dc, &tab, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
        DrawTextIn(dc, control, measure, tabs[std::size_t(i)], tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        left += width;
    }
    RECT body = client;
    body.top = height;
    DrawEdge(dc, &body, EDGE_RAISED, BF_RECT);
}

// Draws only what the container adds to its background. A type not named here, such as a form,
// gets nothing.
void PaintSelf(HDC dc, HWND window, const WinControl& control, const SystemMeasure& measure) {
    RECT client{};
    GetClientRect(window, &client);
    if (auto* panel = dynamic_cast<const Panel*>(&control)) {
        RECT r = client;
        // BF_ADJUST shrinks r by the edge just drawn, so the inner bevel lands inside the outer
        // one and the caption is placed in what remains.
        if (UINT outer = BevelEdge(panel->BevelOuter(), true)) DrawEdge(dc, &r, outer, BF_RECT | BF_ADJUST);
        if (UINT inner = BevelEdge(panel->BevelInner(), false)) DrawEdge(dc, &r, inner, BF_RECT | BF_ADJUST);
        DrawTextIn(dc, control, measure, panel->Text(), r,
                   AlignmentFlags(panel->Alignment()) | DT_VCENTER | DT_SINGLELINE);
    } else if (dynamic_cast<const GroupBox*>(&control) || dynamic_cast<const RadioGroup*>(&control)) {
        PaintFrame(dc, client, control, measure);
    } else if (auto* tabSet = dynamic_cast<const TabSet*>(&control)) {
        std::vector<std::string> tabs;
        for (int i = 0; i < tabSet->Tabs().Count(); ++i) tabs.push_back(tabSet->Tabs()[i]);
        PaintTabs(dc, client, tabs, tabSet->TabIndex(), control, measure);
    } else if (auto* pages = dynamic_cast<const PageControl*>(&control)) {
        std::vector<std::string> tabs;
        int selected = -1;
        for (const Control* child : pages->Controls())
            if (auto* sheet = dynamic_cast<const TabSheet*>(child)) {
                // Taken before the push, the size is the index this sheet's caption is about to
                // get. Children that are not sheets are not counted, so the index fits tabs and
                // not Controls().
                if (sheet == pages->ActivePage()) selected = int(tabs.size());
                tabs.push_back(sheet->Text());
            }
        PaintTabs(dc, client, tabs, selected, control, measure);
    }
}

}  // namespace

void EraseBackground(HDC dc, HWND window, const WinControl& control, const SystemMeasure& measure) {
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(measure.BrushOf(control.GetColor())));
}

void PaintWindow(HWND window, const WinControl& control, const SystemMeasure& measure) {
    PAINTSTRUCT ps{};
    // BeginPaint marks the window's update region as painted; without it Windows would keep
    // sending WM_PAINT. If the background is due for erasing, it sends WM_ERASEBKGND first, so the
    // fill lies under everything drawn here.
    HDC dc = BeginPaint(window, &ps);
    PaintSelf(dc, window, control, measure);
    for (const Control* child : control.Controls()) {
        if (!child->Visible()) continue;
        // Children of other kinds fall through all three tests and are not drawn here.
        if (auto* label = dynamic_cast<const Label*>(child)) PaintLabel(dc, *label, measure);
        else if (auto* shape = dynamic_cast<const Shape*>(child)) PaintShape(dc, *shape, measure);
        else if (auto* image = dynamic_cast<const Image*>(child)) PaintImage(dc, *image);
    }
    EndPaint(window, &ps);
}

void PaintCheckListItem(const DRAWITEMSTRUCT& item, const CheckListBox& list, const SystemMeasure& measure) {
    HDC dc = item.hDC;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(dc, &item.rcItem,
             static_cast<HBRUSH>(measure.BrushOf(selected ? colors::kHighlight : list.GetColor())));
    // Windows sends the id -1 for an empty list that has the focus, and the cast to int makes it
    // negative. An id past the framework's items has no text or mark to read, so only the focus is
    // shown.
    if (int(item.itemID) < 0 || int(item.itemID) >= list.Items().Count()) {
        if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
        return;
    }
    const int index = int(item.itemID);
    // The mark's box where a click toggles it.
    const int side = std::min<int>(CheckListBox::kCheckBoxWidth - 4, item.rcItem.bottom - item.rcItem.top - 2);
    // Centres the mark in the item: for an item from 100 to 120 and a side of 13, top is 103.
    const int top = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - side) / 2;
    RECT box{item.rcItem.left + 2, top, item.rcItem.left + 2 + side, top + side};
    DrawFrameControl(dc, &box, DFC_BUTTON,
                     DFCS_BUTTONCHECK | DFCS_FLAT | (list.Checked(index) ? DFCS_CHECKED : 0) |
                         (list.Enabled() ? 0 : DFCS_INACTIVE));
    RECT text = item.rcItem;
    text.left += CheckListBox::kCheckBoxWidth + 2;
    HGDIOBJ previous = SelectObject(dc, static_cast<HFONT>(measure.FontOf(list.GetFont())));
    SetBkMode(dc, TRANSPARENT);
    // Disabled is asked first, so a selected item of a disabled list is written in gray too.
    const Color ink = !list.Enabled() ? colors::kGrayText : selected ? colors::kHighlightText : list.GetFont().color;
    SetTextColor(dc, Plain(measure, ink));
    const std::wstring wide = ToWide(list.Items()[index]);
    DrawTextW(dc, wide.c_str(), int(wide.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, previous);
    // DrawFocusRect inverts pixels, so a second call on the same rectangle would remove it. It
    // comes last, once, over the fresh fill.
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
}

}  // namespace pt::ui::win32
