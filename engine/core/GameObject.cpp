/*
 * Creates game objects, switches them on and off, moves their ownership and searches for them.
 * Creation, added components and activity changes are passed to the current engine's World, which
 * does the follow-up work. SetActive and Detach also note a tree revision, since both change what
 * a walk of the hierarchy finds. The name and tag searches start from LoadedRootObjects and
 * descend through active objects.
 */
#include "engine/core/GameObject.hpp"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneRuntime.hpp"
#include "engine/core/TreeRevision.hpp"
#include "engine/core/World.hpp"

namespace engine {

// The Transform is put in place directly instead of through AttachComponent, so the world is not
// notified here and its cloner_ stays null. It is the first entry in components_.
GameObject::GameObject(std::string name, Key) {
    name_ = std::move(name);
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    static_cast<Component*>(transform_)->gameObject_ = this;
    static_cast<Component*>(transform_)->type_ = &ComponentTypeOf<Transform>();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children first, then components, so that no component outlives the object it points to.
    children_.Clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    assert(Engine::HasCurrent() && "GameObject::Create needs a running engine");
    return Engine::Current().world().CreateObject(std::move(name), parent);
}

void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "layers are 0 to 31");
    layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) return false;
    }
    return true;
}

// Setting the current value again does nothing. The flag changes before RefreshTree so the world
// sees the new state; without an engine, just the flag and the change notes are updated.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    transform_->NoteChanged();
    TreeRevision::Note();
    if (Engine::HasCurrent()) Engine::Current().world().RefreshTree(*this);
}

// The owner link and the list entry must be in place before the world is told, because that can
// run Awake, which may look up its object or sibling components. The reference c stays valid after
// the move, since only the owning pointer changes hands.
void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    Engine::Current().world().OnComponentAdded(c);
}

// The caller receives sole ownership, so dropping the result deletes the whole subtree. parent_ is
// cleared but scene_ keeps its old value; SetSceneInTree is what changes it.
std::unique_ptr<GameObject> GameObject::Detach() {
    TreeRevision::Note();
    std::unique_ptr<GameObject> owned;
    World& world = Engine::Current().world();
    if (parent_) {
        GameObject& parent = *parent_;
        owned = parent.children_.Take(*this);
        parent_ = nullptr;
        world.NoteHole(parent);
    } else {
        assert(scene_ && "a root object must belong to a scene");
        owned = scene_->TakeRoot(this);
        world.NoteHole(*scene_);
    }
    return owned;
}

// Each object stores its own scene pointer, so a moved subtree has to be updated down to its
// leaves.
void GameObject::SetSceneInTree(Scene* scene) {
    scene_ = scene;
    for (const auto& child : children_) child->SetSceneInTree(scene);
}

// match is the caller's and outlives the call: FindObjectsOfType keeps one per looked-up type, so
// what was learnt is reused by the next search.
std::vector<Component*> FindComponentsInLoadedScenes(bool (*isA)(Component*), ComponentClassMatch& match,
                                                     bool includeInactive) {
    if (!Engine::HasCurrent()) return {};
    return Engine::Current().world().FindComponents(isA, match, includeInactive);
}

std::vector<GameObject*> LoadedRootObjects() {
    std::vector<GameObject*> roots;
    if (!Engine::HasCurrent()) return roots;
    SceneRuntime& scenes = Engine::Current().scenes();
    for (Scene* scene : scenes.loaded()) {
        for (GameObject* root : scene->GetRootGameObjects()) roots.push_back(root);
    }
    for (GameObject* root : scenes.persistent().GetRootGameObjects()) roots.push_back(root);
    return roots;
}

namespace {

// Depth-first, parent before children. An inactive object ends its branch, and as the search
// starts at roots, every object reached is active in the hierarchy without walking back up.
template <class Pred>
GameObject* FindFirst(const GameObject& object, Pred& pred) {
    if (!object.activeSelf()) return nullptr;
    if (pred(object)) return const_cast<GameObject*>(&object);
    for (const auto& child : object.children()) {
        if (GameObject* found = FindFirst(*child, pred)) return found;
    }
    return nullptr;
}

template <class Pred>
GameObject* FindInLoaded(Pred pred) {
    for (GameObject* root : LoadedRootObjects()) {
        if (GameObject* found = FindFirst(*root, pred)) return found;
    }
    return nullptr;
}

}  // namespace

// A path is split at its first slash: "Root/Arm/Hand" compares roots with "Root" and passes
// "Arm/Hand" to Transform::Find. Root names may repeat, so a miss under one root goes on to the
// next.
GameObject* GameObject::Find(std::string_view name) {
    const std::size_t slash = name.find('/');
    if (slash == std::string_view::npos) {
        return FindInLoaded([name](const GameObject& o) { return o.name() == name; });
    }
    const std::string_view rootName = name.substr(0, slash);
    for (GameObject* root : LoadedRootObjects()) {
        if (root->name() != rootName) continue;
        Transform* t = root->transform().Find(name.substr(slash + 1));
        // The path lookup is separate from FindFirst, so activity is checked here, up through the
        // root.
        if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindInLoaded([tag](const GameObject& o) { return o.tag() == tag; });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    for (GameObject* root : LoadedRootObjects()) {
        // Passing false skips inactive objects together with everything below them.
        root->ForEachInTree(
            [&found, tag](GameObject& o) {
                if (o.tag() == tag) found.push_back(&o);
            },
            false);
    }
    return found;
}

}  // namespace engine
