/*
 * Holds the record side of the snapshot: material properties are filed by name and type, and
 * textures are stored as encoded image bytes. FromTexture encodes at capture time and BuildTexture
 * decodes at rebuild time.
 */
#include "game/garage/MFRecords.hpp"

#include <cctype>

#include "engine/core/Log.hpp"
#include "engine/render/Texture2D.hpp"

namespace {

// The first value stays when a property is added twice; the second is logged and refused with
// false. The check is per map, so a colour and a float may share a name.
template <class Map, class Value>
bool AddOnce(Map& map, const std::string& property, Value value) {
    if (!map.emplace(property, std::move(value)).second) {
        engine::Log::Error("Material record already holds the property " + property);
        return false;
    }
    return true;
}

/// Larger images are still rebuilt at full size; the caller is only told.
constexpr int kOptimizedSize = 2048;

}  // namespace

bool MFMaterial::AddColor(const std::string& property, engine::Color value) {
    return AddOnce(colors, property, MFVector4(value));
}

bool MFMaterial::AddFloat(const std::string& property, float value) { return AddOnce(floats, property, value); }

bool MFMaterial::AddVector(const std::string& property, engine::Vector4 value) {
    return AddOnce(vectors, property, MFVector4(value));
}

bool MFMaterial::AddTexture(const std::string& property, std::int32_t textureId) {
    return AddOnce(textures, property, textureId);
}

MFTexture MFTexture::FromTexture(const engine::Texture2D& texture, const std::string& name, bool storeAlpha) {
    MFTexture record;
    record.nameLCase = name;
    // The cast to unsigned char matters: tolower has undefined behaviour for negative values,
    // which bytes above 127 can be where char is signed.
    for (char& c : record.nameLCase) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    record.storeAlpha = storeAlpha;
    // JPEG has no alpha channel, so transparency survives only with storeAlpha, at the cost of a
    // larger PNG for many images.
    record.bytes = storeAlpha ? texture.EncodeToPNG() : texture.EncodeToJPG(75);
    return record;
}

std::shared_ptr<engine::Texture2D> MFTexture::BuildTexture(const std::function<void()>& onDownscaledCallback) const {
    // The 1 by 1 size is a placeholder until LoadImage fills the texture. After a failed decode
    // the error is logged and the texture is still returned, so the result is not null.
    auto texture = std::make_shared<engine::Texture2D>(1, 1, engine::TextureFormat::RGBA32, true);
    if (!texture->LoadImage(bytes)) engine::Log::Error("Snapshot texture " + nameLCase + " could not be decoded");
    // Checked after decoding, when the real size is known. The limit itself passes: 2048 by 2048
    // is silent, 2049 by 16 triggers one call.
    if (onDownscaledCallback && (texture->width() > kOptimizedSize || texture->height() > kOptimizedSize)) {
        onDownscaledCallback();
    }
    return texture;
}
