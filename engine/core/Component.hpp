// Base of everything attached to a game object: the owner link, lookups that forward to the owner.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.hpp"

namespace engine {

class Component;
class GameObject;
class Transform;

/// Identity of one component class, shared by every component of that class: a dense number for the
/// lookups and the frame calls (Behaviour hooks) the class overrides.
struct ComponentType {
    int id = 0;
    unsigned hooks = 0;
};

/// The frame hooks a class overrides; Behaviour.hpp fills this in for behaviours.
template <class T, class = void>
struct ComponentHooks {
    static constexpr unsigned mask = 0;
};

int NextComponentTypeId();

template <class T>
const ComponentType& ComponentTypeOf() {
    static const ComponentType type{NextComponentTypeId(), ComponentHooks<T>::mask};
    return type;
}

/// c as a T, or nullptr: the answer of a dynamic_cast, found once per pair of component classes.
template <class T>
T* ComponentCast(Component* c);

/// A component belongs to exactly one game object for its whole life. Components are made with
/// GameObject::AddComponent<T>() only.
///
/// Cloning rule (Instantiate of a live object): a component whose type is copy-constructible is copied
/// with its copy constructor, so every authored field comes along; Ref fields that point into the cloned
/// tree are retargeted to the copy's objects (raw pointers are not). A type that must not be copied
/// deletes its copy constructor and is default-constructed in the clone.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    /// The component's own class.
    const ComponentType& componentType() const { return *type_; }

private:
    friend class GameObject;
    friend class World;
    template <class T> friend T* ComponentCast(Component* c);
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* gameObject_ = nullptr;
    Cloner cloner_ = nullptr;
    const ComponentType* type_ = nullptr;
    /// Place in the world's list of live components of this class (-1: not listed).
    int typeListIndex_ = -1;
};

/// Answers for one looked-up class T, by the id of a component's own class: 0 not asked yet, 1 is a
/// T, 2 is not.
std::vector<signed char>& GrowCastTable(std::vector<signed char>& table, int id);

template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(c);
    } else if (c->type_ == nullptr) {
        return dynamic_cast<T*>(c);
    } else if constexpr (std::is_final_v<T>) {
        return c->type_ == &ComponentTypeOf<T>() ? static_cast<T*>(c) : nullptr;
    } else {
        static std::vector<signed char> table;
        const int id = c->type_->id;
        if (static_cast<std::size_t>(id) >= table.size() || table[static_cast<std::size_t>(id)] == 0) {
            GrowCastTable(table, id)[static_cast<std::size_t>(id)] = dynamic_cast<T*>(c) ? 1 : 2;
        }
        return table[static_cast<std::size_t>(id)] == 1 ? static_cast<T*>(c) : nullptr;
    }
}

}  // namespace engine

#include "engine/core/GameObject.hpp"
