// The screen font rule every form of the plug-in applies after it is made: on a screen that
// is not 96 DPI the bitmap font "MS Sans Serif" does not scale well, so it becomes "Arial".
#pragma once

namespace pt::ui {
class Control;
}

namespace pt::forms {

// The screen has 96 logical pixels per inch horizontally. Asked once, then remembered.
bool IsStandardDpi();
// Forgets the remembered answer (the screen changed; tests).
void ForgetStandardDpi();

// Nothing on a 96-DPI screen. Otherwise "MS Sans Serif" (any letter case) becomes "Arial"
// at the same size in the control's font and in every control inside it; with `reduceSizes`
// a changed font of a contained control that is not an edit and is above 9 points also
// drops by 2 points. Other fonts are left alone, so a second application changes nothing.
void ApplyScreenFontRule(ui::Control& control, bool reduceSizes);

}  // namespace pt::forms
