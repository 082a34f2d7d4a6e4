/*
 * Builds a form's components from layout text. The text is parsed in full first; the loader then
 * walks the object tree depth first, applying an object's properties before it finds or creates
 * its children. Values are checked against the property's kind and set through the class registry,
 * while references to other components are put aside until the whole tree has been walked. Errors
 * leave as LayoutError with the source name and a line.
 */
#include "src/ui/layout_loader.h"

#include <climits>

#include "src/base/win1251.h"
#include "src/ui/form.h"
#include "src/ui/layout_parser.h"
#include "src/ui/page_control.h"
#include "src/ui/popup_menu.h"
#include "src/ui/ui_error.h"

namespace pt::ui {
namespace {

// A reference waiting for its target, which may stand further down in the layout, as when a label
// names an edit field written after it.
struct PendingReference {
    Component* component;
    const PropertyInfo* property;
    std::string target;
    int line;
};

class Loader {
public:
    Loader(Form& form, std::string_view source) : form_(form), source_(source) {}

    void Load(const LayoutObject& root) {
        // The outermost object stands for the existing form, so its class may be left out, or be
        // "Form" or the form's own class name.
        if (!root.type.empty() && !base::SameText(root.type, "Form") && !base::SameText(root.type, form_.Class().Name()))
            Fail(root.line, "the outermost object must be a Form, not " + root.type);
        Guard(root.line, [&] { form_.SetName(root.name); });
        Apply(form_, root);
        // Runs after Apply has created the last component, so the order of objects does not matter
        // to references.
        for (const PendingReference& r : references_)
            Guard(r.line, [&] { r.property->Set(*r.component, Identifier{r.target}); });
    }

private:
    [[noreturn]] void Fail(int line, const std::string& reason) const {
        throw LayoutError(std::string(source_), line, reason);
    }

    // Runs a step that knows nothing of the layout, such as a property setter, and gives its
    // exception the line it came from.
    template <class F>
    void Guard(int line, F&& f) const {
        try {
            f();
        } catch (const LayoutError&) {
            // An error that already carries a line keeps it; this handler must stand before the
            // general one.
            throw;
        } catch (const std::exception& e) {
            Fail(line, e.what());
        }
    }

    // The recursion is bounded by the nesting limit of the parser.
    void Apply(Component& target, const LayoutObject& obj) {
        for (const LayoutProperty& p : obj.properties) ApplyProperty(target, p);
        for (const LayoutObject& child : obj.children) Apply(ChildFor(target, child), child);
    }

    Component& ChildFor(Component& container, const LayoutObject& obj) {
        // An object without a class changes a component the form already has. It is looked up by
        // name in the form and stays where it was placed, whatever object it is nested in here.
        if (obj.type.empty()) {
            Component* existing = form_.FindComponent(obj.name);
            if (!existing) Fail(obj.line, "the form has no component '" + obj.name + "' to change");
            return *existing;
        }
        const ClassInfo* cls = FindComponentClass(obj.type);
        if (!cls || !cls->Creatable()) Fail(obj.line, "unknown component class '" + obj.type + "'");
        // Checked before Create, so a duplicate name leaves no half-made component on the form.
        if (form_.FindComponent(obj.name)) Fail(obj.line, "a component named '" + obj.name + "' already exists");
        Component* c = cls->Create(form_);
        Guard(obj.line, [&] {
            c->SetName(obj.name);
            Place(*c, container, obj);
        });
        return *c;
    }

    // Links a new component to the object it is nested in. A component of none of the three kinds
    // tested here gets no parent and belongs just to the form.
    void Place(Component& c, Component& container, const LayoutObject& obj) {
        // Tab sheets are tested first because they attach through SetPageControl rather than
        // SetParent.
        if (auto* sheet = dynamic_cast<TabSheet*>(&c)) {
            auto* pages = dynamic_cast<PageControl*>(&container);
            if (!pages) Fail(obj.line, "a TabSheet belongs in a PageControl");
            sheet->SetPageControl(pages);
        } else if (auto* control = dynamic_cast<Control*>(&c)) {
            auto* parent = dynamic_cast<WinControl*>(&container);
            // A PageControl is turned down as a parent here: the branch above is the way in, and
            // it is for tab sheets.
            if (!parent || dynamic_cast<PageControl*>(&container))
                Fail(obj.line, container.Class().Name() + " '" + container.Name() + "' cannot hold a " + obj.type);
            control->SetParent(parent);
        } else if (auto* item = dynamic_cast<MenuItem*>(&c)) {
            auto* menu = dynamic_cast<PopupMenu*>(&container);
            if (!menu) Fail(obj.line, "a MenuItem belongs in a PopupMenu");
            menu->Add(*item);
        }
    }

    void ApplyProperty(Component& target, const LayoutProperty& p) {
        const std::size_t dot = p.path.find('.');
        // Without a dot, `dot` is npos and the whole path becomes the head; "Font.Style" gives the
        // head "Font" and the part "Style".
        const std::string head = p.path.substr(0, dot);
        const PropertyInfo* info = target.Class().FindProperty(head);
        if (!info) Fail(p.line, target.Class().Name() + " has no property '" + head + "'");
        if (dot != std::string::npos) {
            if (info->kind != PropertyKind::Font) Fail(p.line, head + " has no parts");
            // The font is read, changed in one part and written back whole, so parts set earlier
            // survive.
            Font font = std::get<Font>(info->Get(target));
            SetFontPart(font, p.path.substr(dot + 1), p.value);
            Guard(p.line, [&] { info->Set(target, font); });
            return;
        }
        if (info->kind == PropertyKind::Reference) {
            // The value's type is checked now; whether the named component exists and fits shows
            // when the reference is set.
            references_.push_back({&target, info, Expect(p.value, LayoutValue::Type::Identifier, "a component name").text, p.line});
            return;
        }
        // Convert stays outside Guard because its errors already carry the value's line, which can
        // differ from the property's.
        PropertyValue value = Convert(*info, p.value);
        Guard(p.line, [&] { info->Set(target, value); });
    }

    // Returns its own argument, so callers can check a value and read its field in one expression.
    const LayoutValue& Expect(const LayoutValue& v, LayoutValue::Type type, const char* what) const {
        if (v.type != type) Fail(v.line, std::string(what) + " expected");
        return v;
    }

    int Int32(const LayoutValue& v) const {
        const std::int64_t i = Expect(v, LayoutValue::Type::Integer, "an integer").integer;
        // The parser delivers 64-bit integers; 2147483648, for instance, parses but is refused
        // here.
        if (i < INT_MIN || i > INT_MAX) Fail(v.line, "integer out of range");
        return int(i);
    }

    bool Bool(const LayoutValue& v) const {
        const std::string& word = Expect(v, LayoutValue::Type::Identifier, "true or false").text;
        if (base::SameText(word, "true")) return true;
        if (base::SameText(word, "false")) return false;
        Fail(v.line, "true or false expected");
    }

    Color Colour(const LayoutValue& v) const {
        // A wrong kind of value and an unknown colour name both fall through to the same error.
        if (v.type == LayoutValue::Type::Colour || v.type == LayoutValue::Type::Identifier)
            if (auto c = ParseColor(v.text)) return *c;
        Fail(v.line, "a colour (#RRGGBB or a colour name) expected");
    }

    std::vector<std::string> Names(const LayoutValue& v, LayoutValue::Type itemType, const char* what) const {
        Expect(v, LayoutValue::Type::List, what);
        std::vector<std::string> out;
        // A wrong item is reported at the item's own line, which matters for lists written over
        // several lines.
        for (const LayoutValue& item : v.items) out.push_back(Expect(item, itemType, what).text);
        return out;
    }

    // The Identifier and IdentifierSet wrappers keep names apart from ordinary texts in the
    // property value. Whether a name belongs to the enumeration or set is not checked here.
    PropertyValue Convert(const PropertyInfo& info, const LayoutValue& v) const {
        switch (info.kind) {
            case PropertyKind::Text: return Expect(v, LayoutValue::Type::Text, "a text in double quotes").text;
            case PropertyKind::Integer: return std::int64_t(Int32(v));
            case PropertyKind::Boolean: return Bool(v);
            case PropertyKind::Colour: return Colour(v);
            case PropertyKind::StringList:
                return TextList(Names(v, LayoutValue::Type::Text, "a list of texts ([\"a\", \"b\"])"));
            case PropertyKind::Enumeration:
                return Identifier{Expect(v, LayoutValue::Type::Identifier, "a name").text};
            case PropertyKind::Set:
                return IdentifierSet{Names(v, LayoutValue::Type::Identifier, "a set of names ([A, B])")};
            case PropertyKind::Font: Fail(v.line, "set the font by its parts (Font.Name = ...)");
            // ApplyProperty has already taken references out, so this case just ends in the error
            // below.
            case PropertyKind::Reference: break;
        }
        Fail(v.line, "value not accepted");
    }

    void SetFontPart(Font& font, const std::string& part, const LayoutValue& v) const {
        if (base::SameText(part, "Name")) font.name = Expect(v, LayoutValue::Type::Text, "a text").text;
        else if (base::SameText(part, "Height")) font.height = Int32(v);
        else if (base::SameText(part, "Size")) font.SetSize(Int32(v));
        else if (base::SameText(part, "Charset")) font.charset = Int32(v);
        else if (base::SameText(part, "Color")) font.color = Colour(v);
        else if (base::SameText(part, "Style")) font.style = FontStyleBits(v);
        else Fail(v.line, "a font has no part '" + part + "'");
    }

    // The list replaces the former style: [] clears it, [Bold, Italic] sets two bits, and a
    // repeated name changes nothing.
    unsigned FontStyleBits(const LayoutValue& v) const {
        unsigned bits = 0;
        for (const std::string& name : Names(v, LayoutValue::Type::Identifier, "a set of font styles")) {
            if (base::SameText(name, "Bold")) bits |= kFontBold;
            else if (base::SameText(name, "Italic")) bits |= kFontItalic;
            else if (base::SameText(name, "Underline")) bits |= kFontUnderline;
            else if (base::SameText(name, "StrikeOut")) bits |= kFontStrikeOut;
            else Fail(v.line, "unknown font style '" + name + "'");
        }
        return bits;
    }

    Form& form_;
    // A view: the caller's source name must outlive the loader.
    std::string_view source_;
    std::vector<PendingReference> references_;
};

}  // namespace

void LoadLayoutText(Form& form, std::string_view text, std::string_view source) {
    // Parsing comes before BeginLoading, so a syntax error leaves the form untouched.
    const LayoutObject root = ParseLayout(text, source);
    form.BeginLoading();
    try {
        Loader(form, source).Load(root);
    } catch (...) {
        // Each BeginLoading needs its EndLoading, on failure too, or the form would stay in its
        // loading state.
        form.EndLoading();
        throw;
    }
    form.EndLoading();
}

}  // namespace pt::ui
