/*
 * Finds properties along a class's parent chain and converts between PropertyValue and the types
 * that component getters and setters use. On a set, the wrappers made by ClassBuilder pass the
 * value through an Expect function, which yields the wanted type or throws PropertyError before
 * the component's own setter is invoked. On a get, SymbolOf, SymbolSet and ReferenceTo turn
 * indexes, masks and pointers back into names.
 */
#include "src/ui/property_registry.h"

#include <cstdint>

#include "src/base/win1251.h"
#include "src/ui/component.h"
#include "src/ui/ui_error.h"

namespace pt::ui {
namespace {

[[noreturn]] void WrongKind(const PropertyInfo& p) {
    throw PropertyError("property " + p.name + " wants a value of kind " + std::string(KindName(p.kind)));
}

// Takes exactly the alternative V, with no conversion between kinds: a bool does not pass for an
// integer. The result refers into v and is valid only as long as v is.
template <class V>
const V& Expect(const PropertyInfo& p, const PropertyValue& v) {
    if (const V* x = std::get_if<V>(&v)) return *x;
    WrongKind(p);
}

}  // namespace

std::string_view KindName(PropertyKind kind) {
    switch (kind) {
        case PropertyKind::Text: return "text";
        case PropertyKind::Integer: return "integer";
        case PropertyKind::Boolean: return "boolean";
        case PropertyKind::Colour: return "colour";
        case PropertyKind::Font: return "font";
        case PropertyKind::StringList: return "string list";
        case PropertyKind::Enumeration: return "enumeration";
        case PropertyKind::Set: return "set";
        case PropertyKind::Reference: return "reference";
    }
    return "?";
}

// Classes are compared by address, so each class needs a single ClassInfo, as the function-local
// statics in StaticClass provide. A class inherits from itself.
bool ClassInfo::InheritsFrom(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->parent_)
        if (c == &other) return true;
    return false;
}

// The search starts at the most derived class, so a property registered again there hides the
// ancestor's. The pointer lives as long as the ClassInfo that holds it.
const PropertyInfo* ClassInfo::FindProperty(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->parent_)
        for (const PropertyInfo& p : c->properties_)
            if (base::SameText(p.name, name)) return &p;
    return nullptr;
}

std::vector<const PropertyInfo*> ClassInfo::AllProperties() const {
    std::vector<const PropertyInfo*> out;
    // Recursing first puts the root class's properties at the front. A name registered at two
    // levels is listed twice.
    if (parent_) out = parent_->AllProperties();
    for (const PropertyInfo& p : properties_) out.push_back(&p);
    return out;
}

const std::string& ExpectText(const PropertyInfo& p, const PropertyValue& v) { return Expect<std::string>(p, v); }
std::int64_t ExpectInteger(const PropertyInfo& p, const PropertyValue& v) { return Expect<std::int64_t>(p, v); }
int ExpectInt32(const PropertyInfo& p, const PropertyValue& v) {
    const std::int64_t i = ExpectInteger(p, v);
    // Checked before narrowing, so 2147483648 is refused and does not turn into a negative int.
    if (i < INT32_MIN || i > INT32_MAX) throw PropertyError("property " + p.name + ": value out of range");
    return int(i);
}

bool ExpectBoolean(const PropertyInfo& p, const PropertyValue& v) { return Expect<bool>(p, v); }
const Font& ExpectFont(const PropertyInfo& p, const PropertyValue& v) { return Expect<Font>(p, v); }
const TextList& ExpectTextList(const PropertyInfo& p, const PropertyValue& v) { return Expect<TextList>(p, v); }

// Besides a Color, an identifier or a text is accepted if ParseColor understands it; one it does
// not understand ends in the wrong-kind error.
Color ExpectColour(const PropertyInfo& p, const PropertyValue& v) {
    if (const Color* c = std::get_if<Color>(&v)) return *c;
    if (const Identifier* id = std::get_if<Identifier>(&v))
        if (auto c = ParseColor(id->name)) return *c;
    if (const std::string* s = std::get_if<std::string>(&v))
        if (auto c = ParseColor(*s)) return *c;
    WrongKind(p);
}

int ExpectSymbol(const PropertyInfo& p, const PropertyValue& v) {
    if (const std::int64_t* i = std::get_if<std::int64_t>(&v)) {
        // With three symbols, 0 to 2 pass and 3 throws, so setters that cast the index to an enum
        // get only indexes that have a symbol.
        if (*i >= 0 && *i < std::int64_t(p.symbols.size())) return int(*i);
        throw PropertyError("property " + p.name + ": value " + std::to_string(*i) + " out of range");
    }
    const std::string& name = Expect<Identifier>(p, v).name;
    for (std::size_t i = 0; i < p.symbols.size(); ++i)
        if (base::SameText(p.symbols[i], name)) return int(i);
    throw PropertyError("property " + p.name + " has no value '" + name + "'");
}

unsigned ExpectSymbolSet(const PropertyInfo& p, const PropertyValue& v) {
    unsigned bits = 0;
    for (const std::string& name : Expect<IdentifierSet>(p, v).names) {
        bool found = false;
        for (std::size_t i = 0; i < p.symbols.size() && !found; ++i)
            if (base::SameText(p.symbols[i], name)) {
                // The first and third symbols give 1 | 4 = 5, and a repeated name sets the same
                // bit again. The symbols must not outnumber the bits of unsigned.
                bits |= 1u << i;
                found = true;
            }
        if (!found) throw PropertyError("property " + p.name + " has no member '" + name + "'");
    }
    return bits;
}

Component* ExpectReference(const PropertyInfo& p, Component& self, const PropertyValue& v) {
    const std::string& name = Expect<Identifier>(p, v).name;
    if (name.empty()) return nullptr;
    // A component without an owner serves as the scope itself. The named component must already be
    // there when the property is set, or the lookup throws.
    Component* scope = self.Owner() ? self.Owner() : &self;
    Component* target = scope->FindComponent(name);
    if (!target) throw PropertyError("property " + p.name + ": no component named '" + name + "'");
    return target;
}

// An index without a symbol comes out as its digits, so reading a property does not throw: 7 among
// three symbols gives "7".
Identifier SymbolOf(const PropertyInfo& p, int index) {
    if (index >= 0 && index < int(p.symbols.size())) return {p.symbols[std::size_t(index)]};
    return {std::to_string(index)};
}

// Names come out in symbol order, whatever order they were set in; bits beyond the last symbol are
// dropped.
IdentifierSet SymbolSet(const PropertyInfo& p, unsigned bits) {
    IdentifierSet out;
    for (std::size_t i = 0; i < p.symbols.size(); ++i)
        if (bits & (1u << i)) out.names.push_back(p.symbols[i]);
    return out;
}

// A null target gives an empty name, which ExpectReference turns back into nullptr.
Identifier ReferenceTo(const Component* target) { return {target ? target->Name() : std::string()}; }

}  // namespace pt::ui
