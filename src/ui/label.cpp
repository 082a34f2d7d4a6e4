/*
 * Registers the label's properties and keeps its size in step with its text. Changes to the text,
 * font, AutoSize or WordWrap lead to AdjustSize, which measures DisplayText through the backend
 * and sets new bounds.
 */
#include "src/ui/label.h"

#include "src/ui/accelerator.h"
#include "src/ui/backend.h"
#include "src/ui/win_control.h"

namespace pt::ui {

const ClassInfo& Label::StaticClass() {
    static const auto info =
        ClassBuilder<Label>("Label", &Control::StaticClass())
            .Creatable()
            .Text("Caption", &Label::Caption, &Label::SetCaption)
            .Reference("FocusControl", &Label::FocusControl,
                       [](Label& l, Component* c) { l.SetFocusControl(RequireKind<WinControl>(c, "FocusControl")); })
            .Boolean("AutoSize", &Label::AutoSize, &Label::SetAutoSize)
            .Boolean("WordWrap", &Label::WordWrap, &Label::SetWordWrap)
            .Enumeration("Alignment", {"Left", "Right", "Center"}, &Label::Alignment,
                         [](Label& l, int v) { l.SetAlignment(static_cast<TextAlignment>(v)); })
            .Enumeration("Layout", {"Top", "Center", "Bottom"}, &Label::Layout,
                         [](Label& l, int v) { l.SetLayout(static_cast<TextLayout>(v)); })
            .Boolean("ShowAccelChar", &Label::ShowAccelChar, &Label::SetShowAccelChar)
            .Build();
    return *info;
}

Label::Label(Component* owner) : Control(owner) {
    SetParentColor(true);
    SetBounds(0, 0, 65, 13);
}

void Label::SetAutoSize(bool v) {
    autoSize_ = v;
    AdjustSize();
}

void Label::SetWordWrap(bool v) {
    wordWrap_ = v;
    AdjustSize();
}

// Measuring uses this text too, so a "&" that is not drawn adds no width.
std::string Label::DisplayText() const { return showAccelChar_ ? StripAccelerator(Text()) : Text(); }

void Label::AdjustSize() {
    Backend* backend = GetBackend();
    // Without a backend there is nothing to measure with, so the present bounds stay.
    if (!autoSize_ || !backend) return;
    if (wordWrap_) {
        // Wrapping keeps the width as given and lets the height follow; the other branch sets both
        // from the text.
        const Size s = backend->MeasureText(GetFont(), DisplayText(), Width(), kTextWordBreak | kTextExpandTabs);
        SetBounds(Left(), Top(), Width(), s.height);
    } else {
        const Size s = backend->MeasureText(GetFont(), DisplayText(), 0, kTextExpandTabs);
        SetBounds(Left(), Top(), s.width, s.height);
    }
}

void Label::Notification(Component& removed) {
    // The label does not own its target, so the pointer is dropped here before it can dangle.
    if (focusControl_ == &removed) focusControl_ = nullptr;
    Control::Notification(removed);
}

}  // namespace pt::ui
