#include "engine/core/Scene.hpp"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.hpp"

namespace engine {

Scene::Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(roots_.size());
    for (const auto& r : roots_) roots.push_back(r.get());
    return roots;
}

void Scene::AddRoot(std::unique_ptr<GameObject> object, int index) {
    assert(object && !object->parent_ && "a scene root has no parent");
    object->SetSceneInTree(this);
    if (index < 0 || index >= static_cast<int>(roots_.size())) {
        roots_.push_back(std::move(object));
    } else {
        roots_.insert(roots_.begin() + index, std::move(object));
    }
}

std::unique_ptr<GameObject> Scene::TakeRoot(const GameObject* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [object](const auto& r) { return r.get() == object; });
    assert(it != roots_.end() && "object is not a root of this scene");
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

}  // namespace engine
