/*
 * Measures text and hands out GDI fonts and brushes through one memory device context that lives
 * as long as the object. Measuring selects a cached font into that context, asks GDI, and puts the
 * previous font back. Fonts and brushes are made on first request and belong to this object, so
 * callers must not delete them or use them after it is gone.
 */
#include "src/ui/win32/system_measure.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <string>

#include "src/platform/win32/wide_text.h"
#include "src/ui/ui_error.h"

namespace pt::ui::win32 {
namespace {

HDC Dc(void* dc) { return static_cast<HDC>(dc); }

// Called once, from the constructor: the metrics are a snapshot, while ResolveColor asks the
// system at each call.
SystemMetrics ReadMetrics() {
    SystemMetrics m;
    m.captionHeight = GetSystemMetrics(SM_CYCAPTION);
    m.fixedFrame = GetSystemMetrics(SM_CXFIXEDFRAME);
    m.sizingFrame = GetSystemMetrics(SM_CXSIZEFRAME);
    m.border = GetSystemMetrics(SM_CXBORDER);
    m.edge = GetSystemMetrics(SM_CXEDGE);
    m.scrollBar = GetSystemMetrics(SM_CXVSCROLL);
    const LONG units = GetDialogBaseUnits();
    m.dialogBaseUnitX = LOWORD(units);
    m.dialogBaseUnitY = HIWORD(units);
    return m;
}

// Selects a font into the device context for as long as it lives.
class SelectedFont {
public:
    SelectedFont(HDC dc, void* font) : dc_(dc), previous_(SelectObject(dc, static_cast<HFONT>(font))) {}
    // Putting the previous font back matters at the end too: GDI does not delete a font that is
    // still selected into a device context.
    ~SelectedFont() { SelectObject(dc_, previous_); }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace

SystemMeasure::SystemMeasure() : dc_(CreateCompatibleDC(nullptr)), metrics_(ReadMetrics()) {
    if (!dc_) throw UiError("no device context for measuring text");
}

SystemMeasure::~SystemMeasure() {
    // The cache may hold the stock font from FontOf's fallback; deleting a stock object does
    // nothing harmful.
    for (const auto& [key, font] : fonts_) DeleteObject(static_cast<HFONT>(font));
    for (const auto& [color, brush] : brushes_) DeleteObject(static_cast<HBRUSH>(brush));
    DeleteDC(Dc(dc_));
}

void* SystemMeasure::FontOf(const Font& font) const {
    // The font's colour is not in the key, because a GDI font has none.
    const FontKey key{font.name, font.height, font.style, font.charset};
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
    // The framework's heights are pixels at the font's own resolution; the screen's may differ.
    const int height = MulDiv(font.height, GetDeviceCaps(Dc(dc_), LOGPIXELSY), font.pixelsPerInch);
    HFONT made = CreateFontW(height, 0, 0, 0, font.Bold() ? FW_BOLD : FW_NORMAL, (font.style & kFontItalic) != 0,
                             (font.style & kFontUnderline) != 0, (font.style & kFontStrikeOut) != 0,
                             DWORD(font.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, platform::win32::ToWide(font.name).c_str());
    if (!made) made = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    fonts_.emplace(key, made);
    return made;
}

void* SystemMeasure::BrushOf(Color color) const {
    if (auto found = brushes_.find(color); found != brushes_.end()) return found->second;
    HBRUSH made = CreateSolidBrush(COLORREF(ResolveColor(color)));
    // The fallback is not cached, so the next request tries to make the brush again.
    if (!made) return GetStockObject(WHITE_BRUSH);
    brushes_.emplace(color, made);
    return made;
}

// Measures whichever font is selected at the moment, so callers need a SelectedFont alive around
// the call.
int SystemMeasure::LineHeight() const {
    TEXTMETRICW metrics{};
    GetTextMetricsW(Dc(dc_), &metrics);
    return int(metrics.tmHeight);
}

Size SystemMeasure::TextExtent(const Font& font, std::string_view text) const {
    SelectedFont selected(Dc(dc_), FontOf(font));
    const std::wstring wide = platform::win32::ToWide(text);
    SIZE size{0, 0};
    if (!wide.empty()) GetTextExtentPoint32W(Dc(dc_), wide.c_str(), int(wide.size()), &size);
    // An empty text skips the GDI call and so gets width 0 and the height of one line.
    return {int(size.cx), std::max(int(size.cy), LineHeight())};
}

Size SystemMeasure::MeasureText(const Font& font, std::string_view text, int width, unsigned format) const {
    SelectedFont selected(Dc(dc_), FontOf(font));
    if (text.empty()) return {0, LineHeight()};
    const std::wstring wide = platform::win32::ToWide(text);
    // DT_CALCRECT only computes the rectangle and draws nothing; DT_NOPREFIX measures an ampersand
    // as an ordinary character.
    UINT flags = DT_CALCRECT | DT_NOPREFIX | DT_LEFT | DT_TOP;
    if (format & kTextWordBreak) flags |= DT_WORDBREAK;
    if (format & kTextExpandTabs) flags |= DT_EXPANDTABS;
    // Without word break only line ends break the text; DrawText widens the rectangle itself.
    RECT r{0, 0, (format & kTextWordBreak) ? std::max(width, 1) : 1, 0};
    DrawTextW(Dc(dc_), wide.c_str(), int(wide.size()), &r, flags);
    return {int(r.right - r.left), int(r.bottom - r.top)};
}

Color SystemMeasure::ResolveColor(Color color) const {
    if (!IsSystemColor(color)) return color;
    // The low byte of a system colour is the index GetSysColor takes, so 0x0F asks for
    // COLOR_BTNFACE. The mask keeps just the three colour bytes.
    return Color(GetSysColor(int(color & 0xFF))) & 0x00FFFFFF;
}

}  // namespace pt::ui::win32
