// Image: a picture drawn on its parent; here one of the system icons (hand 32513,
// question 32514, exclamation 32515, asterisk 32516), 0 for none.
#pragma once

#include "src/ui/control.h"

namespace pt::ui {

inline constexpr int kIconHand = 32513;
inline constexpr int kIconQuestion = 32514;
inline constexpr int kIconExclamation = 32515;
inline constexpr int kIconAsterisk = 32516;

class Image : public Control {
public:
    explicit Image(Component* owner);

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    int SystemIcon() const { return systemIcon_; }
    void SetSystemIcon(int id) { systemIcon_ = id; }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v) { stretch_ = v; }
    bool Center() const { return center_; }
    void SetCenter(bool v) { center_ = v; }

private:
    int systemIcon_ = 0;
    bool stretch_ = false;
    bool center_ = false;
};

}  // namespace pt::ui
