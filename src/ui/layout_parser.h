// The layout notation of forms (resources/FORM/<Name>.txt), read into a tree.
//
//   // a comment runs to the end of the line
//   object fmExample: Form          a new component: name, colon, class
//     ClientWidth = 439             property = value
//     Caption = "Пример"            text: UTF-8 in double quotes, "" for a quote
//     Color = #FFFFE0               colour: #RRGGBB or a name (White, ButtonFace, ...)
//     KeyPreview = true             boolean, enumeration value or component name
//     Anchors = [Left, Top]         set: names in brackets
//     Items = ["one", "two"]        string list: texts in brackets
//     Font.Height = -13             a part of the font: Name, Height, Size, Style, Color, Charset
//     object pnlTop: Panel          nested objects are placed on (or into) the outer one
//       Align = Top
//     end
//     object pnlTop                 no class: changes a component the form already has
//       Height = 60
//     end
//   end
//
// Integers are decimal (with an optional minus) or $hexadecimal. Line breaks carry no
// meaning; keywords and names are matched without regard to case. Texts are converted to
// Windows-1251; a character outside it is an error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pt::ui {

struct LayoutValue {
    enum class Type { Integer, Text, Identifier, Colour, List };
    Type type = Type::Integer;
    std::int64_t integer = 0;
    std::string text;  // Text (Windows-1251), Identifier, Colour ("#RRGGBB")
    std::vector<LayoutValue> items;
    int line = 0;
};

struct LayoutProperty {
    std::string path;  // "Caption" or "Font.Height"
    LayoutValue value;
    int line = 0;
};

struct LayoutObject {
    std::string name;
    std::string type;  // empty: an existing component is changed
    int line = 0;
    std::vector<LayoutProperty> properties;
    std::vector<LayoutObject> children;
};

// Throws LayoutError ("<source> line <n>: <reason>") for anything it cannot read.
LayoutObject ParseLayout(std::string_view text, std::string_view source);

}  // namespace pt::ui
