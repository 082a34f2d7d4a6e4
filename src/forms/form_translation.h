// Translating forms from the translation file (src/support/translation_file.h): one section
// per form, named after the form, whose keys name a property of the form ("Caption") or of
// a component the form owns ("lblName.Caption"), and section "Common" whose CharSet is
// given to the fonts of the form and the controls placed directly on it.
#pragma once

#include <optional>
#include <string_view>

namespace pt::ui {
class Component;
class Form;
}  // namespace pt::ui

namespace pt::forms {

// Translates `form` from section `section`, or from the section named after the form when
// none is given. Opens the translation file when none is open (which reloads the message
// table too) and closes it again at the end. Without a form, a section name or a file,
// nothing happens; lines naming missing components or properties are skipped.
void TranslateForm(ui::Form* form, std::optional<std::string_view> section = std::nullopt);

// Sets one translated value on `component`:
// - a list view takes only LVCOLUMNS (letter case significant): its column captions, and
//   a status bar only SBPANELS: its panel texts; each from the comma list in the value;
// - anything else takes a display-text property found by name (letter case ignored):
//   Caption or Text is set to the value; Items, Lines or Tabs of a memo, combo box (its
//   selected index kept), list box, tab set or radio group has item i replaced by
//   comma-list item i. Other properties (Name, EditMask and the like) are never set.
// Lists are never extended or shortened: items beyond the control's are dropped, items the
// value lacks keep their text. Unknown names, other properties and values that cannot be set
// are ignored.
void ApplyValue(ui::Component& component, std::string_view propertyName, std::string_view value);

}  // namespace pt::forms
