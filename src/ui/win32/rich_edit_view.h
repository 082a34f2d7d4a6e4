// How a rich edit's window shows the framework's rich edit: each line in its style (bold,
// colour), on the control's colour. The rich edit control keeps one character for each line
// break where the framework's text has CR LF, so carets and selections are converted both
// ways.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "src/ui/rich_edit.h"

namespace pt::ui::win32 {

class SystemMeasure;

// The module that registers the rich edit's window class, loaded while a backend lives.
inline constexpr const wchar_t* kRichEditLibrary = L"riched20.dll";
inline constexpr const wchar_t* kRichEditClass = L"RichEdit20W";

// Positions in `text` (CR LF breaks) and in the control (one character per break).
int ToControlPosition(std::string_view text, int position);
int FromControlPosition(std::string_view text, int position);

// The lines' styles as the window shows them; `shown` holds what was applied last and is
// brought up to date. Applies them again when they or the text changed (a new text comes
// in the control's plain style). Leaves the selection where it was.
void ShowLineStyles(HWND window, const RichEdit& edit, const SystemMeasure& measure, bool textChanged,
                    std::vector<LineStyle>& shown);

}  // namespace pt::ui::win32
