// A developer view of how much the loaded scenes draw: per square chunk, the mesh renderers, distinct
// materials, expected draw calls and triangles.
#include "game/extras/SceneDensityInfo.hpp"

#include <algorithm>

#include "engine/math/Mathf.hpp"
#include "engine/render/Gizmos.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"

namespace {
// The inner outline is drawn at 90% of the chunk's size, so it does not cover the grey one.
constexpr float kInnerOutline = 0.9f;
constexpr float kBarWidth = 50.0f;
constexpr float kBarHeight = 500.0f;

/// count / limit within 0..1; a limit of 0 makes any count full.
float Fill(float count, float limit) {
    if (limit <= 0.0f) return count > 0.0f ? 1.0f : 0.0f;
    return engine::Mathf::Clamp01(count / limit);
}
}  // namespace

int SceneDensityInfo::GridIndex(float v) const {
    const int size = std::max(chunkSize, 1);
    // The cast cuts towards 0, which rounds down only for positive values; the offset provides
    // that. With size 500, 120 gives 20 * 500 = 10000 (centre 0) and -120 gives 19 * 500 = 9500
    // (centre -500); without the offset both would land on 0.
    return size * static_cast<int>((v + static_cast<float>(kGridOffset)) / static_cast<float>(size));
}

void SceneDensityInfo::GetInfo() {
    chunks.clear();
    const std::vector<engine::MeshRenderer*> renderers = engine::FindObjectsOfType<engine::MeshRenderer>();
    for (engine::MeshRenderer* renderer : renderers) renderer->SetEnabled(true);
    if (renderers.empty()) return;
    // Starts from a real renderer, since default bounds could pull an unrelated area into the
    // grid.
    engine::Bounds scene = renderers.front()->bounds();
    for (const engine::MeshRenderer* renderer : renderers) scene.Encapsulate(renderer->bounds());
    const int size = std::max(chunkSize, 1);
    const float half = static_cast<float>(size) * 0.5f;
    // A chunk is centred on its grid index, so the part of the scene in the upper half of the last
    // index's cell lies in one chunk further on: the loop runs while a chunk's near edge is inside.
    for (int x = GridIndex(scene.min().x); static_cast<float>(x - kGridOffset) - half <= scene.max().x; x += size) {
        for (int z = GridIndex(scene.min().z); static_cast<float>(z - kGridOffset) - half <= scene.max().z; z += size) {
            Chunk& chunk = chunks.emplace_back();
            // The chunk is a cube centred on height 0: with size 500 it reaches from -250 to 250
            // in height too, and only renderers that touch it are counted.
            chunk.bounds = {IXZ{x, z}.AsVector3(), engine::Vector3::one() * static_cast<float>(size)};
        }
    }
    for (Chunk& chunk : chunks) {
        for (engine::MeshRenderer* renderer : renderers) {
            // A renderer that spans several chunks counts in full in each, so sums over the chunks
            // can exceed the scene's totals.
            if (renderer->bounds().Intersects(chunk.bounds)) Count(chunk, *renderer);
        }
        // Count adds up triangle indices, three per triangle, so the division has to wait until
        // every renderer is in.
        chunk.triangles /= 3;
        if (!chunk.renderers.empty()) {
            chunk.renderersBounds = chunk.renderers.front()->bounds();
            for (const auto& r : chunk.renderers) chunk.renderersBounds.Encapsulate(r->bounds());
        }
    }
}

void SceneDensityInfo::Count(Chunk& chunk, engine::MeshRenderer& renderer) const {
    chunk.renderers.emplace_back(&renderer);
    const auto* filter = renderer.GetComponent<engine::MeshFilter>();
    const engine::Mesh* mesh = filter != nullptr ? filter->sharedMesh.get() : nullptr;
    const auto& slots = renderer.sharedMaterials();
    for (std::size_t s = 0; s < slots.size(); ++s) {
        const engine::Material* material = slots[s].get();
        if (material != nullptr) chunk.materials.insert(material);
        // The set merges equal pairs: slots A, A and an empty one give two draw calls but one
        // material.
        chunk.expectedDrawCalls.insert({material, &renderer});
        // Slot s draws submesh s; a slot beyond the last submesh adds a draw call but no
        // triangles.
        if (mesh != nullptr && static_cast<int>(s) < mesh->subMeshCount()) {
            chunk.triangles += static_cast<int>(mesh->GetTriangles(static_cast<int>(s)).size());
        }
    }
}

void SceneDensityInfo::Clear() {
    sceneShaders = {};
    chunks = {};
}

void SceneDensityInfo::OnDrawGizmos() const {
    for (const Chunk& chunk : chunks) {
        const engine::Vector3 centre = chunk.bounds.center;
        const engine::Vector3 size = chunk.bounds.size;
        // The outlines lie flat one chunk size above the centre, at height 500 by default.
        const float h = centre.y + size.y;
        engine::Gizmos::color = engine::Color::gray();
        engine::Gizmos::DrawWireCube({centre.x, h, centre.z}, {size.x, 0.0f, size.z});
        const float t = Fill(static_cast<float>(chunk.triangles), maxTrianglesLimit());
        const float d = Fill(static_cast<float>(chunk.expectedDrawCalls.size()), maxDrawCallsLimit());
        // The fuller measure sets the colour: 50 of 100 draw calls is 0.5, 12000 of 10000
        // triangles is capped at 1, so the chunk shows the colour of 1.
        engine::Gizmos::color = densityGradient.Evaluate(std::max(t, d));
        engine::Gizmos::DrawWireCube({centre.x, h, centre.z}, {size.x * kInnerOutline, 0.0f, size.z * kInnerOutline});
        // The draw-call bar stands on the +z side and the triangle bar on the -z side.
        DrawChart({centre.x + size.x / 4.0f, h, centre.z + size.z / 4.0f}, d);
        DrawChart({centre.x + size.x / 4.0f, h, centre.z - size.z / 4.0f}, t);
    }
}

void SceneDensityInfo::DrawChart(engine::Vector3 at, float value) const {
    engine::Gizmos::color = densityGradient.Evaluate(value);
    // A cube is placed by its centre, so it is raised by half its height: at 0.5 the bar is 250
    // tall and its centre 125 above `at`.
    engine::Gizmos::DrawCube(at + engine::Vector3{0.0f, kBarHeight * 0.5f * value, 0.0f},
                             {kBarWidth, kBarHeight * value, kBarWidth});
}
