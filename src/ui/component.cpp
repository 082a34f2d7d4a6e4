/*
 * Maintains the ownership tree and the lookups by name that rest on it. A component enters its
 * owner's list on construction; on destruction it frees what it owns, leaves that list and has the
 * owner tell the remaining components. Property access goes through the virtual Class(), so it
 * reaches the properties of the actual class.
 */
#include "src/ui/component.h"

#include <algorithm>

#include "src/base/win1251.h"
#include "src/ui/ui_error.h"

namespace pt::ui {

const ClassInfo& Component::StaticClass() {
    static const auto info = ClassBuilder<Component>("Component", nullptr)
                                 .Text("Name", &Component::Name, [](Component& c, const std::string& v) { c.SetName(v); })
                                 .Build();
    return *info;
}

Component::Component(Component* owner) : owner_(owner) {
    if (owner_) {
        // The application is copied once, here; a later SetApp on the owner does not reach
        // components it already owns.
        app_ = owner_->app_;
        owner_->components_.push_back(this);
    }
}

Component::~Component() {
    // Set before the loop so that dying children do not call Notification on this half-destroyed
    // object. Each child takes itself off components_, which is what ends the loop, and the last
    // created goes first.
    destroying_ = true;
    while (!components_.empty()) delete components_.back();
    if (owner_) {
        // Leaving the list first keeps the owner's broadcast from reaching this component.
        owner_->RemoveOwned(this);
        if (!owner_->destroying_) owner_->Notification(*this);
    }
}

void Component::RemoveOwned(Component* c) {
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it != components_.end()) components_.erase(it);
}

void Component::SetName(std::string name) {
    if (base::SameText(name, name_) && name == name_) return;
    if (owner_ && !name.empty()) {
        Component* other = owner_->FindComponent(name);
        // The lookup may find this component itself, so changing only the letter case of a name is
        // allowed. The throw comes before name_ is touched.
        if (other && other != this) throw UiError("a component named '" + name + "' already exists");
    }
    name_ = std::move(name);
}

Component* Component::FindComponent(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (Component* c : components_)
        if (base::SameText(c->name_, name)) return c;
    return nullptr;
}

const PropertyInfo& Component::Property(std::string_view name) const {
    const PropertyInfo* p = Class().FindProperty(name);
    if (!p) throw PropertyError(Class().Name() + " has no property '" + std::string(name) + "'");
    return *p;
}

PropertyValue Component::GetProperty(std::string_view name) const { return Property(name).Get(*this); }

void Component::SetProperty(std::string_view name, const PropertyValue& value) { Property(name).Set(*this, value); }

void Component::Notification(Component& removed) {
    for (Component* c : components_) c->Notification(removed);
}

}  // namespace pt::ui
