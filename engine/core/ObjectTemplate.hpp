// Object templates (builders registered under a resource path) and Instantiate.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

/// A template builds a fresh object tree: its builder receives the new root (active, pose zero, named
/// after the last segment of the path plus "(Clone)") and adds children and components and sets their
/// fields. The tree wakes only after the builder returns.
class ObjectTemplate {
public:
    using Builder = std::function<void(GameObject& root)>;

    ObjectTemplate(std::string path, Builder builder);
    const std::string& path() const { return path_; }
    /// Last segment of the path ("Bus/b1" -> "b1").
    const std::string& name() const { return name_; }
    const Builder& builder() const { return builder_; }

private:
    std::string path_;
    std::string name_;
    Builder builder_;
};

/// Builds a new tree from a template under parent (nullptr: a root of the scene being built or of the
/// active scene). Without worldPositionStays the root's built pose is its local pose under the parent
/// (zero unless the builder moved it); with it, the built pose is kept in world space. The tree is awake
/// and enabled when this returns; it starts before its first Update.
GameObject* Instantiate(const ObjectTemplate& original, Transform* parent = nullptr, bool worldPositionStays = false);
/// As above; asserts that the template exists.
GameObject* Instantiate(const std::shared_ptr<const ObjectTemplate>& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
/// Builds a tree and puts its root at a world pose.
GameObject* Instantiate(const ObjectTemplate& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

/// Clones a live object tree (names, tags, layers, active flags, poses and components with their authored
/// fields, see Component). The clone's root is named "<name>(Clone)"; it wakes like a template instance.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);

/// Clones the object of a component and returns the clone's matching component.
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr, bool worldPositionStays = false) {
    static_assert(std::is_base_of_v<Component, T> && !std::is_same_v<T, GameObject>);
    const GameObject& source = component.gameObject();
    const auto& list = source.components();
    std::size_t index = 0;
    while (index < list.size() && list[index].get() != &component) ++index;
    GameObject* clone = Instantiate(source, parent, worldPositionStays);
    return static_cast<T*>(clone->components()[index].get());
}

}  // namespace engine
