// A developer view of how much the loaded scenes draw: per square chunk, the mesh renderers, distinct
// materials, expected draw calls and triangles.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/math/Gradient.hpp"
#include "game/extras/SceneInfo.hpp"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

/// Chunks lie on a grid of `chunkSize` offset by 10000 units, so that grid coordinates stay positive
/// for any scene within 10000 units of the origin.
class SceneDensityInfo : public engine::Behaviour {
public:
    struct IXZ {
        int ix = 0;
        int iz = 0;
        engine::Vector3 AsVector3() const {
            return {static_cast<float>(ix - kGridOffset), 0.0f, static_cast<float>(iz - kGridOffset)};
        }
        bool operator==(const IXZ&) const = default;
    };
    /// One material slot of one renderer; an empty slot counts as a material of its own.
    struct ExpectedDrawCall {
        const engine::Material* mat = nullptr;
        const engine::MeshRenderer* meshRenderer = nullptr;
        auto operator<=>(const ExpectedDrawCall&) const = default;
    };
    struct Chunk {
        engine::Bounds bounds;
        engine::Bounds renderersBounds;
        std::vector<engine::Ref<engine::MeshRenderer>> renderers;
        int triangles = 0;
        std::set<const engine::Material*> materials;
        std::set<ExpectedDrawCall> expectedDrawCalls;
    };

    static constexpr int kGridOffset = 10000;

    int chunkSize = 500;
    int drawCallsLimit = 100;
    int trianglesLimit = 10000;
    std::vector<Chunk> chunks;
    engine::Gradient densityGradient;
    SceneInfo::SceneInfoResult sceneShaders;

    float maxDrawCallsLimit() const { return drawCallsLimit < 0 ? 0.0f : static_cast<float>(drawCallsLimit); }
    float maxTrianglesLimit() const { return trianglesLimit < 0 ? 0.0f : static_cast<float>(trianglesLimit); }

    /// Rebuilds `chunks` from every active mesh renderer of the loaded scenes (switching each on).
    void GetInfo();
    void GetMaterialsInfo() { sceneShaders = SceneInfo::GetInfo(); }
    void Clear();
    void RefreshViewport() {}
    IXZ Vector3ToIXZ(engine::Vector3 pos) const { return {GridIndex(pos.x), GridIndex(pos.z)}; }
    /// Draws every chunk's outlines and its two bars (draw calls, triangles) through the gizmos.
    void OnDrawGizmos() const;
    /// A solid bar standing on `at`, 500 units tall at `value` 1, in the gradient's colour of the value.
    void DrawChart(engine::Vector3 at, float value) const;

private:
    int GridIndex(float v) const;
    void Count(Chunk& chunk, engine::MeshRenderer& renderer) const;
};
