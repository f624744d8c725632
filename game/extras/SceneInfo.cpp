// A developer report of the loaded scenes: which shaders and materials draw which objects, and which
// objects are scaled below zero.
#include "game/extras/SceneInfo.hpp"

#include <algorithm>

#include "engine/core/Transform.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"

namespace {
// Returns the group whose field equals the key, appending one when none matches, so groups keep
// the order in which keys were first met. The reference points into the vector and holds only
// until the next append to that same vector.
template <class Group, class Key>
Group& FindOrAppend(std::vector<Group>& groups, Key Group::*field, const Key& key) {
    const auto found = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.*field == key; });
    if (found != groups.end()) return *found;
    Group& made = groups.emplace_back();
    made.*field = key;
    return made;
}
}  // namespace

SceneInfo::SceneInfoResult SceneInfo::GetInfo() {
    SceneInfoResult result;
    for (engine::MeshRenderer* renderer : engine::FindObjectsOfType<engine::MeshRenderer>()) {
        for (const std::shared_ptr<engine::Material>& material : renderer->sharedMaterials()) {
            const engine::Shader* shader = material ? material->shader() : nullptr;
            // An empty slot counts under the null shader. This reference stays valid below because
            // the next call appends to the group's own materials, not to usedShaders.
            ShaderGroup& byShader = FindOrAppend(result.usedShaders, &ShaderGroup::shader, shader);
            MaterialGroup& byMaterial = FindOrAppend(byShader.materials, &MaterialGroup::material, material);
            byMaterial.sceneObjects.emplace_back(&renderer->gameObject());
        }
    }
    for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>()) {
        const engine::Vector3 scale = t->localScale();
        // One negative axis is enough: a local scale of (1, -1, 1) is listed, while a zero axis
        // alone is not.
        if (scale.x < 0.0f || scale.y < 0.0f || scale.z < 0.0f) result.lessZeroScaledObjects.emplace_back(&t->gameObject());
    }
    return result;
}
