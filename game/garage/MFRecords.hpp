// The plain records of a model snapshot: vectors, scene objects, meshes, materials and textures.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector.hpp"

namespace engine {
class Texture2D;
}

struct MFVector2 {
    float x = 0.0f;
    float y = 0.0f;

    engine::Vector2 AsVector2() const { return {x, y}; }
};

struct MFVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    engine::Vector3 AsVector3() const { return {x, y, z}; }
};

/// A rotation, a 4-float vector or a colour (r, g, b, a into x, y, z, w), given back in the same order.
struct MFVector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    MFVector4() = default;
    MFVector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    explicit MFVector4(engine::Quaternion q) : x(q.x), y(q.y), z(q.z), w(q.w) {}
    explicit MFVector4(engine::Vector4 v) : x(v.x), y(v.y), z(v.z), w(v.w) {}
    explicit MFVector4(engine::Color c) : x(c.r), y(c.g), z(c.b), w(c.a) {}

    engine::Quaternion AsQuaternion() const { return {x, y, z, w}; }
    engine::Vector4 AsVector4() const { return {x, y, z, w}; }
    engine::Color AsColor() const { return {x, y, z, w}; }
};

struct MFUtil {
    static MFVector3 ToVector3Data(engine::Vector3 v) { return {v.x, v.y, v.z}; }
    static MFVector4 ToVector4Data(engine::Color c) { return MFVector4(c); }
    static MFVector4 ToVector4Data(engine::Vector4 v) { return MFVector4(v); }
    static MFVector4 ToVector4Data(engine::Quaternion q) { return MFVector4(q); }
};

/// One captured object: its name, world placement, local scale, mesh and materials only.
struct MFSceneObject {
    std::vector<MFSceneObject> children;
    std::string name;
    MFVector3 position;
    MFVector4 rotation;
    MFVector3 localScale;
    /// Material ids in slot order without the empty slots; none when the object draws nothing.
    std::optional<std::vector<std::int32_t>> materialsIds;
    /// 0 when the object draws nothing.
    std::int32_t meshId = 0;
};

/// One captured mesh as flat float buffers; an attribute the mesh lacks is none, not empty.
struct MFMesh {
    struct Submesh {
        std::vector<std::int32_t> triangles;
    };

    std::optional<std::vector<float>> vertices;
    std::optional<std::vector<float>> normals;
    std::optional<std::vector<float>> tangents;
    std::optional<std::vector<float>> uv1;
    std::optional<std::vector<float>> uv2;
    std::optional<std::vector<float>> colors;
    std::vector<Submesh> submeshes;
};

/// One captured material. Each Add refuses (with an error, false) a name it already holds.
struct MFMaterial {
    std::string name;
    std::string shaderName;
    std::map<std::string, MFVector4> colors;
    std::map<std::string, float> floats;
    std::map<std::string, MFVector4> vectors;
    std::map<std::string, std::int32_t> textures;

    bool AddColor(const std::string& property, engine::Color value);
    bool AddFloat(const std::string& property, float value);
    bool AddVector(const std::string& property, engine::Vector4 value);
    bool AddTexture(const std::string& property, std::int32_t textureId);
};

/// One captured 2D texture as encoded image bytes.
struct MFTexture {
    enum class Format { RGBA = 0, ETC = 1 };

    Format format = Format::RGBA;
    std::string nameLCase;
    std::vector<std::uint8_t> bytes;
    bool storeAlpha = false;

    /// Encodes `texture` as JPEG at quality 75 (PNG only when `storeAlpha` is asked for).
    static MFTexture FromTexture(const engine::Texture2D& texture, const std::string& name, bool storeAlpha = false);
    /// Decodes the bytes into a new texture; calls `onDownscaledCallback`, when given, when the image is
    /// wider or taller than 2048 pixels.
    std::shared_ptr<engine::Texture2D> BuildTexture(const std::function<void()>& onDownscaledCallback = {}) const;
};
