// A model snapshot: a hierarchy of scene objects with the meshes, materials and textures they draw.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "game/garage/MFRecords.hpp"

namespace engine {
class GameObject;
class Material;
class RenderResource;
class Texture2D;
}  // namespace engine

/// Records are keyed by the run-time ids of what they were captured from, so that objects sharing a
/// mesh, a material or a texture share one record. Built by successive AddSceneObject calls, then read.
class MFModel {
public:
    std::map<std::int32_t, MFTexture> textures;
    std::map<std::int32_t, MFMaterial> materials;
    std::map<std::int32_t, MFMesh> meshes;
    /// The captured roots by object id; their children are reached through `children`.
    std::map<std::int32_t, MFSceneObject> sceneObjects;

    /// Captures `go` and everything below it as a root. A root added before is refused with an error
    /// (nullptr). The record lives as long as this snapshot.
    const MFSceneObject* AddSceneObject(engine::GameObject& go);
    /// The record of `go` with its children captured below it; meshes and materials join the maps.
    MFSceneObject CreateSceneObjectDataRecursive(engine::GameObject& go);
    /// Captures `mat` under its id (the record is in `materials` before it is filled).
    MFMaterial& CreateMaterial(const engine::Material& mat);
    /// Records `tex` under its id with `name` in lower case, unless a record is there already.
    void AddNamedTexture(const engine::Texture2D& tex, const std::string& name);

    const MFMesh* FindMesh(std::int32_t id) const;
    const MFMaterial* FindMaterial(std::int32_t id) const;
    const MFTexture* FindTexture(std::int32_t id) const;
    const MFSceneObject* FindSceneObject(std::int32_t id) const;

    std::set<std::string> GetShadersNames() const;
    void PrintShaderNames() const;

    /// The id a mesh, material or texture is recorded under: its slot, unique and non-zero among the
    /// live resources (a slot is reused only after its resource is gone).
    static std::int32_t IdOf(const engine::RenderResource& resource);
};
