#include "src/forms/form_translation.h"

#include <algorithm>
#include <string>
#include <vector>

#include "src/base/comma_list.h"
#include "src/base/ini_file.h"
#include "src/support/translation_file.h"
#include "src/ui/combo_box.h"
#include "src/ui/form.h"
#include "src/ui/list_box.h"
#include "src/ui/list_view.h"
#include "src/ui/memo.h"
#include "src/ui/radio_group.h"
#include "src/ui/rich_edit.h"
#include "src/ui/status_bar.h"
#include "src/ui/tab_set.h"

namespace pt::forms {
namespace {

constexpr int kDefaultCharset = 1;

// The properties that hold what the operator reads. Anything else (a component's name, an
// edit mask) is how the form works, not a text to translate, and is never taken from the file.
constexpr std::string_view kDisplayTextProperties[] = {"Caption", "Text", "Items", "Lines", "Tabs"};

bool IsDisplayText(const ui::PropertyInfo& property) {
    return std::find(std::begin(kDisplayTextProperties), std::end(kDisplayTextProperties), property.name) !=
           std::end(kDisplayTextProperties);
}

// Closes the translation file however the translation ends.
struct TranslationFileCloser {
    TranslationFileCloser() = default;
    TranslationFileCloser(const TranslationFileCloser&) = delete;
    TranslationFileCloser& operator=(const TranslationFileCloser&) = delete;
    ~TranslationFileCloser() { support::CloseTranslationFile(); }
};

// Item i of the list takes item i of the comma list, for the items both have. A sorted list
// is replaced in place and sorted again afterwards, so that every item lands by its index.
void ReplaceItems(ui::Strings& list, std::string_view commaText) {
    const std::vector<std::string> items = base::ReadCommaList(commaText);
    const int count = std::min(list.Count(), int(items.size()));
    if (count == 0) return;
    const bool sorted = list.Sorted();
    list.BeginUpdate();
    list.SetSorted(false);
    for (int i = 0; i < count; ++i) list.Set(i, items[std::size_t(i)]);
    list.SetSorted(sorted);
    list.EndUpdate();
}

// The controls whose string lists a translation replaces item by item. Rich edits and check
// lists are other kinds of control, whatever they share with memos and list boxes.
bool TakesListTranslation(const ui::Component& c) {
    if (dynamic_cast<const ui::RichEdit*>(&c) || dynamic_cast<const ui::CheckListBox*>(&c)) return false;
    return dynamic_cast<const ui::Memo*>(&c) || dynamic_cast<const ui::ComboBox*>(&c) ||
           dynamic_cast<const ui::ListBox*>(&c) || dynamic_cast<const ui::TabSet*>(&c) ||
           dynamic_cast<const ui::RadioGroup*>(&c);
}

void ApplyListValue(ui::Component& component, const ui::PropertyInfo& property, std::string_view value) {
    if (!TakesListTranslation(component) || !property.strings) return;
    ui::Strings* list = property.strings(component);
    if (!list) return;
    auto* combo = dynamic_cast<ui::ComboBox*>(&component);
    const int selected = combo ? combo->ItemIndex() : -1;
    ReplaceItems(*list, value);
    if (combo) combo->SetItemIndex(selected);
}

void ApplyPropertyValue(ui::Component& component, std::string_view propertyName, std::string_view value) {
    const ui::PropertyInfo* property = component.Class().FindProperty(propertyName);
    if (!property || !IsDisplayText(*property)) return;
    try {
        if (property->kind == ui::PropertyKind::Text) property->Set(component, std::string(value));
        else if (property->kind == ui::PropertyKind::StringList) ApplyListValue(component, *property, value);
    } catch (const std::exception&) {
        // A value the property refuses keeps the design text.
    }
}

void SetCharset(ui::Control& control, int charset) {
    if (control.GetFont().charset == charset) return;
    ui::Font font = control.GetFont();
    font.charset = charset;
    control.SetFont(font);
}

}  // namespace

void ApplyValue(ui::Component& component, std::string_view propertyName, std::string_view value) {
    if (auto* view = dynamic_cast<ui::ListView*>(&component)) {
        if (propertyName == "LVCOLUMNS") ReplaceItems(view->Columns(), value);
    } else if (auto* bar = dynamic_cast<ui::StatusBar*>(&component)) {
        if (propertyName == "SBPANELS") ReplaceItems(bar->Panels(), value);
    } else {
        ApplyPropertyValue(component, propertyName, value);
    }
}

void TranslateForm(ui::Form* form, std::optional<std::string_view> section) {
    if (!form) return;
    const std::string sectionName(section ? *section : std::string_view(form->Name()));
    if (sectionName.empty()) return;
    if (!support::OpenTranslationIni()) support::OpenTranslationFile();
    const base::IniFile* ini = support::OpenTranslationIni();
    if (!ini) return;
    const TranslationFileCloser closer;

    const int charset = ini->ReadInteger("Common", "CharSet", kDefaultCharset);
    SetCharset(*form, charset);
    for (const auto& [key, rawValue] : ini->ReadSection(sectionName)) {
        const std::string value = support::DecodeValue(rawValue);
        const std::size_t dot = key.find('.');
        ui::Component* target = form;
        std::string_view propertyName = key;
        if (dot != std::string::npos) {
            target = form->FindComponent(std::string_view(key).substr(0, dot));
            propertyName = std::string_view(key).substr(dot + 1);
        }
        if (target) ApplyValue(*target, propertyName, value);
    }
    for (ui::Control* control : form->Controls()) SetCharset(*control, charset);
}

}  // namespace pt::forms
