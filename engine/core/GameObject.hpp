// A named scene object: tag, layer, active state, a Transform, its components and its children.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/SiblingList.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class Scene;

/// A game object owns its components and its children; its scene owns it while it is a root. Make one
/// with Create (or Instantiate); remove it with Destroy.
class GameObject final : public Object {
public:
    /// A new empty active object: under parent when given, else a root of the scene being built (inside a
    /// scene or template builder) or of the active scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active. Only such objects get frame and physics calls.
    bool activeInHierarchy() const;
    /// Activating delivers Awake (first time) and OnEnable to the components that become active; deactivating
    /// delivers OnDisable at once and ends the timed sequences of those components.
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    GameObject* parentObject() const { return parent_; }
    /// The children in sibling order.
    const SiblingList& children() const { return children_; }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Adds a component. On an object active in the hierarchy, Awake and OnEnable run before this returns
    /// (inside a scene or template builder, the whole tree wakes when the builder is done instead).
    template <class T> T* AddComponent();
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    /// First T on this object or below it, in hierarchy order with this object first; only objects active
    /// in the hierarchy unless includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// First T on this object or its ancestors, nearest first.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    /// First active object with this name among the loaded scenes, or nullptr. A name with '/' is a path
    /// from a root object ("Root/Child").
    static GameObject* Find(std::string_view name);
    /// First active object with this tag, or nullptr.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    /// Calls fn for this object and every descendant, depth first in sibling order. fn must not change the
    /// hierarchy.
    template <class Fn> void ForEachInTree(Fn&& fn, bool includeInactive = true) const;

private:
    friend class World;
    friend class Transform;
    friend class Scene;
    friend class SiblingList;
    struct Key {};

public:
    GameObject(std::string name, Key);

private:
    void AttachComponent(std::unique_ptr<Component> component);
    template <class T> static std::unique_ptr<Component> CloneAs(const Component& source);
    /// Hands out the owning pointer of this object from its parent or scene.
    std::unique_ptr<GameObject> Detach();
    void SetSceneInTree(Scene* scene);

    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    /// Place in the parent's children or the scene's roots.
    std::size_t siblingPlace_ = 0;
    SiblingList children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
std::unique_ptr<Component> GameObject::CloneAs(const Component& source) {
    std::unique_ptr<Component> copy;
    if constexpr (std::is_copy_constructible_v<T>) {
        copy = std::make_unique<T>(static_cast<const T&>(source));
    } else {
        copy = std::make_unique<T>();
    }
    copy->type_ = &ComponentTypeOf<T>();
    return copy;
}

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs a Component type");
    static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
    auto component = std::make_unique<T>();
    T* raw = component.get();
    static_cast<Component*>(raw)->cloner_ = &GameObject::CloneAs<T>;
    static_cast<Component*>(raw)->type_ = &ComponentTypeOf<T>();
    AttachComponent(std::move(component));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = ComponentCast<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
        if (auto* t = ComponentCast<T>(c.get())) found.push_back(t);
    }
    return found;
}

template <class Fn>
void GameObject::ForEachInTree(Fn&& fn, bool includeInactive) const {
    if (!includeInactive && !activeSelf_) return;
    fn(const_cast<GameObject&>(*this));
    for (const auto& child : children_) child->ForEachInTree(fn, includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy()) return found;
    ForEachInTree(
        [&found](GameObject& object) {
            for (const auto& c : object.components_) {
                if (T* t = ComponentCast<T>(c.get())) found.push_back(t);
            }
        },
        includeInactive);
    return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    const GameObject* from = this;
    if (!includeInactive) {
        // Everything up to the highest inactive object is inactive in the hierarchy, everything above it active.
        for (const GameObject* o = this; o; o = o->parent_) {
            if (!o->activeSelf_) from = o->parent_;
        }
    }
    for (const GameObject* o = from; o; o = o->parent_) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

/// Every loaded scene's root objects, the persistent scene's last. Used by the object searches.
std::vector<GameObject*> LoadedRootObjects();

/// The components that isA accepts among the objects of the loaded scenes, in scene and hierarchy
/// order, found from the engine's lists of components by class rather than by walking every object.
/// Which component classes one looked-up class matches, learnt as the classes show up in a world.
struct ComponentClassMatch {
    std::uint64_t world = 0;
    std::size_t seen = 0;
    std::vector<std::size_t> matching;
    std::vector<std::size_t> unknown;
};

std::vector<Component*> FindComponentsInLoadedScenes(bool (*isA)(Component*), ComponentClassMatch& match,
                                                     bool includeInactive);

template <class T>
bool IsComponentOf(Component* c) {
    return ComponentCast<T>(c) != nullptr;
}

/// Every component of type T among the objects of the loaded scenes (active objects only unless
/// includeInactive), in scene and hierarchy order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    static ComponentClassMatch match;
    std::vector<T*> all;
    for (Component* c : FindComponentsInLoadedScenes(&IsComponentOf<T>, match, includeInactive)) {
        all.push_back(ComponentCast<T>(c));
    }
    return all;
}

/// The first of FindObjectsOfType, or nullptr when there is none.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    const std::vector<T*> all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
