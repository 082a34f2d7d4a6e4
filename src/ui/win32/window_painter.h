// Drawing of the backend's own windows: the background in the control's colour, what a
// container shows of itself (a panel's bevels and caption, a group box's frame and caption,
// a tab row), and the controls without a window of their own that stand on it (labels,
// shapes, images), with the system's fonts and colours; and the items of check lists.
#pragma once

#include <windows.h>

namespace pt::ui {
class CheckListBox;
class WinControl;
}

namespace pt::ui::win32 {

class SystemMeasure;

void EraseBackground(HDC dc, HWND window, const WinControl& control, const SystemMeasure& measure);
// Answers WM_PAINT.
void PaintWindow(HWND window, const WinControl& control, const SystemMeasure& measure);
// Answers WM_DRAWITEM for an item of an owner-drawn check list: its mark, then its text.
void PaintCheckListItem(const DRAWITEMSTRUCT& item, const CheckListBox& list, const SystemMeasure& measure);

}  // namespace pt::ui::win32
