// The run's one-entry cache of livery textures, loading them from the device or the game's resources.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture2D.hpp"
#include "game/garage/TextureHelper.hpp"

/// Created by the game controller on first use and kept for the run. Textures are shared: dropping
/// the entry never invalidates a texture that a bus still shows.
class PlayerTextureCache {
public:
    enum class TexSourceType { RESOURCE = 0, DISK = 1 };

    TextureHelper texHelper;
    /// The stored copy's path for a custom livery (`CustomFileNames::LiveryCacheKey`), else the resource path.
    std::string cacheKey;
    std::shared_ptr<engine::Texture2D> PlayerTexture;

    /// Makes (key, texture) the single entry.
    void SetCache(const std::string& key, std::shared_ptr<engine::Texture2D> texture);
    /// Drops the cached texture; the key stays, and an absent texture satisfies no request.
    void ClearCache();
    /// DISK: the cached texture itself when `key` is the cached key, else the image file at `path`
    /// (none when it is missing or not a sane image). RESOURCE: a new copy of the texture resource at
    /// `path` ("Textures/<name>", a .png or .jpg under the content root), none when there is none.
    /// Nothing is stored: callers call SetCache.
    bool LoadTexture(const std::string& path, const std::string& key, std::shared_ptr<engine::Texture2D>& texture,
                     TexSourceType sourceType);

    /// A new texture from the resource at path, or none.
    std::shared_ptr<engine::Texture2D> LoadResourceTexture(const std::string& path) const;
};
