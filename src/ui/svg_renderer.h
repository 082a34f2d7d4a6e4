// A picture of a form for people: the form's window and its visible controls as SVG
// (UTF-8), drawn in window coordinates with the headless metrics — rectangles in the
// controls' colours and borders, captions and texts in their fonts (the accelerator
// character underlined), list items, tabs and lines, and a dashed frame round the focused
// control. Each control is a group whose id is its name and whose class is its class name.
#pragma once

#include <string>

namespace pt::ui {

class Form;

std::string RenderSvg(const Form& form);

}  // namespace pt::ui
