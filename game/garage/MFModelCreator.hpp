// Rebuilds the scene objects of a model snapshot, with new meshes, materials and textures.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Ref.hpp"
#include "game/garage/MFModel.hpp"

namespace engine {
class GameObject;
class Material;
class Mesh;
class Shader;
class Texture2D;
}  // namespace engine

/// The result of one rebuild, keyed by the snapshot's ids: what many rebuilt objects share was made
/// once. The creator holds the resources; the rebuilt objects live in the active scene until the
/// caller destroys them.
class MFModelCreator {
public:
    using ShaderMap = std::map<std::string, const engine::Shader*>;

    std::map<std::int32_t, std::shared_ptr<engine::Texture2D>> textures;
    std::map<std::int32_t, std::shared_ptr<engine::Material>> materials;
    std::map<std::int32_t, std::shared_ptr<engine::Mesh>> meshes;
    std::map<std::int32_t, engine::Ref<engine::GameObject>> sceneObjects;
    /// Set when a rebuilt texture is wider or taller than 2048 pixels.
    bool notOptimizedDetected = false;

    /// A new creator with `sceneData` rebuilt into it. A shader name missing from `shaders` gives a
    /// material without a shader.
    static MFModelCreator Create(const MFModel& sceneData, const ShaderMap& shaders);
    static ShaderMap CreateShaderOverrideSettings() { return {}; }

    void CreateFromData(const MFModel& sceneData, const ShaderMap& shaders);
    /// Rebuilds `dgo` and its children under `parent` (none: at the scene's root). A mesh or material id
    /// the snapshot does not hold is reported and left out.
    engine::GameObject* CreateSceneObject(const MFSceneObject& dgo, engine::GameObject* parent);
};
