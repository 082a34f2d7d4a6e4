/*
 * Converts caret positions between the framework's text and the rich edit control, and paints the
 * lines' styles into the control. The conversions work by counting CR LF pairs, each of which is
 * one character in the control. The styles are applied by selecting one line after another, so the
 * user's selection is saved first and put back at the end.
 */
#include "src/ui/win32/rich_edit_view.h"

#include <richedit.h>

#include "src/ui/win32/system_measure.h"

namespace pt::ui::win32 {
namespace {

// A pair counts only when its LF lies before the position. In "ab\r\ncd" both 3 (between CR and
// LF) and 4 (the c) therefore become control position 3.
int BreaksBefore(std::string_view text, int position) {
    int breaks = 0;
    for (std::size_t i = 0; i + 1 < text.size() && int(i) + 1 < position; ++i)
        if (text[i] == '\r' && text[i + 1] == '\n') ++breaks;
    return breaks;
}

}  // namespace

int ToControlPosition(std::string_view text, int position) {
    if (position < 0) return position;
    return position - BreaksBefore(text, position);
}

int FromControlPosition(std::string_view text, int position) {
    if (position < 0) return position;
    // Walk the text until `position` control characters have gone by.
    int seen = 0;
    std::size_t i = 0;
    while (i < text.size() && seen < position) {
        i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        ++seen;
    }
    // Past the end of the text the excess is carried over. In "ab\r\ncd", 3 gives 4, and 7, two
    // beyond the control's five characters, gives 6 + 2 = 8.
    return int(i) + (position - seen);
}

void ShowLineStyles(HWND window, const RichEdit& edit, const SystemMeasure& measure, bool textChanged,
                    std::vector<LineStyle>& shown) {
    std::vector<LineStyle> styles(std::size_t(edit.Lines().Count()));
    for (int i = 0; i < edit.Lines().Count(); ++i) styles[std::size_t(i)] = edit.Style(i);
    if (!textChanged && styles == shown) return;
    SendMessageW(window, EM_SETBKGNDCOLOR, 0, LPARAM(measure.ResolveColor(edit.GetColor())));
    CHARRANGE kept{};
    SendMessageW(window, EM_EXGETSEL, 0, LPARAM(&kept));
    // Painting is held back so that the moving selection is not seen; the window must be
    // invalidated once it is on again.
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    LONG start = 0;
    for (int i = 0; i < edit.Lines().Count(); ++i) {
        const LineStyle& style = styles[std::size_t(i)];
        const LONG length = LONG(edit.Lines()[i].size());
        CHARRANGE line{start, start + length};
        SendMessageW(window, EM_EXSETSEL, 0, LPARAM(&line));
        CHARFORMAT2W format{};
        format.cbSize = sizeof format;
        // Only bold and colour are in the mask, so other character formatting stays as it is.
        format.dwMask = CFM_BOLD | CFM_COLOR;
        format.dwEffects = style.bold ? CFE_BOLD : 0;
        const Color color = style.color == kDefaultColor ? edit.GetFont().color : style.color;
        format.crTextColor = COLORREF(measure.ResolveColor(color));
        SendMessageW(window, EM_SETCHARFORMAT, SCF_SELECTION, LPARAM(&format));
        start += length + 1;
    }
    SendMessageW(window, EM_EXSETSEL, 0, LPARAM(&kept));
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(window, nullptr, TRUE);
    shown = std::move(styles);
}

}  // namespace pt::ui::win32
