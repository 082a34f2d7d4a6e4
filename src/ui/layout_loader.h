// Applies a layout (layout_parser.h) to a form: creates the components it names (owned by
// the form, placed on the control they are nested in), sets their properties through the
// property registry, and resolves references to components by name once everything
// exists. Properties apply in the order written, so a container's size should come before
// the controls inside it. While loading, anchors do not move controls: the positions
// written are final.
#pragma once

#include <string_view>

namespace pt::ui {

class ClassInfo;
class Form;

// Throws LayoutError naming the line for anything it cannot do; components made before
// the error stay on the form.
void LoadLayoutText(Form& form, std::string_view text, std::string_view source);

// The class a layout names (Panel, Label, Edit, ...), letter case ignored; nullptr if none.
const ClassInfo* FindComponentClass(std::string_view name);

}  // namespace pt::ui
