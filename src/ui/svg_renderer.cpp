/*
 * Draws a form and its controls as an SVG document, in pixels relative to the corner of the form's
 * window. RenderSvg builds a Painter, whose Paint writes the frame and then walks the control
 * tree: Children picks the visible controls, Control1 opens a group, Body chooses the drawing by
 * run-time type, and Control1 goes on to the children. All output goes to one stream in paint
 * order, so what is written later lies on top. Texts are measured by the backend and converted
 * from CP1251 to UTF-8 as they are written.
 */
#include "src/ui/svg_renderer.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "src/base/win1251.h"
#include "src/ui/accelerator.h"
#include "src/ui/application.h"
#include "src/ui/button.h"
#include "src/ui/combo_box.h"
#include "src/ui/edit.h"
#include "src/ui/form.h"
#include "src/ui/image.h"
#include "src/ui/label.h"
#include "src/ui/list_box.h"
#include "src/ui/list_view.h"
#include "src/ui/page_control.h"
#include "src/ui/panel.h"
#include "src/ui/radio_group.h"
#include "src/ui/rich_edit.h"
#include "src/ui/shape.h"
#include "src/ui/status_bar.h"
#include "src/ui/tab_set.h"

namespace pt::ui {
namespace {

// Works byte by byte, which UTF-8 allows: each byte of a multi-byte character is 0x80 or above and
// so matches none of the cases. The quote is escaped too because results also go into attribute
// values, such as a control's name in id.
std::string Escape(std::string_view utf8) {
    std::string out;
    // A char may be signed, so the control character test casts first; otherwise a byte such as
    // 0xD0 would be negative, count as less than 32 and turn into a space.
    for (char c : utf8) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                // Control characters are not allowed in XML text.
                if (static_cast<unsigned char>(c) < 32 && c != '\t') out += ' ';
                else out += c;
        }
    }
    return out;
}

// Paints one form once: out_ gathers the document and is not reset, so each picture takes a new
// Painter. Form and backend are held by reference and must outlive it.
class Painter {
public:
    Painter(const Form& form, const Backend& backend) : form_(form), backend_(backend) {}

    std::string Paint() {
        const Rect window = form_.ScreenBounds();
        // Must come before any drawing, as Local and the painters subtract it from screen
        // positions. With a window at (100, 50), a control at screen (110, 80) is drawn at (10,
        // 30).
        origin_ = {window.left, window.top};
        out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << window.Width() << "\" height=\""
             << window.Height() << "\" viewBox=\"0 0 " << window.Width() << ' ' << window.Height() << "\">\n";
        // Without a region no clip path is written, since an empty one would hide the whole
        // drawing. The region's rectangles are used as they are, so they count from the window's
        // corner.
        const bool clipped = !form_.WindowRegion().empty();
        if (clipped) {
            out_ << "<clipPath id=\"window-region\">";
            for (const Rect& r : form_.WindowRegion()) RectTag(r, "");
            out_ << "</clipPath>\n<g clip-path=\"url(#window-region)\">\n";
        }
        Frame();
        Children(form_);
        // Drawn after the controls so that none covers it, and before the clip group closes, so
        // the region cuts it too. It lies 2 pixels outside the control on each side, hence the 4
        // added to width and height.
        if (const WinControl* focused = form_.ActiveControl(); focused && focused->Showing()) {
            const Rect r = Local(*focused);
            out_ << "<rect class=\"focus\" x=\"" << r.left - 2 << "\" y=\"" << r.top - 2 << "\" width=\""
                 << r.Width() + 4 << "\" height=\"" << r.Height() + 4
                 << "\" fill=\"none\" stroke=\"#0000FF\" stroke-width=\"1\" stroke-dasharray=\"3,2\"/>\n";
        }
        if (clipped) out_ << "</g>\n";
        out_ << "</svg>\n";
        return out_.str();
    }

private:
    // The backend resolves the colour before it is split into channels. The buffer fits exactly: a
    // hash sign, six hex digits and the terminating zero.
    std::string Css(Color c) const {
        const Color rgb = backend_.ResolveColor(c);
        char buf[8];
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
        return buf;
    }

    Rect Local(const Control& c) const { return c.ScreenBounds().Offset(-origin_.x, -origin_.y); }

    // Ends without a line break; callers that want one add it. The style text goes in as raw
    // attributes and must be escaped already.
    void RectTag(const Rect& r, const std::string& style) {
        out_ << "<rect x=\"" << r.left << "\" y=\"" << r.top << "\" width=\"" << r.Width() << "\" height=\""
             << r.Height() << "\" " << style << "/>";
    }

    void Box(const Rect& r, Color fill, const char* stroke = nullptr) {
        RectTag(r, "fill=\"" + Css(fill) + "\"" +
                       (stroke ? std::string(" stroke=\"") + stroke + "\" stroke-width=\"1\"" : ""));
        out_ << '\n';
    }

    // One line of text with its top-left corner at (x, y); anchor "start", "middle", "end".
    void Text(int x, int y, std::string_view cp1251, const Font& font, Color color = 0xFFFFFFFF,
              const char* anchor = "start", bool accelerator = false) {
        int underlined = -1;
        const std::string shown = accelerator ? StripAccelerator(cp1251, &underlined) : std::string(cp1251);
        const int line = backend_.TextExtent(font, "W").height;
        // SVG places text by its baseline, so the top edge y is moved down by four fifths of the
        // line height: 16 pixels give 64 / 5 = 12. The colour 0xFFFFFFFF stands for the font's own
        // colour.
        out_ << "<text x=\"" << x << "\" y=\"" << y + line * 4 / 5 << "\" font-family=\"" << Escape(font.name)
             << "\" font-size=\"" << font.PixelHeight() << "px\"" << (font.Bold() ? " font-weight=\"bold\"" : "")
             << (font.style & kFontItalic ? " font-style=\"italic\"" : "") << " fill=\""
             << Css(color == 0xFFFFFFFF ? font.color : color) << "\" text-anchor=\"" << anchor
             << "\" xml:space=\"preserve\">";
        if (underlined >= 0) {
            // Cut before conversion, since CP1251 has one byte per character and the index counts
            // bytes there. In UTF-8 a Cyrillic letter takes two bytes, and the same index could
            // split one.
            const std::size_t u = std::size_t(underlined);
            out_ << Escape(base::Cp1251ToUtf8(shown.substr(0, u))) << "<tspan text-decoration=\"underline\">"
                 << Escape(base::Cp1251ToUtf8(shown.substr(u, 1))) << "</tspan>"
                 << Escape(base::Cp1251ToUtf8(shown.substr(u + 1)));
        } else {
            out_ << Escape(base::Cp1251ToUtf8(shown));
        }
        out_ << "</text>\n";
    }

    int LineHeight(const Font& font) const { return backend_.TextExtent(font, "W").height; }

    void Frame() {
        const Rect window = form_.ScreenBounds().Offset(-origin_.x, -origin_.y);
        const Insets f = form_.FrameInsets();
        Box(window, colors::kButtonFace, "#404040");
        // A top inset larger than the left one means that there is a caption bar. With insets of 4
        // and 23 the bar runs from y = 4 to 22, and the client area starts at 23.
        if (f.top > f.left) {
            const Rect bar{f.left, f.left, window.right - f.right, f.top - 1};
            Box(bar, colors::kActiveCaption);
            // Captions use the system's caption font, whatever the form's font.
            Font captionFont;
            captionFont.style = kFontBold;
            Text(bar.left + 4, bar.top + 2, form_.Caption(), captionFont, colors::kCaptionText);
        }
        Box({f.left, f.top, window.right - f.right, window.bottom - f.bottom}, form_.GetColor());
    }

    void Children(const WinControl& parent) {
        // The list order is the paint order: a later sibling covers an earlier one. Skipping a
        // hidden control skips its whole subtree.
        for (const Control* c : parent.Controls())
            if (c->Visible()) Control1(*c);
    }

    void Control1(const Control& c) {
        out_ << "<g id=\"" << Escape(c.Name()) << "\" class=\"" << Escape(c.Class().Name()) << "\">\n";
        Body(c);
        if (auto* w = dynamic_cast<const WinControl*>(&c)) Children(*w);
        out_ << "</g>\n";
    }

    const char* BorderStroke(const WinControl& w) const {
        if (w.GetBorderStyle() == BorderStyle::None) return nullptr;
        return w.Flat() ? "#808080" : "#404040";
    }

    void Body(const Control& c) {
        const Rect r = Local(c);
        const Font& font = c.GetFont();
        if (auto* label = dynamic_cast<const Label*>(&c)) return PaintLabel(*label, r);
        if (auto* image = dynamic_cast<const Image*>(&c)) return PaintImage(*image, r);
        if (auto* shape = dynamic_cast<const Shape*>(&c)) return PaintShape(*shape, r);
        // Throws std::bad_cast for anything that is not a WinControl, so a new type derived
        // straight from Control needs its own branch above, as Label, Image and Shape have.
        auto& w = dynamic_cast<const WinControl&>(c);
        if (auto* button = dynamic_cast<const Button*>(&c)) {
            Box(r, colors::kButtonFace, button->Default() ? "#000000" : "#808080");
            Text(r.left + r.Width() / 2, r.top + (r.Height() - LineHeight(font)) / 2, c.Caption(), font, 0xFFFFFFFF,
                 "middle", true);
            return;
        }
        if (auto* radio = dynamic_cast<const RadioButton*>(&c)) {
            const int cy = r.top + r.Height() / 2;
            out_ << "<circle cx=\"" << r.left + 6 << "\" cy=\"" << cy << "\" r=\"5\" fill=\"#FFFFFF\" stroke=\"#404040\"/>\n";
            if (radio->Checked())
                out_ << "<circle cx=\"" << r.left + 6 << "\" cy=\"" << cy << "\" r=\"2\" fill=\"#000000\"/>\n";
            Text(r.left + 16, cy - LineHeight(font) / 2, c.Caption(), font, 0xFFFFFFFF, "start", true);
            return;
        }
        if (auto* group = dynamic_cast<const GroupBox*>(&c)) {
            // The frame starts half a line down, level with the middle of the caption. A box in
            // the group's colour then breaks the frame, and the caption goes on top. With a line
            // of 16 and a caption 40 wide, the frame starts at 8, the box spans left + 6 to left +
            // 50 and the text left + 8 to left + 48.
            const int line = LineHeight(font);
            RectTag({r.left, r.top + line / 2, r.right, r.bottom},
                    "fill=\"" + Css(c.GetColor()) + "\" stroke=\"#808080\"");
            out_ << '\n';
            Box({r.left + 6, r.top, r.left + 10 + backend_.TextExtent(font, StripAccelerator(group->Caption())).width,
                 r.top + line},
                c.GetColor());
            Text(r.left + 8, r.top, group->Caption(), font, 0xFFFFFFFF, "start", true);
            return;
        }
        if (auto* radios = dynamic_cast<const RadioGroup*>(&c)) {
            Box(r, c.GetColor(), "#808080");
            Text(r.left + 8, r.top, c.Caption(), font, 0xFFFFFFFF, "start", true);
            const int line = LineHeight(font);
            for (int i = 0; i < radios->Items().Count(); ++i) {
                const int y = r.top + line + 4 + i * (line + 4);
                out_ << "<circle cx=\"" << r.left + 14 << "\" cy=\"" << y + line / 2
                     << "\" r=\"5\" fill=\"#FFFFFF\" stroke=\"#404040\"/>\n";
                if (radios->ItemIndex() == i)
                    out_ << "<circle cx=\"" << r.left + 14 << "\" cy=\"" << y + line / 2 << "\" r=\"2\" fill=\"#000000\"/>\n";
                Text(r.left + 24, y, radios->Items()[i], font);
            }
            return;
        }
        // The types below share this background and border and draw their contents over it. A type
        // that matches no branch is left as this plain box.
        Box(r, c.GetColor(), BorderStroke(w));
        if (auto* panel = dynamic_cast<const Panel*>(&c)) return PaintPanel(*panel, r);
        // Taken ahead of the CustomEdit branch, which writes the whole text as a single line; a
        // RichEdit comes this way too.
        if (auto* memo = dynamic_cast<const Memo*>(&c)) return PaintMemo(*memo, r);
        if (auto* edit = dynamic_cast<const CustomEdit*>(&c)) {
            const Point o = w.ClientOrigin();
            Text(o.x - origin_.x + 2, o.y - origin_.y + 1, edit->EditText(), font);
            return;
        }
        if (auto* combo = dynamic_cast<const ComboBox*>(&c)) return PaintCombo(*combo, r);
        if (auto* list = dynamic_cast<const ListBox*>(&c)) return PaintList(*list);
        if (auto* tabs = dynamic_cast<const TabSet*>(&c)) return PaintTabSet(*tabs, r);
        if (auto* pages = dynamic_cast<const PageControl*>(&c)) return PaintPages(*pages, r);
        if (auto* view = dynamic_cast<const ListView*>(&c)) return PaintCells(view->Columns(), r, font, 20);
        if (auto* status = dynamic_cast<const StatusBar*>(&c)) return PaintCells(status->Panels(), r, font, r.Height());
    }

    void PaintLabel(const Label& label, const Rect& r) {
        if (const WinControl* parent = label.Parent(); !parent || parent->GetColor() != label.GetColor())
            Box(r, label.GetColor());
        const Font& font = label.GetFont();
        const int line = LineHeight(font);
        const char* anchor = label.Alignment() == TextAlignment::Center  ? "middle"
                             : label.Alignment() == TextAlignment::Right ? "end"
                                                                         : "start";
        const int x = label.Alignment() == TextAlignment::Center  ? r.left + r.Width() / 2
                      : label.Alignment() == TextAlignment::Right ? r.right
                                                                  : r.left;
        const std::vector<std::string> lines = Wrapped(label, r.Width());
        int y = r.top;
        // With a height of 60 and three lines of 16 the text starts (60 - 48) / 2 = 6 down. Text
        // taller than the label gives a negative offset and begins above it.
        if (label.Layout() == TextLayout::Center) y += (r.Height() - line * int(lines.size())) / 2;
        if (label.Layout() == TextLayout::Bottom) y += r.Height() - line * int(lines.size());
        for (const std::string& text : lines) {
            Text(x, y, text, font, 0xFFFFFFFF, anchor, label.ShowAccelChar());
            y += line;
        }
    }

    // The label's lines as the headless metrics break them.
    std::vector<std::string> Wrapped(const Label& label, int width) const {
        // Splits the caption at line feeds and, with word wrap on, fills each line with words as
        // long as they fit. At 10 pixels a character and a width of 50, "aa bb cc" becomes "aa bb"
        // (exactly 50, which still fits) and "cc".
        std::vector<std::string> lines;
        std::string text = label.Caption();
        std::string current;
        auto flush = [&] {
            lines.push_back(current);
            current.clear();
        };
        std::istringstream in(text);
        std::string raw;
        while (std::getline(in, raw)) {
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            if (!label.WordWrap()) {
                lines.push_back(raw);
                continue;
            }
            std::istringstream words(raw);
            std::string word;
            while (words >> word) {
                const std::string candidate = current.empty() ? word : current + " " + word;
                // The first word of a line is taken whatever its width, so a word wider than the
                // label gets a line of its own and no empty line comes before it.
                if (!current.empty() &&
                    backend_.TextExtent(label.GetFont(), StripAccelerator(candidate)).width > width) {
                    flush();
                    current = word;
                } else {
                    current = candidate;
                }
            }
            // Runs once per caption line, even with no words, so that a blank line stays in the
            // result as an empty one.
            flush();
        }
        if (lines.empty()) lines.emplace_back();
        return lines;
    }

    void PaintImage(const Image& image, const Rect& r) {
        const char* fill = nullptr;
        const char* mark = nullptr;
        // Only these four icons have a drawing; anything else returns here, so fill and mark are
        // never null below.
        switch (image.SystemIcon()) {
            case kIconHand: fill = "#D00000"; mark = "X"; break;
            case kIconQuestion: fill = "#2050C0"; mark = "?"; break;
            case kIconExclamation: fill = "#F0C000"; mark = "!"; break;
            case kIconAsterisk: fill = "#2050C0"; mark = "i"; break;
            default: return;
        }
        const int cx = r.left + r.Width() / 2;
        const int cy = r.top + r.Height() / 2;
        // The circle fits the shorter side. At 32 by 32 the radius is 16, the letter's font size
        // 24 and its baseline 8 below the centre.
        const int radius = std::min(r.Width(), r.Height()) / 2;
        out_ << "<circle cx=\"" << cx << "\" cy=\"" << cy << "\" r=\"" << radius << "\" fill=\"" << fill << "\"/>\n"
             << "<text x=\"" << cx << "\" y=\"" << cy + radius / 2 << "\" font-family=\"Arial\" font-size=\""
             << radius * 3 / 2 << "px\" font-weight=\"bold\" fill=\"#FFFFFF\" text-anchor=\"middle\">" << mark
             << "</text>\n";
    }

    void PaintShape(const Shape& shape, const Rect& r) {
        const std::string style = "fill=\"" + Css(shape.BrushColor()) + "\" stroke=\"" + Css(shape.PenColor()) +
                                  "\" stroke-width=\"" + std::to_string(shape.PenWidth()) + "\"";
        if (shape.GetShape() == ShapeType::Ellipse) {
            out_ << "<ellipse cx=\"" << r.left + r.Width() / 2 << "\" cy=\"" << r.top + r.Height() / 2 << "\" rx=\""
                 << r.Width() / 2 << "\" ry=\"" << r.Height() / 2 << "\" " << style << "/>\n";
            return;
        }
        RectTag(r, style + (shape.GetShape() == ShapeType::RoundRect ? " rx=\"4\"" : ""));
        out_ << '\n';
    }

    // Built by appending: gcc 12 warns falsely (-Warray-bounds) on operator+ of a temporary.
    static std::string StrokeOnly(const char* stroke) {
        std::string attributes = "fill=\"none\" stroke=\"";
        return attributes.append(stroke).append("\"");
    }

    void PaintPanel(const Panel& panel, const Rect& r) {
        if (panel.BevelOuter() != Bevel::None) {
            const char* stroke = panel.BevelOuter() == Bevel::Raised ? "#FFFFFF" : "#808080";
            // Right and bottom are moved in by 1 to keep the stroke on those sides within the
            // panel. There is no fill, as Body has already painted the background.
            RectTag({r.left, r.top, r.right - 1, r.bottom - 1}, StrokeOnly(stroke));
            out_ << '\n';
        }
        if (panel.BevelInner() != Bevel::None) {
            const int in = panel.BorderWidth() + panel.BevelWidth();
            const char* stroke = panel.BevelInner() == Bevel::Raised ? "#FFFFFF" : "#808080";
            RectTag({r.left + in, r.top + in, r.right - in - 1, r.bottom - in - 1}, StrokeOnly(stroke));
            out_ << '\n';
        }
        if (!panel.Caption().empty())
            Text(r.left + r.Width() / 2, r.top + (r.Height() - LineHeight(panel.GetFont())) / 2, panel.Caption(),
                 panel.GetFont(), 0xFFFFFFFF, "middle", true);
    }

    void PaintMemo(const Memo& memo, const Rect&) {
        const Point o = memo.ClientOrigin();
        const auto* rich = dynamic_cast<const RichEdit*>(&memo);
        const int line = LineHeight(memo.GetFont());
        const int first = rich ? rich->TopLine() : 0;
        // At least one row is drawn even in a memo lower than a line; the inner max avoids a
        // division by zero.
        const int rows = std::max(1, memo.ClientSize().height / std::max(1, line));
        for (int i = first; i < memo.Lines().Count() && i < first + rows; ++i) {
            Font font = memo.GetFont();
            Color color = font.color;
            if (rich) {
                const LineStyle style = rich->Style(i);
                if (style.bold) font.style |= kFontBold;
                if (style.color != kDefaultColor) color = style.color;
            }
            Text(o.x - origin_.x + 2, o.y - origin_.y + (i - first) * line, memo.Lines()[i], font, color);
        }
    }

    void PaintCombo(const ComboBox& combo, const Rect& r) {
        const Font& font = combo.GetFont();
        const int button = 16;
        Box({r.right - button - 2, r.top + 2, r.right - 2, r.bottom - 2}, colors::kButtonFace, "#808080");
        out_ << "<path d=\"M" << r.right - button + 2 << ' ' << r.top + r.Height() / 2 - 2 << " l8 0 l-4 4 z\" fill=\"#000000\"/>\n";
        Text(r.left + 4, r.top + (r.Height() - LineHeight(font)) / 2, combo.Text(), font);
        if (!combo.DroppedDown()) return;
        const int line = LineHeight(font);
        // A DropDownCount below 1 counts as 1, and the item count caps it. 10 items with a count
        // of 8 and a line of 13 give a list 8 * 13 + 2 = 106 high, the 2 being for the border.
        const int rows = std::min(combo.Items().Count(), std::max(1, combo.DropDownCount()));
        const Rect list{r.left, r.bottom, r.right, r.bottom + rows * line + 2};
        out_ << "<g class=\"dropdown\">\n";
        Box(list, colors::kWindow, "#000000");
        for (int i = 0; i < rows; ++i) {
            const bool selected = i == combo.ItemIndex();
            if (selected) Box({list.left + 1, list.top + 1 + i * line, list.right - 1, list.top + 1 + (i + 1) * line}, colors::kHighlight);
            Text(list.left + 3, list.top + 1 + i * line, combo.Items()[i], font, selected ? colors::kHighlightText : 0xFFFFFFFF);
        }
        out_ << "</g>\n";
    }

    void PaintList(const ListBox& list) {
        const Point o = list.ClientOrigin();
        const int x = o.x - origin_.x;
        const int y = o.y - origin_.y;
        const auto* checks = dynamic_cast<const CheckListBox*>(&list);
        // Only rows that fit whole are drawn, from item 0 on; the max guards against an item
        // height of 0.
        const int rows = list.ClientSize().height / std::max(1, list.ItemHeight());
        for (int i = 0; i < list.Items().Count() && i < rows; ++i) {
            const Rect item = list.ItemRect(i).Offset(x, y);
            const bool selected = i == list.ItemIndex();
            int textLeft = item.left + 2;
            if (checks) {
                Box({item.left + 2, item.top + 2, item.left + 13, item.top + 13}, colors::kWindow, "#404040");
                if (checks->Checked(i))
                    out_ << "<path d=\"M" << item.left + 4 << ' ' << item.top + 7 << " l3 3 l5 -6\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"/>\n";
                // Moves text and highlight clear of the check box, which ends at item.left + 13:
                // the highlight then starts at item.left + 17 and the text at item.left + 18.
                textLeft += 16;
            }
            if (selected) Box({textLeft - 1, item.top, item.right, item.bottom}, colors::kHighlight);
            Text(textLeft, item.top + (item.Height() - LineHeight(list.GetFont())) / 2, list.Items()[i], list.GetFont(),
                 selected ? colors::kHighlightText : 0xFFFFFFFF);
        }
    }

    void PaintTabSet(const TabSet& tabs, const Rect& r) {
        Box(r, tabs.BackgroundColor());
        for (int i = 0; i < tabs.Tabs().Count(); ++i) {
            const Rect tab = tabs.TabRect(i).Offset(r.left, r.top);
            const bool selected = i == tabs.TabIndex();
            Box({tab.left, tab.top, tab.right, tab.bottom - 2}, selected ? tabs.SelectedColor() : tabs.UnselectedColor(),
                "#808080");
            Text(tab.left + tab.Width() / 2, tab.top + 2, tabs.Tabs()[i], tabs.GetFont(),
                 0xFFFFFFFF, "middle", true);
        }
    }

    void PaintPages(const PageControl& pages, const Rect& r) {
        if (!pages.AnyTabVisible()) return;
        const Point o = pages.ClientOrigin();
        // The left edge of the next tab; it moves on only for tabs that are shown, so a hidden one
        // leaves no gap.
        int x = o.x - origin_.x + 2;
        const int y = o.y - origin_.y;
        const int h = pages.TabRowHeight();
        for (const TabSheet* page : pages.Pages()) {
            if (!page->TabVisible()) continue;
            // A fixed width wins if set; otherwise the tab is 12 pixels wider than its caption, 6
            // on each side of the centred text. The accelerator mark is stripped before measuring
            // because Text does not draw it.
            const int w = pages.TabWidth() > 0 ? pages.TabWidth()
                                               : backend_.TextExtent(pages.GetFont(), StripAccelerator(page->Caption())).width + 12;
            Box({x, y, x + w, y + h}, page == pages.ActivePage() ? colors::kWindow : colors::kButtonFace, "#808080");
            Text(x + w / 2, y + 2, page->Caption(), pages.GetFont(), 0xFFFFFFFF, "middle", true);
            x += w;
        }
        (void)r;
    }

    void PaintCells(const Strings& texts, const Rect& r, const Font& font, int height) {
        int x = r.left;
        // The cells share the width in whole pixels: 200 for 3 texts gives 66 each and leaves 2 at
        // the right. The check avoids dividing by zero for an empty list.
        const int w = texts.Count() > 0 ? r.Width() / texts.Count() : 0;
        for (int i = 0; i < texts.Count(); ++i) {
            Box({x, r.top, x + w, r.top + height}, colors::kButtonFace, "#808080");
            Text(x + 3, r.top + 2, texts[i], font);
            x += w;
        }
    }

    const Form& form_;
    const Backend& backend_;
    Point origin_;
    std::ostringstream out_;
};

}  // namespace

// The form must belong to an application, whose backend supplies the font metrics and colours.
std::string RenderSvg(const Form& form) {
    return Painter(form, form.App()->GetBackend()).Paint();
}

}  // namespace pt::ui
