/*
 * Turns a model snapshot back into live scene objects. CreateFromData works in dependency order:
 * textures first, then the materials that use them, then meshes, and finally the objects, which
 * look up meshes and materials by snapshot id. Objects that shared a resource when captured share
 * the rebuilt one as well. CreateSceneObject reads the creator's own maps, so it has to run after
 * they are filled.
 */
#include "game/garage/MFModelCreator.hpp"

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture2D.hpp"

namespace {

/// The elements of a flat buffer of `stride` floats each; a trailing partial element is dropped.
template <class T, std::size_t stride, class Make>
std::vector<T> Unflatten(const std::optional<std::vector<float>>& flat, Make make) {
    std::vector<T> values;
    // An attribute that was not captured becomes an empty list, the reverse of what the capture
    // does with empty lists.
    if (!flat) return values;
    // Integer division does the dropping: 10 floats with a stride of 3 give 3 elements, and the
    // tenth float is not read.
    const std::size_t count = flat->size() / stride;
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) values.push_back(make(flat->data() + i * stride));
    return values;
}

// Strides and component order mirror CaptureMesh: 3 floats for vertices and normals, 2 for both UV
// sets, 4 for colours.
std::shared_ptr<engine::Mesh> BuildMesh(const MFMesh& record) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(Unflatten<engine::Vector3, 3>(record.vertices, [](const float* f) {
        return engine::Vector3{f[0], f[1], f[2]};
    }));
    mesh->SetNormals(Unflatten<engine::Vector3, 3>(record.normals, [](const float* f) {
        return engine::Vector3{f[0], f[1], f[2]};
    }));
    // `tangents` is not read back: the engine's meshes carry none.
    auto v2 = [](const float* f) { return engine::Vector2{f[0], f[1]}; };
    mesh->SetUVs(0, Unflatten<engine::Vector2, 2>(record.uv1, v2));
    mesh->SetUVs(1, Unflatten<engine::Vector2, 2>(record.uv2, v2));
    mesh->SetColors(Unflatten<engine::Color, 4>(record.colors, [](const float* f) {
        return engine::Color{f[0], f[1], f[2], f[3]};
    }));
    // The count is set before the triangles, so that every index used in the loop names an
    // existing submesh.
    mesh->SetSubMeshCount(static_cast<int>(record.submeshes.size()));
    for (std::size_t i = 0; i < record.submeshes.size(); ++i) {
        mesh->SetTriangles(record.submeshes[i].triangles, static_cast<int>(i));
    }
    return mesh;
}

}  // namespace

MFModelCreator MFModelCreator::Create(const MFModel& sceneData, const ShaderMap& shaders) {
    MFModelCreator creator;
    creator.CreateFromData(sceneData, shaders);
    return creator;
}

// Entries are assigned by id, so a second call on the same creator replaces those with equal ids.
// Objects built earlier are not destroyed by that, and notOptimizedDetected stays set once it has
// been raised.
void MFModelCreator::CreateFromData(const MFModel& sceneData, const ShaderMap& shaders) {
    for (const auto& [id, record] : sceneData.textures) {
        // BuildTexture calls the lambda before it returns and does not keep it, so capturing this
        // is valid even though Create returns the creator by value.
        auto texture = record.BuildTexture([this] { notOptimizedDetected = true; });
        texture->name = record.nameLCase;
        textures[id] = std::move(texture);
    }
    for (const auto& [id, record] : sceneData.materials) {
        auto shader = shaders.find(record.shaderName);
        auto material = std::make_shared<engine::Material>(shader == shaders.end() ? nullptr : shader->second);
        material->name = record.name;
        for (const auto& [property, value] : record.colors) material->SetColor(property, value.AsColor());
        for (const auto& [property, value] : record.vectors) material->SetVector(property, value.AsVector4());
        for (const auto& [property, value] : record.floats) material->SetFloat(property, value);
        for (const auto& [property, textureId] : record.textures) {
            // A texture id without a rebuilt texture is skipped silently, leaving the material's
            // property as the constructor set it.
            if (auto texture = textures.find(textureId); texture != textures.end()) {
                material->SetTexture(property, texture->second);
            }
        }
        // Setting the float does not switch the shader variant, so the keyword is enabled here. A
        // strength of 0.4 enables it; 0 or an unrecorded strength does not.
        if (auto strength = record.floats.find("_ReflStrength"); strength != record.floats.end() && strength->second > 0) {
            material->EnableKeyword("USE_REFLECTIONS");
        }
        materials[id] = std::move(material);
    }
    for (const auto& [id, record] : sceneData.meshes) meshes[id] = BuildMesh(record);
    for (const auto& [id, record] : sceneData.sceneObjects) sceneObjects[id] = CreateSceneObject(record, nullptr);
}

// Builds the parent before its children, each of which is attached to the object just made. The
// returned object is not added to sceneObjects; CreateFromData does that for the roots.
engine::GameObject* MFModelCreator::CreateSceneObject(const MFSceneObject& dgo, engine::GameObject* parent) {
    auto* go = engine::GameObject::Create(dgo.name);
    // The recorded position and rotation are world values, so they are applied before the object
    // gets a parent.
    go->transform().SetPositionAndRotation(dgo.position.AsVector3(), dgo.rotation.AsQuaternion());
    go->transform().SetLocalScale(dgo.localScale.AsVector3());
    if (parent) {
        go->transform().SetParent(&parent->transform(), true);
        // The record's scale is local: kept as it was captured, so a scaled parent scales the child again.
        go->transform().SetLocalScale(dgo.localScale.AsVector3());
    }
    // Zero marks an object without a mesh, as ids of live resources are non-zero. Such an object
    // still serves as a parent in the hierarchy.
    if (dgo.meshId != 0) {
        auto mesh = meshes.find(dgo.meshId);
        // A missing mesh leaves the object without filter and renderer, but its children are still
        // built below.
        if (mesh == meshes.end()) {
            engine::Log::Error("Snapshot has no mesh " + std::to_string(dgo.meshId) + " for " + dgo.name);
        } else {
            go->AddComponent<engine::MeshFilter>()->sharedMesh = mesh->second;
            std::vector<std::shared_ptr<engine::Material>> slots;
            // Without recorded materials the loop runs zero times and the renderer gets an empty
            // slot list.
            for (std::int32_t id : dgo.materialsIds.value_or(std::vector<std::int32_t>{})) {
                auto material = materials.find(id);
                if (material == materials.end()) {
                    engine::Log::Error("Snapshot has no material " + std::to_string(id) + " for " + dgo.name);
                } else {
                    slots.push_back(material->second);
                }
            }
            go->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(std::move(slots));
        }
    }
    for (const auto& child : dgo.children) CreateSceneObject(child, go);
    return go;
}
