/*
 * Registers two container controls with the property system and works out the rectangle each
 * leaves for its aligned children. The bevel and border setters store a value and then call
 * Realign, while AlignRect derives the rectangle from the fields on each call, so no layout result
 * is kept here.
 */
#include "src/ui/panel.h"

#include <algorithm>

#include "src/ui/backend.h"

namespace pt::ui {
namespace {

// The order has to match Bevel, because the property setters cast a symbol's index straight to the
// enum.
std::vector<std::string> BevelNames() { return {"None", "Lowered", "Raised"}; }

Rect Inset(Rect r, int by) {
    r = {r.left + by, r.top + by, r.right - by, r.bottom - by};
    // Clamping to the already moved left and top gives an empty rectangle instead of an inverted
    // one: a width of 4 inset by 3 gives left 3 and right 1, which becomes 3.
    r.right = std::max(r.left, r.right);
    r.bottom = std::max(r.top, r.bottom);
    return r;
}

}  // namespace

const ClassInfo& Panel::StaticClass() {
    static const auto info = [] {
        ClassBuilder<Panel> b("Panel", &WinControl::StaticClass());
        b.Creatable()
            .Text("Caption", &Panel::Caption, &Panel::SetCaption)
            .Enumeration("BevelInner", BevelNames(), &Panel::BevelInner,
                         [](Panel& p, int v) { p.SetBevelInner(static_cast<Bevel>(v)); })
            .Enumeration("BevelOuter", BevelNames(), &Panel::BevelOuter,
                         [](Panel& p, int v) { p.SetBevelOuter(static_cast<Bevel>(v)); })
            .Integer("BevelWidth", &Panel::BevelWidth, &Panel::SetBevelWidth)
            .Integer("BorderWidth", &Panel::BorderWidth, &Panel::SetBorderWidth)
            .Enumeration("Alignment", {"Left", "Right", "Center"}, &Panel::Alignment,
                         [](Panel& p, int v) { p.SetAlignment(static_cast<TextAlignment>(v)); });
        return WithBorderProperties(b).Build();
    }();
    return *info;
}

Panel::Panel(Component* owner) : WinControl(owner) { SetBounds(0, 0, 185, 41); }

void Panel::SetBevelInner(Bevel b) {
    bevelInner_ = b;
    Realign();
}

void Panel::SetBevelOuter(Bevel b) {
    bevelOuter_ = b;
    Realign();
}

void Panel::SetBevelWidth(int w) {
    // A negative width would push the children's area out past the client rectangle.
    bevelWidth_ = std::max(0, w);
    Realign();
}

void Panel::SetBorderWidth(int w) {
    borderWidth_ = std::max(0, w);
    Realign();
}

Rect Panel::AlignRect() const {
    // With the border at 3 and both bevels showing at width 2, the inset is 3 + 2 + 2 = 7; the
    // defaults give 1.
    int inset = borderWidth_;
    if (bevelOuter_ != Bevel::None) inset += bevelWidth_;
    if (bevelInner_ != Bevel::None) inset += bevelWidth_;
    return Inset(ClientRect(), inset);
}

const ClassInfo& GroupBox::StaticClass() {
    static const auto info = ClassBuilder<GroupBox>("GroupBox", &WinControl::StaticClass())
                                 .Creatable()
                                 .Text("Caption", &GroupBox::Caption, &GroupBox::SetCaption)
                                 .Build();
    return *info;
}

GroupBox::GroupBox(Component* owner) : WinControl(owner) { SetBounds(0, 0, 185, 105); }

Rect GroupBox::AlignRect() const {
    Rect r = Inset(ClientRect(), 2);
    const Backend* backend = GetBackend();
    const int line = backend ? backend->TextExtent(GetFont(), "W").height : GetFont().PixelHeight();
    // The line height replaces the 2 pixels at the top and does not add to them. The cap at bottom
    // leaves no height, not a negative one, when the caption is taller than the box.
    r.top = std::min(r.bottom, line);
    return r;
}

}  // namespace pt::ui
