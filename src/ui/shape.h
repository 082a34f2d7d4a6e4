// Shape: a rectangle, rounded rectangle or ellipse drawn on its parent with a pen and a
// brush colour.
#pragma once

#include "src/ui/control.h"

namespace pt::ui {

enum class ShapeType { Rectangle, RoundRect, Ellipse };

class Shape : public Control {
public:
    explicit Shape(Component* owner);

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    ShapeType GetShape() const { return shape_; }
    void SetShape(ShapeType s) { shape_ = s; }
    Color BrushColor() const { return brushColor_; }
    void SetBrushColor(Color c) { brushColor_ = c; }
    Color PenColor() const { return penColor_; }
    void SetPenColor(Color c) { penColor_ = c; }
    int PenWidth() const { return penWidth_; }
    void SetPenWidth(int w) { penWidth_ = w < 0 ? 0 : w; }

private:
    ShapeType shape_ = ShapeType::Rectangle;
    Color brushColor_ = colors::kWhite;
    Color penColor_ = colors::kBlack;
    int penWidth_ = 1;
};

}  // namespace pt::ui
