// Base of everything attached to a game object: the owner link, lookups that forward to the owner.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.hpp"

namespace engine {

class GameObject;
class Transform;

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

private:
    friend class GameObject;
    friend class World;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* gameObject_ = nullptr;
    Cloner cloner_ = nullptr;
};

}  // namespace engine

#include "engine/core/GameObject.hpp"
