// Properties registered by name per component class. A class's ClassInfo lists the
// properties it adds and points at its parent class; lookup walks up the chain and ignores
// letter case. The same registry serves the layout loader and run-time access by name
// (Component::GetProperty / SetProperty, translation of forms).
//
// Kinds and their values (PropertyValue alternatives):
//   Text          std::string (Windows-1251)
//   Integer       std::int64_t
//   Boolean       bool
//   Colour        Color
//   Font          Font
//   StringList    TextList; the live list is also reachable through PropertyInfo::strings
//   Enumeration   Identifier (one of `symbols`); an Integer index is accepted on set
//   Set           IdentifierSet (names of `symbols`, bit i = symbols[i])
//   Reference     Identifier naming a component of the same owner; "" = none
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "src/ui/color.h"
#include "src/ui/font.h"
#include "src/ui/strings.h"

namespace pt::ui {

class Component;
class Strings;

enum class PropertyKind { Text, Integer, Boolean, Colour, Font, StringList, Enumeration, Set, Reference };

struct Identifier {
    std::string name;
    friend bool operator==(const Identifier&, const Identifier&) = default;
};
struct IdentifierSet {
    std::vector<std::string> names;
    friend bool operator==(const IdentifierSet&, const IdentifierSet&) = default;
};
using TextList = std::vector<std::string>;

using PropertyValue =
    std::variant<std::string, std::int64_t, bool, Color, Font, TextList, Identifier, IdentifierSet>;

std::string_view KindName(PropertyKind kind);

struct PropertyInfo {
    std::string name;
    PropertyKind kind = PropertyKind::Text;
    std::vector<std::string> symbols;
    std::function<PropertyValue(const Component&, const PropertyInfo&)> get;
    std::function<void(Component&, const PropertyInfo&, const PropertyValue&)> set;
    std::function<Strings*(Component&)> strings;

    PropertyValue Get(const Component& c) const { return get(c, *this); }
    void Set(Component& c, const PropertyValue& v) const { set(c, *this, v); }
};

class ClassInfo {
public:
    using Factory = std::function<Component*(Component& owner)>;

    ClassInfo(std::string name, const ClassInfo* parent, std::vector<PropertyInfo> properties, Factory create)
        : name_(std::move(name)), parent_(parent), properties_(std::move(properties)), create_(std::move(create)) {}

    const std::string& Name() const { return name_; }
    const ClassInfo* Parent() const { return parent_; }
    bool InheritsFrom(const ClassInfo& other) const;
    // The property of this class or an ancestor, letter case ignored; nullptr when none.
    const PropertyInfo* FindProperty(std::string_view name) const;
    // Every property, ancestors' first.
    std::vector<const PropertyInfo*> AllProperties() const;
    // A new component owned by `owner`; nullptr for classes a layout cannot create.
    Component* Create(Component& owner) const { return create_ ? create_(owner) : nullptr; }
    bool Creatable() const { return bool(create_); }

private:
    std::string name_;
    const ClassInfo* parent_;
    std::vector<PropertyInfo> properties_;
    Factory create_;
};

// Helpers that take the alternative a kind wants out of a value, or throw PropertyError.
const std::string& ExpectText(const PropertyInfo& p, const PropertyValue& v);
std::int64_t ExpectInteger(const PropertyInfo& p, const PropertyValue& v);
// An integer that fits 32 bits.
int ExpectInt32(const PropertyInfo& p, const PropertyValue& v);
bool ExpectBoolean(const PropertyInfo& p, const PropertyValue& v);
Color ExpectColour(const PropertyInfo& p, const PropertyValue& v);
const Font& ExpectFont(const PropertyInfo& p, const PropertyValue& v);
const TextList& ExpectTextList(const PropertyInfo& p, const PropertyValue& v);
int ExpectSymbol(const PropertyInfo& p, const PropertyValue& v);
unsigned ExpectSymbolSet(const PropertyInfo& p, const PropertyValue& v);
// The component a Reference value names among those of `self`'s owner; nullptr for "".
Component* ExpectReference(const PropertyInfo& p, Component& self, const PropertyValue& v);
Identifier SymbolOf(const PropertyInfo& p, int index);
IdentifierSet SymbolSet(const PropertyInfo& p, unsigned bits);
Identifier ReferenceTo(const Component* target);

// Builds the ClassInfo of component class T. Getters and setters are anything std::invoke
// can call with a (const) T& and the value: member function pointers or lambdas.
template <class T>
class ClassBuilder {
public:
    ClassBuilder(std::string name, const ClassInfo* parent) : name_(std::move(name)), parent_(parent) {}

    ClassBuilder& Creatable() {
        create_ = [](Component& owner) -> Component* { return new T(&owner); };
        return *this;
    }

    template <class G, class S>
    ClassBuilder& Text(std::string name, G get, S set) {
        return Add(std::move(name), PropertyKind::Text, {},
                   [get](const T& c, const PropertyInfo&) { return PropertyValue(std::string(std::invoke(get, c))); },
                   [set](T& c, const PropertyInfo& p, const PropertyValue& v) { std::invoke(set, c, ExpectText(p, v)); });
    }
    template <class G, class S>
    ClassBuilder& Integer(std::string name, G get, S set) {
        return Add(std::move(name), PropertyKind::Integer, {},
                   [get](const T& c, const PropertyInfo&) { return PropertyValue(std::int64_t(std::invoke(get, c))); },
                   [set](T& c, const PropertyInfo& p, const PropertyValue& v) {
                       std::invoke(set, c, ExpectInt32(p, v));
                   });
    }
    template <class G, class S>
    ClassBuilder& Boolean(std::string name, G get, S set) {
        return Add(std::move(name), PropertyKind::Boolean, {},
                   [get](const T& c, const PropertyInfo&) { return PropertyValue(bool(std::invoke(get, c))); },
                   [set](T& c, const PropertyInfo& p, const PropertyValue& v) { std::invoke(set, c, ExpectBoolean(p, v)); });
    }
    template <class G, class S>
    ClassBuilder& Colour(std::string name, G get, S set) {
        return Add(std::move(name), PropertyKind::Colour, {},
                   [get](const T& c, const PropertyInfo&) { return PropertyValue(Color(std::invoke(get, c))); },
                   [set](T& c, const PropertyInfo& p, const PropertyValue& v) { std::invoke(set, c, ExpectColour(p, v)); });
    }
    template <class G, class S>
    ClassBuilder& FontProperty(std::string name, G get, S set) {
        return Add(std::move(name), PropertyKind::Font, {},
                   [get](const T& c, const PropertyInfo&) { return PropertyValue(Font(std::invoke(get, c))); },
                   [set](T& c, const PropertyInfo& p, const PropertyValue& v) { std::invoke(set, c, ExpectFont(p, v)); });
    }
    // `list` gives the control's live Strings from a T&.
    template <class L>
    ClassBuilder& StringList(std::string name, L list) {
        Add(std::move(name), PropertyKind::StringList, {},
            [list](const T& c, const PropertyInfo&) {
                return PropertyValue(std::invoke(list, const_cast<T&>(c)).ToVector());
            },
            [list](T& c, const PropertyInfo& p, const PropertyValue& v) {
                std::invoke(list, c).Assign(ExpectTextList(p, v));
            });
        properties_.back().strings = [list](Component& c) -> Strings* { return &std::invoke(list, static_cast<T&>(c)); };
        return *this;
    }
    // Getter and setter speak the symbol's index (an enum class converts with static_cast).
    template <class G, class S>
    ClassBuilder& Enumeration(std::string name, std::vector<std::string> symbols, G get, S set) {
        return Add(std::move(name), PropertyKind::Enumeration, std::move(symbols),
                   [get](const T& c, const PropertyInfo& p) { return PropertyValue(SymbolOf(p, int(std::invoke(get, c)))); },
                   [set](T& c, const PropertyInfo& p, const PropertyValue& v) { std::invoke(set, c, ExpectSymbol(p, v)); });
    }
    // Getter and setter speak bit masks, bit i standing for symbols[i].
    template <class G, class S>
    ClassBuilder& Set(std::string name, std::vector<std::string> symbols, G get, S set) {
        return Add(std::move(name), PropertyKind::Set, std::move(symbols),
                   [get](const T& c, const PropertyInfo& p) {
                       return PropertyValue(SymbolSet(p, unsigned(std::invoke(get, c))));
                   },
                   [set](T& c, const PropertyInfo& p, const PropertyValue& v) { std::invoke(set, c, ExpectSymbolSet(p, v)); });
    }
    // Getter gives a pointer to a component (or nullptr); setter takes Component*.
    template <class G, class S>
    ClassBuilder& Reference(std::string name, G get, S set) {
        return Add(std::move(name), PropertyKind::Reference, {},
                   [get](const T& c, const PropertyInfo&) { return PropertyValue(ReferenceTo(std::invoke(get, c))); },
                   [set](T& c, const PropertyInfo& p, const PropertyValue& v) {
                       std::invoke(set, c, ExpectReference(p, c, v));
                   });
    }

    std::unique_ptr<ClassInfo> Build() {
        return std::make_unique<ClassInfo>(std::move(name_), parent_, std::move(properties_), std::move(create_));
    }

private:
    template <class G, class S>
    ClassBuilder& Add(std::string name, PropertyKind kind, std::vector<std::string> symbols, G get, S set) {
        PropertyInfo p;
        p.name = std::move(name);
        p.kind = kind;
        p.symbols = std::move(symbols);
        p.get = [get](const Component& c, const PropertyInfo& info) { return get(static_cast<const T&>(c), info); };
        p.set = [set](Component& c, const PropertyInfo& info, const PropertyValue& v) {
            set(static_cast<T&>(c), info, v);
        };
        properties_.push_back(std::move(p));
        return *this;
    }

    std::string name_;
    const ClassInfo* parent_;
    std::vector<PropertyInfo> properties_;
    ClassInfo::Factory create_;
};

}  // namespace pt::ui
