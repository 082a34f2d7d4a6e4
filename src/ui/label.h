// Label: a caption drawn on its parent. Its accelerator ("&" + character) focuses its
// FocusControl. With AutoSize it takes the size of its text: one line's width without
// WordWrap, the wrapped height at its own width with WordWrap.
#pragma once

#include "src/ui/control.h"

namespace pt::ui {

class WinControl;

enum class TextAlignment { Left, Right, Center };
enum class TextLayout { Top, Center, Bottom };

class Label : public Control {
public:
    explicit Label(Component* owner);

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    WinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(WinControl* control) { focusControl_ = control; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment a) { alignment_ = a; }
    TextLayout Layout() const { return layout_; }
    void SetLayout(TextLayout l) { layout_ = l; }
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool v) { showAccelChar_ = v; }
    // The text as drawn (accelerator marks removed when ShowAccelChar is on).
    std::string DisplayText() const;

    void AdjustSize();

protected:
    void TextChanged() override { AdjustSize(); }
    void FontChanged() override { AdjustSize(); }
    void Notification(Component& removed) override;

private:
    WinControl* focusControl_ = nullptr;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    TextAlignment alignment_ = TextAlignment::Left;
    TextLayout layout_ = TextLayout::Top;
    bool showAccelChar_ = true;
};

}  // namespace pt::ui
