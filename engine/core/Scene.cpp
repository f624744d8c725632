/*
 * Keeps a scene's root objects in sibling order and hands their ownership in and out, setting the
 * scene on an object's tree as it enters.
 */
#include "engine/core/Scene.hpp"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace engine {

Scene::Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}

Scene::~Scene() {
    // A scene may be destroyed when no engine is current, and then there is no world to tell.
    if (Engine::HasCurrent()) Engine::Current().world().ForgetScene(*this);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(roots_.size());
    for (const auto& r : roots_) roots.push_back(r.get());
    return roots;
}

void Scene::AddRoot(std::unique_ptr<GameObject> object, int index) {
    assert(object && !object->parent_ && "a scene root has no parent");
    object->SetSceneInTree(this);
    // With 3 roots, index 1 inserts before the second, while -1 and 3 both append.
    if (index < 0 || index >= static_cast<int>(roots_.size())) {
        roots_.Append(std::move(object));
    } else {
        roots_.Insert(static_cast<std::size_t>(index), std::move(object));
    }
}

std::unique_ptr<GameObject> Scene::TakeRoot(const GameObject* object) {
    assert(object->scene_ == this && !object->parent_ && "object is not a root of this scene");
    return roots_.Take(*object);
}

}  // namespace engine
