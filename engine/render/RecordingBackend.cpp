/*
 * Records each frame's names, colours and matrices by value, so the record outlasts the frame's
 * pointers, and writes the background into the target only when the frame asks for a clear.
 */
#include <algorithm>

#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/Shader.hpp"

namespace engine {

void RecordingBackend::Draw(const DrawFrame& frame, std::vector<Color32>& target) {
    Frame f{frame.width, frame.height, frame.view, frame.projection, frame.lights.size(), {}};
    for (const DrawItem& item : frame.items) {
        // Each item needs a non-null mesh and material, as both are read here.
        f.items.push_back({item.mesh->name, item.material->name, item.material->shaderName(), item.subMesh,
                           item.material->color(), item.model});
    }
    frames_.push_back(std::move(f));
    if (frame.clearColor) std::fill(target.begin(), target.end(), Color32::From(frame.background));
}

}  // namespace engine
