/*
 * Builds object trees from templates or by cloning live ones. The template overloads create the
 * root and run its builder between BeginBuild and EndBuild on the World, and settle the root's
 * pose before the build is closed. Cloning goes through World::CloneTree instead, and its pose is
 * adjusted once the clone exists.
 */
#include "engine/core/ObjectTemplate.hpp"

#include <cassert>

#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"

namespace engine {

ObjectTemplate::ObjectTemplate(std::string path, Builder builder) : path_(std::move(path)), builder_(std::move(builder)) {
    const std::size_t slash = path_.rfind('/');
    // A path without a slash is its own name.
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

namespace {

// The root's pose as built counts as a world pose: re-express it under the parent.
void KeepBuiltPoseInWorld(Transform& t) {
    Transform* parent = t.parent();
    // Without a parent the local pose already is the world pose.
    if (!parent) return;
    // Both values are read before the first setter changes the local pose. With an unrotated,
    // unscaled parent at x = 10, a root built at x = 2 ends at world x = 2, which is local x = -8.
    const Vector3 position = t.localPosition();
    const Quaternion rotation = t.localRotation();
    t.SetPosition(position);
    t.SetRotation(rotation);
}

}  // namespace

GameObject* Instantiate(const ObjectTemplate& original, Transform* parent, bool worldPositionStays) {
    assert(Engine::HasCurrent() && "Instantiate needs a running engine");
    World& world = Engine::Current().world();
    world.BeginBuild(parent ? parent->gameObject().scene() : nullptr);
    GameObject* root = world.CreateObject(original.name() + "(Clone)", parent);
    // Calling an empty std::function throws, so a template without a builder yields just the bare
    // root.
    if (original.builder()) original.builder()(*root);
    if (worldPositionStays) KeepBuiltPoseInWorld(root->transform());
    world.EndBuild();
    return root;
}

GameObject* Instantiate(const std::shared_ptr<const ObjectTemplate>& original, Transform* parent,
                        bool worldPositionStays) {
    assert(original && "Instantiate: the template is missing");
    return Instantiate(*original, parent, worldPositionStays);
}

GameObject* Instantiate(const ObjectTemplate& original, Vector3 position, Quaternion rotation, Transform* parent) {
    assert(Engine::HasCurrent() && "Instantiate needs a running engine");
    World& world = Engine::Current().world();
    world.BeginBuild(parent ? parent->gameObject().scene() : nullptr);
    GameObject* root = world.CreateObject(original.name() + "(Clone)", parent);
    if (original.builder()) original.builder()(*root);
    // Comes after the builder, so the requested pose replaces whatever the builder gave the root.
    root->transform().SetPositionAndRotation(position, rotation);
    world.EndBuild();
    return root;
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    assert(Engine::HasCurrent() && "Instantiate needs a running engine");
    GameObject* root = Engine::Current().world().CloneTree(original, parent);
    if (worldPositionStays) {
        // The clone takes the source's current world pose, whatever parent it was placed under.
        root->transform().SetPosition(original.transform().position());
        root->transform().SetRotation(original.transform().rotation());
    }
    return root;
}

}  // namespace engine
