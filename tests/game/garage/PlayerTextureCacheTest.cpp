/*
 * Checks when a texture request returns the cached object and when it produces a new one. A disk
 * request hits the cache if its key matches the one given to SetCache and the texture is still
 * held; LoadTexture itself stores nothing. Resource requests return a separate copy each time, and
 * what cannot be found gives null.
 */
#include "game/garage/PlayerTextureCache.hpp"

#include <gtest/gtest.h>

#include "tests/game/garage/GarageFixture.hpp"

namespace {

using Source = PlayerTextureCache::TexSourceType;

class PlayerTextureCacheTest : public GarageFixture {
protected:
    // The local starts as null, so a load that finds nothing shows up as a null result.
    std::shared_ptr<engine::Texture2D> Load(const std::string& path, const std::string& key, Source source) {
        std::shared_ptr<engine::Texture2D> texture;
        cache.LoadTexture(path, key, texture, source);
        return texture;
    }
    PlayerTextureCache cache;
};

TEST_F(PlayerTextureCacheTest, DiskRequestsWithTheCachedKeyReuseTheTextureUntilTheCacheIsCleared) {
    const std::string path = WriteImage("livery/G1.png", 8, 8);
    auto first = Load(path, "picked.png", Source::DISK);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(Load(path, "picked.png", Source::DISK), first) << "nothing is cached until SetCache";
    cache.SetCache("picked.png", first);
    EXPECT_EQ(Load(path, "picked.png", Source::DISK), first);
    EXPECT_EQ(Load(path, "picked.png", Source::DISK), first);
    EXPECT_NE(Load(path, "other.png", Source::DISK), first) << "another key reads the file";
    cache.ClearCache();
    // Clearing drops the texture but leaves the key, so a matching key alone is no hit and the
    // file is read again.
    EXPECT_EQ(cache.cacheKey, "picked.png");
    auto again = Load(path, "picked.png", Source::DISK);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
    EXPECT_TRUE(Logged("PlayerTextureCache:LoadTexture(" + path + ",picked.png,out texture ,DISK"));
}

TEST_F(PlayerTextureCacheTest, ResourcesComeAsIndependentCopiesAndMissingOnesAsNone) {
    auto a = Load("Textures/JB-001-Default", "Textures/JB-001-Default", Source::RESOURCE);
    auto b = Load("Textures/JB-001-Default", "Textures/JB-001-Default", Source::RESOURCE);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Writing one pixel of the first copy must not show in the second, which proves that the
    // pixels are separate too, not just the objects.
    a->SetPixel(0, 0, {0, 0, 0, 1});
    EXPECT_NE(a->GetPixel(0, 0), b->GetPixel(0, 0));
    EXPECT_EQ(Load("Textures/Missing", "k", Source::RESOURCE), nullptr);
    EXPECT_EQ(Load("../data/catalogue", "k", Source::RESOURCE), nullptr) << "no climbing out of the content";
}

}  // namespace
