#include "src/ui/win32/window_painter.h"

#include <string>

#include "src/platform/win32/wide_text.h"
#include "src/ui/form.h"
#include "src/ui/label.h"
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

void DrawTextIn(HDC dc, const Control& control, const SystemMeasure& measure, const std::string& text, RECT r,
                UINT flags) {
    HGDIOBJ previous = SelectObject(dc, static_cast<HFONT>(measure.FontOf(control.GetFont())));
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
    if (!label.ShowAccelChar()) flags |= DT_NOPREFIX;
    if (label.WordWrap()) {
        flags |= DT_WORDBREAK;
    } else {
        flags |= DT_SINGLELINE;
        if (label.Layout() == TextLayout::Center) flags |= DT_VCENTER;
        if (label.Layout() == TextLayout::Bottom) flags |= DT_BOTTOM;
    }
    DrawTextIn(dc, label, measure, label.Text(), ToRect(label.BoundsRect()), flags);
}

void PaintShape(HDC dc, const Shape& shape, const SystemMeasure& measure) {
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
        RoundRect(dc, r.left, r.top, r.right, r.bottom, r.Width() / 4, r.Height() / 4);
        break;
    case ShapeType::Rectangle:
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        break;
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

UINT BevelEdge(Bevel bevel, bool outer) {
    if (bevel == Bevel::Raised) return outer ? BDR_RAISEDOUTER : BDR_RAISEDINNER;
    if (bevel == Bevel::Lowered) return outer ? BDR_SUNKENOUTER : BDR_SUNKENINNER;
    return 0;
}

// A caption on a frame, the frame broken behind it.
void PaintFrame(HDC dc, RECT client, const WinControl& control, const SystemMeasure& measure) {
    const int line = measure.TextExtent(control.GetFont(), "M").height;
    RECT frame = client;
    frame.top += line / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    const std::string caption = control.Text();
    if (caption.empty()) return;
    const Size extent = measure.TextExtent(control.GetFont(), caption);
    RECT text{8, 0, 8 + extent.width + 4, line};
    HBRUSH face = CreateSolidBrush(Plain(measure, control.GetColor()));
    FillRect(dc, &text, face);
    DeleteObject(face);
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
        RECT tab{left, i == selected ? 0 : 2, left + width, height};
        DrawEdge(dc, &tab, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
        DrawTextIn(dc, control, measure, tabs[std::size_t(i)], tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        left += width;
    }
    RECT body = client;
    body.top = height;
    DrawEdge(dc, &body, EDGE_RAISED, BF_RECT);
}

void PaintSelf(HDC dc, HWND window, const WinControl& control, const SystemMeasure& measure) {
    RECT client{};
    GetClientRect(window, &client);
    if (auto* panel = dynamic_cast<const Panel*>(&control)) {
        RECT r = client;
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
    HBRUSH brush = CreateSolidBrush(Plain(measure, control.GetColor()));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
}

void PaintWindow(HWND window, const WinControl& control, const SystemMeasure& measure) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    PaintSelf(dc, window, control, measure);
    for (const Control* child : control.Controls()) {
        if (!child->Visible()) continue;
        if (auto* label = dynamic_cast<const Label*>(child)) PaintLabel(dc, *label, measure);
        else if (auto* shape = dynamic_cast<const Shape*>(child)) PaintShape(dc, *shape, measure);
    }
    EndPaint(window, &ps);
}

}  // namespace pt::ui::win32
