// A track photographed from above by the capture tool: the picture decodes at the asked size and shows
// the road's asphalt where its atlas puts the road, and grass beside it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <utility>
#include <string>

#include "content/Content.hpp"
#include "content/MinimapTileCapture.hpp"
#include "content/scenes/TrackScenes.hpp"
#include "engine/render/Texture2D.hpp"
#include "game/minimap/MapCapturer.hpp"
#include "support/EngineFixture.hpp"

namespace busgame::test {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

class MinimapTileCaptureTest : public EngineFixture {
protected:
    MinimapTileCaptureTest() { content::RegisterAll(); }
    TempFolder out;
};

TEST_F(MinimapTileCaptureTest, ATracksTileShowsItsRoadWhereItsAtlasPutsTheRoad) {
    const auto result = MinimapTileCapture::Capture("Cendana", out.path(), 160, 120);
    ASSERT_TRUE(result.written) << result.why;
    engine::Texture2D picture(1, 1);
    const std::string png = ReadAll(out.path() / "Cendana.png");
    ASSERT_TRUE(picture.LoadImage(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size())));
    ASSERT_EQ(picture.width(), 160);
    ASSERT_EQ(picture.height(), 120);
    std::string why;
    const auto atlas = MapCapturer::ParseAtlas(ReadAll(out.path() / "Cendana.txt"), why);
    ASSERT_TRUE(atlas) << why;
    EXPECT_EQ(atlas->Corner.ID, "Cendana");
    const MapCapturer::CornerData& c = atlas->Corner;
    EXPECT_NEAR((c.TopRight.x - c.TopLeft.x) / (c.TopLeft.y - c.BottomLeft.y), 160.0f / 120.0f, 1e-4f)
        << "the tile's ground keeps the picture's aspect";
    // Pixel of a world (x, z) by the atlas (texture rows from the bottom).
    auto at = [&](float x, float z) {
        const int px = static_cast<int>((x - c.BottomLeft.x) / (c.BottomRight.x - c.BottomLeft.x) * 160.0f);
        const int py = static_cast<int>((z - c.BottomLeft.y) / (c.TopLeft.y - c.BottomLeft.y) * 120.0f);
        return picture.GetPixel(px, py);
    };
    for (float z : {20.0f, 100.0f, 180.0f}) {
        // Beside the dashed centre line, on the asphalt.
        const engine::Color road = at(TrackScenes::kRoadX + 3.0f, z);
        EXPECT_NEAR(road.r, road.g, 0.08f) << "grey road at z " << z;
        EXPECT_LT(road.g, 0.5f) << z;
        EXPECT_GT(road.g, 0.05f) << "lit, not the empty background, at z " << z;
        const engine::Color grass = at(TrackScenes::kRoadX + 40.0f, z);
        EXPECT_GT(grass.g, grass.r + 0.1f) << "green beside the road at z " << z;
    }
    // The gameplay road bends right towards +z: on the picture's top, not mirrored to its bottom.
    const engine::Color bend = at(20.0f, 175.0f);
    EXPECT_NEAR(bend.r, bend.g, 0.08f) << "the gameplay road's bend";
    EXPECT_LT(bend.g, 0.5f);
    const engine::Color belowBend = at(20.0f, 25.0f);
    EXPECT_GT(belowBend.g, belowBend.r + 0.1f) << "grass where a mirrored picture would put the bend";
}

/// Width and height of a PNG file from its header, {0, 0} when it is none.
std::pair<int, int> PngSize(const std::string& png) {
    if (png.size() < 24 || png.compare(12, 4, "IHDR") != 0) return {0, 0};
    auto word = [&png](std::size_t at) {
        int value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = value * 256 + static_cast<unsigned char>(png[at + i]);
        return value;
    };
    return {word(16), word(20)};
}

TEST_F(MinimapTileCaptureTest, EveryShippedTileHasTheAtlasAFreshCaptureWrites) {
    // The atlas depends on the picture's shape, not on its pixels: a small capture of the same shape
    // writes the same text, and keeps this cheap.
    const std::filesystem::path shipped = std::filesystem::path(BUSGAME_CONTENT_DIR) / "Minimap";
    int compared = 0;
    for (const auto& track : TrackScenes::Tracks()) {
        SCOPED_TRACE(track.name);
        const auto [width, height] = PngSize(ReadAll(shipped / (track.name + ".png")));
        ASSERT_GT(width, 0) << "a shipped tile for every track";
        ASSERT_EQ(width % 16, 0);
        ASSERT_EQ(height % 16, 0);
        RestartEngine();
        content::RegisterAll();
        const auto result = MinimapTileCapture::Capture(track.name, out.path(), width / 16, height / 16);
        ASSERT_TRUE(result.written) << result.why;
        const std::string fresh = ReadAll(result.atlas);
        ASSERT_FALSE(fresh.empty());
        EXPECT_EQ(ReadAll(shipped / (track.name + ".txt")), fresh) << "run scripts/capture-minimaps";
        ++compared;
    }
    EXPECT_GE(compared, 10);
}

TEST_F(MinimapTileCaptureTest, AnUnknownTrackIsRefusedAndWritesNothing) {
    const auto result = MinimapTileCapture::Capture("Atlantis", out.path(), 64, 64);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.why, "unknown track \"Atlantis\"");
    EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

}  // namespace
}  // namespace busgame::test
