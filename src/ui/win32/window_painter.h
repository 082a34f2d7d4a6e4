// Drawing of the backend's own windows: the background in the control's colour, what a
// container shows of itself (a panel's bevels and caption, a group box's frame and caption,
// a tab row), and the controls without a window of their own that stand on it (labels,
// shapes), with the system's fonts and colours.
#pragma once

#include <windows.h>

namespace pt::ui {
class WinControl;
}

namespace pt::ui::win32 {

class SystemMeasure;

void EraseBackground(HDC dc, HWND window, const WinControl& control, const SystemMeasure& measure);
// Answers WM_PAINT.
void PaintWindow(HWND window, const WinControl& control, const SystemMeasure& measure);

}  // namespace pt::ui::win32
