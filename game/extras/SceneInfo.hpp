// A developer report of the loaded scenes: which shaders and materials draw which objects, and which
// objects are scaled below zero.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Material;
class Shader;
}  // namespace engine

class SceneInfo {
public:
    struct MaterialGroup {
        /// None for an empty material slot.
        std::shared_ptr<engine::Material> material;
        /// One entry per slot that uses the material, so an object can be listed twice.
        std::vector<engine::Ref<engine::GameObject>> sceneObjects;
    };
    struct ShaderGroup {
        const engine::Shader* shader = nullptr;
        std::vector<MaterialGroup> materials;
    };
    struct SceneInfoResult {
        std::vector<engine::Ref<engine::GameObject>> lessZeroScaledObjects;
        /// In the order first met.
        std::vector<ShaderGroup> usedShaders;
    };

    /// A new report of every active mesh renderer and transform of the loaded scenes.
    static SceneInfoResult GetInfo();
};
