// Which kind of Windows window stands for a control: the standard control that fits it
// (an EDIT for an edit, a BUTTON for a button, a LISTBOX, a COMBOBOX), else one of the
// backend's own classes, which draw themselves and the controls without a window on them
// (labels, shapes): a form, or a container (panels, group boxes, page controls and the
// rest that no standard control fits).
#pragma once

namespace pt::ui {
class WinControl;
}

namespace pt::ui::win32 {

struct WindowStyle {
    const wchar_t* className;
    unsigned long style;
    unsigned long exStyle;
    // One of the backend's own classes (its window procedure from the start), not a
    // standard control that is subclassed once made.
    bool ownClass;
};

inline constexpr const wchar_t* kFormClass = L"PtServiceForm";
inline constexpr const wchar_t* kContainerClass = L"PtServiceContainer";

// Without WS_VISIBLE and WS_CHILD/WS_POPUP's parent: the backend adds those.
WindowStyle StyleOf(const WinControl& control);

// Registers the backend's own classes with `procedure` for this module, counted: each
// successful call is matched by one UnregisterOwnClasses. False when a class cannot be
// registered (nothing stays registered then).
bool RegisterOwnClasses(void* procedure);
void UnregisterOwnClasses();

}  // namespace pt::ui::win32
