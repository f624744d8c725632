/*
 * Divides a mesh into grid cells per material and replaces its rendering with one child object per
 * cell. Both splitters share SplitMesh, which first sorts all triangles into cells and only then
 * creates children, so a failure leaves the object as it was. They differ in grid offset, in
 * lightmap copying and in what happens to the component afterwards. MeshBounds is separate and
 * only overrides the bounds of a shared mesh.
 */
#include "game/world/MeshSplit.hpp"

#include <chrono>
#include <cmath>
#include <sstream>
#include <unordered_map>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "game/world/DayNightController.hpp"

namespace {

// Limit per cell, counted in indices and not vertices: 60000 indices are 20000 triangles.
constexpr std::size_t kMaxIndices = 60000;

// Collects the triangles of one grid square and one material, with vertices renumbered from 0 so
// that each part carries only those it uses.
struct Cell {
    std::shared_ptr<engine::Material> material;
    int ix = 0, iz = 0;
    std::vector<int> inds;
    std::vector<int> order;  // source vertex of each cell vertex, in order of first use
    std::unordered_map<int, int> vertIndices;

    void Add(int oldIndex) {
        // A vertex seen before keeps its number; a new one gets the next free number. Adding
        // source vertices 7, 9, 7 gives order {7, 9} and inds {0, 1, 0}.
        auto [it, added] = vertIndices.try_emplace(oldIndex, static_cast<int>(order.size()));
        if (added) order.push_back(oldIndex);
        inds.push_back(it->second);
    }
};

// Splits `object`'s mesh; false (with the errors logged) when it cannot.
bool SplitMesh(engine::Behaviour& self, int segmentSize, float offset, bool copyLightmap) {
    const auto start = std::chrono::steady_clock::now();
    engine::GameObject& object = self.gameObject();
    auto* renderer = object.GetComponent<engine::MeshRenderer>();
    auto* filter = object.GetComponent<engine::MeshFilter>();
    // A segment size of zero or less is refused here because CellOf divides by it.
    if (renderer == nullptr || filter == nullptr || !filter->sharedMesh || segmentSize <= 0) return false;
    const engine::Mesh& mesh = *filter->sharedMesh;
    const auto& materials = renderer->sharedMaterials();
    const auto& vertices = mesh.vertices();
    engine::Transform& t = object.transform();
    std::vector<Cell> cells;
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        // All materials are checked before any triangle is handled, since each cell needs one for
        // its renderer and its name.
        if (static_cast<std::size_t>(sub) >= materials.size() || !materials[static_cast<std::size_t>(sub)]) {
            engine::Log::Error(object.name() + " have NULL material, please fix.");
            return false;
        }
    }
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        const auto& material = materials[static_cast<std::size_t>(sub)];
        const std::vector<int>& tris = mesh.GetTriangles(sub);
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            // The centre is taken to world space only to choose the cell. A triangle goes whole
            // into the cell of its centre, so it may reach over the cell's border but is never cut
            // or duplicated.
            const engine::Vector3 centre = t.TransformPoint(
                (vertices[static_cast<std::size_t>(tris[i])] + vertices[static_cast<std::size_t>(tris[i + 1])] +
                 vertices[static_cast<std::size_t>(tris[i + 2])]) / 3.0f);
            const int ix = MeshSplit::CellOf(centre.x, offset, segmentSize);
            const int iz = MeshSplit::CellOf(centre.z, offset, segmentSize);
            Cell* cell = nullptr;
            for (Cell& c : cells) {
                // At most one cell can match, because a new one is made only when none does.
                if (c.ix == ix && c.iz == iz && c.material == material) cell = &c;
            }
            // Growing the vector can move its cells, so this pointer is valid only within the
            // current triangle.
            if (cell == nullptr) cell = &cells.emplace_back(Cell{material, ix, iz, {}, {}, {}});
            for (int k = 0; k < 3; ++k) cell->Add(tris[i + static_cast<std::size_t>(k)]);
            if (cell->inds.size() > kMaxIndices) {
                engine::Log::Error("Mesh Split wrong mesh: " + object.name());
                return false;
            }
        }
    }
    for (const Cell& cell : cells) {
        auto part = std::make_shared<engine::Mesh>();
        std::vector<engine::Vector3> v(cell.order.size()), n(cell.order.size());
        // UV arrays stay empty when the source has none, and the channel is then not set on the
        // part.
        std::vector<engine::Vector2> uv(mesh.uv().empty() ? 0 : cell.order.size()), uv2(mesh.uv2().empty() ? 0 : cell.order.size());
        for (std::size_t k = 0; k < cell.order.size(); ++k) {
            const auto src = static_cast<std::size_t>(cell.order[k]);
            // Vertices are copied in the source object's local space, which is why the part
            // becomes a child of that object.
            if (src < vertices.size()) v[k] = vertices[src];
            if (src < mesh.normals().size()) n[k] = mesh.normals()[src];
            if (!uv.empty() && src < mesh.uv().size()) uv[k] = mesh.uv()[src];
            if (!uv2.empty() && src < mesh.uv2().size()) uv2[k] = mesh.uv2()[src];
        }
        part->SetVertices(std::move(v));
        part->SetNormals(std::move(n));
        if (!uv.empty()) part->SetUVs(0, std::move(uv));
        if (!uv2.empty()) part->SetUVs(1, std::move(uv2));
        part->SetTriangles(cell.inds);
        part->RecalculateBounds();
        const std::string name = "_SplitSegment_" + object.name() + "_" + cell.material->name + "_" +
                                 std::to_string(cell.ix) + "_" + std::to_string(cell.iz);
        engine::GameObject* child = engine::GameObject::Create(name, &t);
        child->SetLayer(object.layer());
        child->AddComponent<engine::MeshFilter>()->sharedMesh = part;
        auto* r = child->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(cell.material);
        r->shadowCastingMode = renderer->shadowCastingMode;
        r->receiveShadows = renderer->receiveShadows;
        if (copyLightmap && DayNightController::isLightTurnedOn) {
            r->lightmapIndex = renderer->lightmapIndex;
            r->lightmapScaleOffset = renderer->lightmapScaleOffset;
        }
    }
    // The source stops rendering only once all its parts exist; otherwise both would be drawn on
    // top of each other.
    renderer->SetEnabled(false);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::ostringstream line;
    line << "::: Mesh split time for " << object.name() << ": " << ms / 1000.0 << " sec";
    engine::Log::Info(line.str());
    return true;
}

}  // namespace

int MeshSplit::CellOf(float coordinate, float offset, int size) {
    // The offset keeps the sum positive, so truncation acts as rounding down. With size 200,
    // coordinates -50 and 50 would both give 0 without an offset; with 10000 they give 49 and 50.
    // This holds for coordinates above minus the offset.
    return static_cast<int>(std::trunc((coordinate + offset) / static_cast<float>(size)));
}

bool MeshSplit::Split() { return SplitMesh(*this, segmentSize, 10000.0f, true); }

void MeshSplit::Start() {
    // The component is removed only after a successful split; after a failure it stays on the
    // object.
    if (Split()) engine::Destroy(this);
}

bool MeshSplit2::Split() { return SplitMesh(*this, segmentSize, 100000.0f, false); }

void MeshSplit2::Start() { Split(); }

void MeshBounds::Start() {
    auto* filter = GetComponent<engine::MeshFilter>();
    if (filter == nullptr || !filter->sharedMesh) return;
    const engine::Vector3 scale = transform().lossyScale();
    // Only the horizontal scale counts: a scale of 3 gives a side of 30, while the height is 4800
    // whatever the vertical scale.
    const engine::Vector3 size{10.0f * scale.x, 4800.0f, 10.0f * scale.z};
    // The bounds are written to the shared mesh, so they apply to other objects using the same
    // mesh too.
    filter->sharedMesh->SetBounds(engine::Bounds({0, 0, 0}, size));
    std::ostringstream line;
    line << gameObject().name() << " new bounds (" << size.x << ", " << size.y << ", " << size.z << ")";
    engine::Log::Info(line.str());
}
