/*
 * Registers the shape's properties by name, each tied to a getter and a setter, and gives a new
 * shape its starting bounds of 65 by 65.
 */
#include "src/ui/shape.h"

namespace pt::ui {

const ClassInfo& Shape::StaticClass() {
    // The names stand in the order of ShapeType, as the setter casts the integer straight to the
    // enum: 1 is RoundRect.
    static const auto info = ClassBuilder<Shape>("Shape", &Control::StaticClass())
                                 .Creatable()
                                 .Enumeration("Shape", {"Rectangle", "RoundRect", "Ellipse"}, &Shape::GetShape,
                                              [](Shape& s, int v) { s.SetShape(static_cast<ShapeType>(v)); })
                                 .Colour("BrushColor", &Shape::BrushColor, &Shape::SetBrushColor)
                                 .Colour("PenColor", &Shape::PenColor, &Shape::SetPenColor)
                                 .Integer("PenWidth", &Shape::PenWidth, &Shape::SetPenWidth)
                                 .Build();
    return *info;
}

Shape::Shape(Component* owner) : Control(owner) { SetBounds(0, 0, 65, 65); }

}  // namespace pt::ui
