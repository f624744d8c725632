/*
 * Keeps one livery texture under one key and loads others on request. LoadTexture only reads the
 * entry, so a caller that wants its result kept passes it to SetCache afterwards. Textures are
 * shared pointers, so replacing the entry releases only the cache's own hold.
 */
#include "game/garage/PlayerTextureCache.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"

void PlayerTextureCache::SetCache(const std::string& key, std::shared_ptr<engine::Texture2D> texture) {
    cacheKey = key;
    // The old texture is let go before the unload below, which could not free it while it was
    // still held here.
    PlayerTexture = std::move(texture);
    engine::Resources::UnloadUnusedAssets();
}

void PlayerTextureCache::ClearCache() {
    PlayerTexture.reset();
    engine::Resources::UnloadUnusedAssets();
}

bool PlayerTextureCache::LoadTexture(const std::string& path, const std::string& key,
                                     std::shared_ptr<engine::Texture2D>& texture, TexSourceType sourceType) {
    engine::Log::Info("PlayerTextureCache:LoadTexture(" + path + "," + key + ",out texture ," +
                      (sourceType == TexSourceType::DISK ? "DISK" : "RESOURCE"));
    texture.reset();
    if (sourceType == TexSourceType::DISK) {
        // Both tests are needed, because ClearCache drops the texture but leaves the key. On a hit
        // the path is not read, so a file changed under the same key goes unnoticed.
        texture = (key == cacheKey && PlayerTexture) ? PlayerTexture : texHelper.LoadTextureFromDisk(path);
    } else {
        texture = LoadResourceTexture(path);
    }
    engine::Resources::UnloadUnusedAssets();
    return texture != nullptr;
}

std::shared_ptr<engine::Texture2D> PlayerTextureCache::LoadResourceTexture(const std::string& path) const {
    auto bytes = engine::Resources::LoadBytes(path, {".png", ".jpg", ".jpeg"});
    if (!bytes) return nullptr;
    auto texture = std::make_shared<engine::Texture2D>(2, 2, engine::TextureFormat::RGBA32, false);
    if (!texture->LoadImage(*bytes)) return nullptr;
    texture->name = path;
    return texture;
}
