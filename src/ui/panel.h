// Panels and group boxes: containers. A panel's bevels and border width narrow the area
// its aligned children share; a group box keeps a caption line at its top.
#pragma once

#include "src/ui/label.h"
#include "src/ui/win_control.h"

namespace pt::ui {

enum class Bevel { None, Lowered, Raised };

class Panel : public WinControl {
public:
    explicit Panel(Component* owner);

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    Bevel BevelInner() const { return bevelInner_; }
    void SetBevelInner(Bevel b);
    Bevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(Bevel b);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int w);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int w);
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment a) { alignment_ = a; }

    Rect AlignRect() const override;
    bool TakesFocusOnClick() const override { return false; }

private:
    Bevel bevelInner_ = Bevel::None;
    Bevel bevelOuter_ = Bevel::Raised;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    TextAlignment alignment_ = TextAlignment::Center;
};

class GroupBox : public WinControl {
public:
    explicit GroupBox(Component* owner);

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    // Below the caption line, 2 pixels in from the frame.
    Rect AlignRect() const override;
    bool TakesFocusOnClick() const override { return false; }
};

}  // namespace pt::ui
