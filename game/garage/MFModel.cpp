/*
 * Captures scene objects into plain records that MFModelCreator can rebuild later. AddSceneObject
 * walks a hierarchy from its root; meshes, materials and textures met on the way are recorded once
 * under their ids, and the object records refer to them by id. Objects nest inside their parents'
 * records, while the resources sit in flat maps shared by all roots. Resources have to stay alive
 * until the last capture, because an id is a slot that can be reused after its resource is gone.
 */
#include "game/garage/MFModel.hpp"

#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture2D.hpp"

namespace {

// Turns a list of values into one run of floats, so four Vector3 values become 12 floats. An empty
// list gives none rather than an empty buffer, which records that the mesh lacks this attribute.
template <class T, class Flatten>
std::optional<std::vector<float>> Flat(const std::vector<T>& values, Flatten flatten) {
    if (values.empty()) return std::nullopt;
    std::vector<float> flat;
    for (const T& v : values) flatten(flat, v);
    return flat;
}

MFMesh CaptureMesh(const engine::Mesh& mesh) {
    MFMesh record;
    auto v3 = [](std::vector<float>& f, engine::Vector3 v) { f.insert(f.end(), {v.x, v.y, v.z}); };
    record.vertices = Flat(mesh.vertices(), v3);
    record.normals = Flat(mesh.normals(), v3);
    // The engine's meshes carry no tangents, so `tangents` stays none.
    auto v2 = [](std::vector<float>& f, engine::Vector2 v) { f.insert(f.end(), {v.x, v.y}); };
    record.uv1 = Flat(mesh.uv(), v2);
    record.uv2 = Flat(mesh.uv2(), v2);
    // Four floats per colour, in the order r, g, b, a. BuildMesh reads them back with the same
    // stride and order, so the two have to change together.
    record.colors = Flat(mesh.colors(), [](std::vector<float>& f, engine::Color c) {
        f.insert(f.end(), {c.r, c.g, c.b, c.a});
    });
    // The position in the list is the submesh index, which the rebuild relies on.
    for (int i = 0; i < mesh.subMeshCount(); ++i) record.submeshes.push_back({mesh.GetTriangles(i)});
    return record;
}

}  // namespace

std::int32_t MFModel::IdOf(const engine::RenderResource& resource) {
    return static_cast<std::int32_t>(resource.id().slot);
}

// The check covers roots only: an object captured as somebody's child can still be added as a root
// of its own. The returned pointer stays valid as more roots are added, because std::map does not
// move its elements.
const MFSceneObject* MFModel::AddSceneObject(engine::GameObject& go) {
    if (sceneObjects.contains(go.GetInstanceID())) {
        engine::Log::Error("Snapshot already holds the object " + go.name());
        return nullptr;
    }
    MFSceneObject record = CreateSceneObjectDataRecursive(go);
    return &sceneObjects.emplace(go.GetInstanceID(), std::move(record)).first->second;
}

// Position and rotation are taken in world space but the scale is local; the rebuild depends on
// this mix. The record is returned, not stored, so children end up only inside their parent.
MFSceneObject MFModel::CreateSceneObjectDataRecursive(engine::GameObject& go) {
    MFSceneObject record;
    record.name = go.name();
    record.position = MFUtil::ToVector3Data(go.transform().position());
    record.rotation = MFUtil::ToVector4Data(go.transform().rotation());
    record.localScale = MFUtil::ToVector3Data(go.transform().localScale());
    const auto* filter = go.GetComponent<engine::MeshFilter>();
    const auto* renderer = go.GetComponent<engine::MeshRenderer>();
    // An object lacking any of these is still recorded with its name, placement and children, just
    // without mesh or material ids.
    if (filter && renderer && filter->sharedMesh && renderer->sharedMaterial()) {
        const engine::Mesh& mesh = *filter->sharedMesh;
        // Tested first because emplace would evaluate CaptureMesh even for a mesh already in the
        // map, copying all its buffers for nothing.
        if (!meshes.contains(MFModel::IdOf(mesh))) meshes.emplace(MFModel::IdOf(mesh), CaptureMesh(mesh));
        record.meshId = MFModel::IdOf(mesh);
        std::vector<std::int32_t> ids;
        for (const auto& material : renderer->sharedMaterials()) {
            if (!material) continue;
            if (!materials.contains(MFModel::IdOf(*material))) CreateMaterial(*material);
            // Listed per slot, although the record is made once: a renderer using one material in
            // two slots lists its id twice.
            ids.push_back(MFModel::IdOf(*material));
        }
        if (!ids.empty()) record.materialsIds = std::move(ids);
    }
    for (const auto& child : go.children()) record.children.push_back(CreateSceneObjectDataRecursive(*child));
    return record;
}

// Meant for a material not yet recorded, which the caller checks. On an existing record the Add
// calls would log errors and keep the old values. The reference stays valid while textures and
// further materials are added.
MFMaterial& MFModel::CreateMaterial(const engine::Material& mat) {
    MFMaterial& record = materials[MFModel::IdOf(mat)];
    record.name = mat.name;
    record.shaderName = mat.shaderName();
    // Only the properties named in this method are captured; a new one has to be added here to
    // survive a rebuild.
    if (mat.HasProperty("_Color")) record.AddColor("_Color", mat.GetColor("_Color"));
    if (mat.HasProperty("_ReflStrength")) record.AddFloat("_ReflStrength", mat.GetFloat("_ReflStrength"));
    if (mat.HasProperty("_ReflSmoothness")) record.AddFloat("_ReflSmoothness", mat.GetFloat("_ReflSmoothness"));
    // Only 2D textures can be encoded; a render texture in either slot is left out.
    auto main = std::dynamic_pointer_cast<engine::Texture2D>(mat.mainTexture());
    // The property is asked by name when mainTexture gives no 2D texture, since the cast yields
    // null both for a missing texture and for another kind.
    if (!main && mat.HasProperty("_MainTex")) main = std::dynamic_pointer_cast<engine::Texture2D>(mat.GetTexture("_MainTex"));
    if (main) {
        AddNamedTexture(*main, main->name);
        record.AddTexture("_MainTex", MFModel::IdOf(*main));
    }
    if (mat.HasProperty("_EmissionMap")) {
        if (auto emission = std::dynamic_pointer_cast<engine::Texture2D>(mat.GetTexture("_EmissionMap"))) {
            AddNamedTexture(*emission, emission->name);
            record.AddTexture("_EmissionMap", MFModel::IdOf(*emission));
        }
    }
    return record;
}

// The first name wins when several materials share a texture. Returning early also avoids encoding
// the image again.
void MFModel::AddNamedTexture(const engine::Texture2D& tex, const std::string& name) {
    if (textures.contains(MFModel::IdOf(tex))) return;
    textures.emplace(MFModel::IdOf(tex), MFTexture::FromTexture(tex, name));
}

namespace {
// The pointer refers into the map: it stays valid until that entry is removed. An unknown id gives
// null.
template <class Map>
const typename Map::mapped_type* FindIn(const Map& map, std::int32_t id) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}
}  // namespace

const MFMesh* MFModel::FindMesh(std::int32_t id) const { return FindIn(meshes, id); }
const MFMaterial* MFModel::FindMaterial(std::int32_t id) const { return FindIn(materials, id); }
const MFTexture* MFModel::FindTexture(std::int32_t id) const { return FindIn(textures, id); }
const MFSceneObject* MFModel::FindSceneObject(std::int32_t id) const { return FindIn(sceneObjects, id); }

// The set removes duplicates and sorts: materials using shaders b, a and b give a, b. These are
// the names a caller has to supply in the ShaderMap for a complete rebuild.
std::set<std::string> MFModel::GetShadersNames() const {
    std::set<std::string> names;
    for (const auto& [id, material] : materials) names.insert(material.shaderName);
    return names;
}

void MFModel::PrintShaderNames() const {
    for (const auto& name : GetShadersNames()) engine::Log::Info(name);
}
