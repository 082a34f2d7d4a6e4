// The forms' controls, the `field` keys and the key names, printed (workbench_reference.h).
// The controls are read from the forms the linked-in plug-in makes, so the list is the
// forms' own and cannot drift from their layouts.
#include "tools/pt-host/scenario/workbench_reference.h"

#include <cstdio>
#include <string>

#include "src/base/win1251.h"
#include "src/forms/custom_mtf_form.h"
#include "src/forms/show_list_form.h"
#include "src/plugin/plugin_descriptor.h"
#include "src/ui/control.h"
#include "src/ui/popup_menu.h"
#include "src/ui/win_control.h"
#include "tools/pt-host/scenario/field_check.h"
#include "tools/pt-host/scenario/in_process_plugin.h"
#include "tools/pt-host/scenario/key_names.h"
#include "tools/pt-host/scenario/scenario_run.h"

namespace pt::host {

namespace {

// Text that fills the column or overruns it still gets one space, so neighbouring columns never
// run together; the row is then shifted to the right.
std::string Column(const std::string& text, std::size_t width) {
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

// Every component the form owns, with what holds it and what it shows.
void PrintComponents(std::ostream& out, const ui::Component& owner, int depth) {
    // The walk follows ownership, shown by the indent, while the "on" column names the control
    // that holds it on the form. The two can differ: a button owned by the form may sit on a
    // panel.
    for (const ui::Component* c : owner.Components()) {
        // Steps find controls by name, so a component without one is left out, together with
        // whatever it owns.
        if (c->Name().empty()) continue;
        std::string parent;
        std::string extra;
        if (const auto* control = dynamic_cast<const ui::Control*>(c)) {
            if (control->Parent()) parent = control->Parent()->Name();
            if (!control->Caption().empty()) extra = "\"" + base::Cp1251ToUtf8(control->Caption()) + "\"";
            // The tab order is printed only for controls that Tab stops at.
            if (const auto* win = dynamic_cast<const ui::WinControl*>(c); win && win->TabStop())
                extra += (extra.empty() ? "" : " ") + std::string("tab stop ") + std::to_string(win->TabOrder());
        } else if (const auto* item = dynamic_cast<const ui::MenuItem*>(c); item && !item->Caption().empty()) {
            extra = "\"" + base::Cp1251ToUtf8(item->Caption()) + "\"";
        }
        out << "  " << Column(std::string(std::size_t(depth) * 2, ' ') + c->Name(), 28)
            << Column(std::string(c->Class().Name()), 16) << Column(parent, 20) << extra << "\n";
        PrintComponents(out, *c, depth + 1);
    }
}

void PrintForm(std::ostream& out, const ui::Form& form, const char* what) {
    // The widths 28, 16 and 20 and the two leading spaces must match those in PrintComponents, or
    // the headings no longer stand over their columns.
    out << form.Name() << " (" << what << ")\n  " << Column("control", 28) << Column("kind", 16) << Column("on", 20)
        << "caption, tab order\n";
    PrintComponents(out, form, 0);
    out << "\n";
}

}  // namespace

void PrintFormReference(std::ostream& out) {
    // A scenario without steps: the run is needed only to start the plug-in, which makes the form
    // that is read below.
    const Scenario scenario;
    ScenarioRun run(scenario, InProcessPlugin(), true, nullptr, "");
    std::string error;
    if (!run.Start(error)) {
        out << "the plug-in did not start: " << error << "\n";
        return;
    }
    // Valid only after Start. If there is no shared form, or it is of another type, the two
    // control lists are left out and the rest is still printed.
    auto* form = dynamic_cast<forms::TfmCustomMTF*>(plugin::PluginDescriptor.SharedForm.get());
    if (form) {
        PrintForm(out, *form, "the blank form; steps name its controls as they are, other forms' as Form.Control");
        // Made only to be listed, with the blank form's application. It is gone at the end of this
        // block, before the run finishes.
        const forms::TShowListForm list(form->GetApplication());
        PrintForm(out, list, "the pick list");
    }
    // Comes after the last use of the form, which belongs to the running plug-in.
    run.Finish();
    out << "Message dialogs: their buttons are answered by caption (OK, Cancel, Yes, No, ... as the message\n"
           "table names them).\n\n";
    out << "Keys of `expect: {field: {CONTROL: {KEY: VALUE}}}`; a value equals (numbers as numbers), or\n"
           "{contains: TEXT} is found inside:\n";
    for (const FieldKey& key : FieldKeys())
        out << "  " << Column(std::string(key.name), 12) << key.meaning << "\n";
}

void PrintKeyReference(std::ostream& out) {
    out << "Key names of `key: NAME` and `key: {key: NAME, shift: [shift, ctrl, alt]}`:\n";
    for (const KeyName& key : NamedKeys()) {
        char code[48];
        // A non-zero `last` marks an entry that covers a range of codes: 48 to 57 prints as
        // "48..57 (0x30..0x39)", a single 13 as "13 (0x0D)".
        if (key.last != 0)
            std::snprintf(code, sizeof code, "%u..%u (0x%02X..0x%02X)", unsigned(key.key), unsigned(key.last),
                          unsigned(key.key), unsigned(key.last));
        else
            std::snprintf(code, sizeof code, "%u (0x%02X)", unsigned(key.key), unsigned(key.key));
        out << "  " << Column(key.name, 12) << code << "\n";
    }
    out << "\nWindow messages of `window_message: {message: NAME or NUMBER, wparam, lparam}` to the blank form:\n";
    for (const WindowMessageName& m : WindowMessageNames()) {
        char code[32];
        // Both forms are printed because a step may give the message by number: 256 appears as
        // "256 (0x0100)".
        std::snprintf(code, sizeof code, "%u (0x%04X)", unsigned(m.message), unsigned(m.message));
        out << "  " << Column(m.name, 12) << code << ": " << m.meaning << "\n";
    }
}

}  // namespace pt::host
