// Component: the root of the framework's classes. A component has a name, an owner that
// frees it and finds it by name, and a class with properties registered by name.
// See README.md in this folder for how forms are built, shown, automated and rendered.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src/ui/property_registry.h"
#include "src/ui/ui_error.h"

namespace pt::ui {

class Application;

class Component {
public:
    // The owner frees the component with itself; without an owner the caller frees it.
    explicit Component(Component* owner);
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    static const ClassInfo& StaticClass();
    virtual const ClassInfo& Class() const { return StaticClass(); }
    bool Is(const ClassInfo& cls) const { return Class().InheritsFrom(cls); }

    const std::string& Name() const { return name_; }
    // Names are unique among the components of one owner, letter case ignored; throws
    // UiError on a clash.
    void SetName(std::string name);

    Component* Owner() const { return owner_; }
    // Owned components in creation order.
    const std::vector<Component*>& Components() const { return components_; }
    // An owned component by name, letter case ignored; nullptr when none.
    Component* FindComponent(std::string_view name) const;
    // An owned component of class T by name; throws UiError when there is none.
    template <class T>
    T& Get(std::string_view name) const {
        T* c = dynamic_cast<T*>(FindComponent(name));
        if (!c) throw UiError("'" + name_ + "' has no " + std::string(T::StaticClass().Name()) + " named '" +
                              std::string(name) + "'");
        return *c;
    }

    // The application the component lives in (through its owner); nullptr outside one.
    Application* App() const { return app_; }

    // Run-time access by property name (letter case ignored); throws PropertyError for an
    // unknown name or a value of the wrong kind.
    PropertyValue GetProperty(std::string_view name) const;
    void SetProperty(std::string_view name, const PropertyValue& value);
    const PropertyInfo& Property(std::string_view name) const;

protected:
    // Told when a component owned by the same owner (or by this one) is being freed, so
    // that references to it are dropped. Overrides call the base, which tells the owned.
    virtual void Notification(Component& removed);
    void SetApp(Application* app) { app_ = app; }
    bool Destroying() const { return destroying_; }

private:
    void RemoveOwned(Component* c);

    std::string name_;
    Component* owner_;
    Application* app_ = nullptr;
    std::vector<Component*> components_;
    bool destroying_ = false;
};

// The referenced component as a T (nullptr stays nullptr); throws PropertyError when it
// is of another class.
template <class T>
T* RequireKind(Component* c, std::string_view property) {
    if (!c) return nullptr;
    T* t = dynamic_cast<T*>(c);
    if (!t)
        throw PropertyError(std::string(property) + ": '" + c->Name() + "' is not a " +
                            std::string(T::StaticClass().Name()));
    return t;
}

// Creates a component of class T owned by `owner` under `name`; the owner frees it.
template <class T>
T& Create(Component& owner, std::string_view name = {}) {
    T* c = new T(&owner);
    try {
        c->SetName(std::string(name));
    } catch (...) {
        delete c;
        throw;
    }
    return *c;
}

}  // namespace pt::ui
