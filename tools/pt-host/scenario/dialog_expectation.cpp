// Checks of the dialog on top (dialog_expectation.h): the modal form as the operator sees it,
// read through the automation.
#include "tools/pt-host/scenario/dialog_expectation.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "src/base/win1251.h"
#include "src/ui/automation.h"
#include "src/ui/button.h"
#include "src/ui/form.h"
#include "src/ui/list_box.h"
#include "tools/pt-host/scenario/scenario_run.h"
#include "tools/pt-host/scenario/yaml_node.h"

namespace pt::host {

namespace {

std::string ListText(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return "[" + text + "]";
}

// A single text is refused here rather than taken as a list of one, so `buttons: OK` stops the
// reading of the scenario with its place.
std::vector<std::string> ListOf(const YAML::Node& node, const std::string& file, const std::string& what) {
    if (!node.IsSequence()) throw ScenarioError(PlaceOf(node, file), what + ": a list of texts");
    std::vector<std::string> items;
    for (const auto& item : node) items.push_back(ScalarOf(item, file, what));
    return items;
}

// The shown buttons' captions, left to right.
std::vector<std::string> ButtonCaptions(const ui::Form& form) {
    std::vector<const ui::Button*> buttons;
    for (const ui::Component* c : form.Components())
        if (auto* b = dynamic_cast<const ui::Button*>(c); b && b->Showing()) buttons.push_back(b);
    // Components need not be held in screen order, so the captions are ordered by Left; the stable
    // sort leaves buttons with the same Left in component order.
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const ui::Button* a, const ui::Button* b) { return a->Left() < b->Left(); });
    std::vector<std::string> captions;
    for (const ui::Button* b : buttons) captions.push_back(base::Cp1251ToUtf8(b->Caption()));
    return captions;
}

// The shown list's items and, of a check list, the checked ones.
std::pair<std::vector<std::string>, std::vector<std::string>> ShownList(const ui::Form& form) {
    std::pair<std::vector<std::string>, std::vector<std::string>> list;
    for (const ui::Component* c : form.Components()) {
        auto* box = dynamic_cast<const ui::ListBox*>(c);
        if (!box || !box->Showing()) continue;
        // Null for a plain list box, which then yields items but no checked ones.
        auto* checks = dynamic_cast<const ui::CheckListBox*>(box);
        for (int i = 0; i < box->Items().Count(); ++i) {
            list.first.push_back(base::Cp1251ToUtf8(box->Items()[i]));
            if (checks && checks->Checked(i)) list.second.push_back(list.first.back());
        }
        // Only the first showing list box in component order is read; a form without one gives two
        // empty lists.
        break;
    }
    return list;
}

// Serves both sides of the comparison: the expected one holds just the keys the scenario names,
// the one filled by Read holds all six, so the at() lookups in the check find every expected key.
struct DialogShown {
    std::map<std::string, std::string> texts;  // form, title, text
    std::map<std::string, std::vector<std::string>> lists;  // buttons, items, checked
};

DialogShown Read(const ui::Form& form) {
    DialogShown shown;
    shown.texts["form"] = form.Name();
    shown.texts["title"] = base::Cp1251ToUtf8(form.Caption());
    // The cast also gives null when no component has that name, and the placeholder then appears
    // as the actual text.
    const auto* message = dynamic_cast<const ui::Control*>(form.FindComponent("Message"));
    shown.texts["text"] = message ? base::Cp1251ToUtf8(message->Caption()) : "(no message)";
    shown.lists["buttons"] = ButtonCaptions(form);
    std::tie(shown.lists["items"], shown.lists["checked"]) = ShownList(form);
    return shown;
}

}  // namespace

std::function<void(ScenarioRun&, std::vector<CheckResult>&)> ReadDialogExpectation(const YAML::Node& value,
                                                                                 const std::string& file) {
    if (!value.IsMap()) throw ScenarioError(PlaceOf(value, file), "dialog: a map of form, title, text, buttons, items, checked");
    OnlyKeys(value, file, "dialog", {"form", "title", "text", "buttons", "items", "checked"});
    // Filled while the scenario is read and copied into the check, which runs later without going
    // back to the YAML node.
    DialogShown expected;
    for (const char* key : {"form", "title", "text"})
        if (value[key]) expected.texts[key] = ScalarOf(value[key], file, std::string("dialog.") + key);
    for (const char* key : {"buttons", "items", "checked"})
        if (value[key]) expected.lists[key] = ListOf(value[key], file, std::string("dialog.") + key);
    const std::string what = PlaceOf(value, file).Text() + ": expect dialog";

    auto check = [expected](ScenarioRun& run, std::vector<CheckResult>& checks) {
        const ui::Automation automation = run.Operator();
        // The active form is asked for only inside a modal loop; outside one the check takes the
        // "no dialog" path below.
        const ui::Form* form = run.InModalLoop() ? &automation.ActiveForm() : nullptr;
        if (form && !form->Modal()) form = nullptr;  // a menu is up, no dialog
        if (!form) {
            // One failed check stands for the whole expectation, as there is no form to compare
            // the single keys with.
            checks.push_back({"dialog", "a dialog open", "(no dialog open)", false});
            return;
        }
        const DialogShown shown = Read(*form);
        // Texts must match exactly here, without the numeric comparison of SameValue: a title
        // "1.0" does not equal "1".
        for (const auto& [key, text] : expected.texts)
            checks.push_back({"dialog." + key, text, shown.texts.at(key), text == shown.texts.at(key)});
        // Lists must agree in length, order and every item, so `checked: []` demands that no item
        // is checked.
        for (const auto& [key, items] : expected.lists)
            checks.push_back({"dialog." + key, ListText(items), ListText(shown.lists.at(key)), items == shown.lists.at(key)});
    };
    // The check is handed to the run's modal loop handling instead of being called directly, since
    // the dialog may not be open yet; `what` carries the scenario place along with it.
    return [what, check](ScenarioRun& run, std::vector<CheckResult>& checks) { run.InModalLoop(what, check, checks); };
}

}  // namespace pt::host
