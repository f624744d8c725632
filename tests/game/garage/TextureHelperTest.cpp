/*
 * Checks the texture helper's choices and limits: alpha judged by file extension, the best format
 * for a device, refusal of bad image files, and resizing within a maximum side. Image files are
 * written to the fixture's storage folder and read back through LoadTextureFromDisk, where null
 * means refused.
 */
#include "game/garage/TextureHelper.hpp"

#include <gtest/gtest.h>

#include "tests/game/garage/GarageFixture.hpp"

namespace {

using engine::Texture2D;
using engine::TextureFormat;

class TextureHelperTest : public GarageFixture {
protected:
    // The supported formats are static, so the lists set by the format test would otherwise stay
    // in force for later tests.
    ~TextureHelperTest() override { Texture2D::ResetSupportedFormats(); }
    TextureHelper helper;
};

TEST_F(TextureHelperTest, TransparencyByPathIsAPngExtensionInAnyCase) {
    for (const auto& [path, alpha] : std::vector<std::pair<std::string, bool>>{
             {"a/b.PNG", true}, {"b.png", true}, {"c.jpg", false}, {"d.jpeg", false}, {"png", false}, {"e", false}}) {
        EXPECT_EQ(TextureHelper::CheckHasAlphaByPath(path), alpha) << path;
    }
}

TEST_F(TextureHelperTest, TheFirstSupportedFormatOfTheListIsChosen) {
    // The helper's own order decides, not the device's: the first device lists RGBA32 before
    // ARGB32, yet ARGB32 is chosen for alpha.
    struct Case {
        std::vector<TextureFormat> device;
        TextureFormat alpha, opaque;
    } cases[] = {
        {{TextureFormat::RGBA32, TextureFormat::ARGB32, TextureFormat::RGB24}, TextureFormat::ARGB32, TextureFormat::RGB24},
        {{TextureFormat::ETC2_RGBA8, TextureFormat::ETC_RGB4, TextureFormat::ARGB32}, TextureFormat::ETC2_RGBA8,
         TextureFormat::ETC_RGB4},
        {{TextureFormat::PVRTC_RGBA4, TextureFormat::PVRTC_RGB4}, TextureFormat::PVRTC_RGBA4, TextureFormat::PVRTC_RGB4},
        // No listed alpha format: the default texture's. The device always gets RGB24 for an opaque ask.
        {{TextureFormat::DXT1}, TextureFormat::RGBA32, TextureFormat::RGB24},
    };
    for (const auto& c : cases) {
        Texture2D::SetSupportedFormats(c.device);
        EXPECT_EQ(helper.DetectBestTextureFormat(true), c.alpha);
        EXPECT_EQ(helper.DetectBestTextureFormat(false), c.opaque);
    }
}

TEST_F(TextureHelperTest, ImagesLoadAndWhatIsNoSaneImageIsRefused) {
    auto png = helper.LoadTextureFromDisk(WriteImage("ok.png", 64, 32));
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->width(), 64);
    EXPECT_EQ(png->GetPixel(0, 0), (engine::Color{1, 0, 0, 1}));
    ASSERT_NE(helper.LoadTextureFromDisk(WriteImage("ok.jpg", 16, 16, false)), nullptr);

    // The PNG signature is right but only filler follows, so a check of the first bytes passes and
    // decoding has to fail.
    std::string notPng = "\x89PNG\r\n\x1a\n";
    notPng += std::string(64, 'x');
    const std::string cases[] = {
        WriteBytes("text.png", "this is no picture"),
        WriteBytes("truncated.png", notPng),
        WriteBytes("empty.png", ""),
        WriteImage("huge.png", TextureHelper::kMaxSide + 1, 2),
        (StorageFolder() / "missing.png").string(),
        StorageFolder().string(),  // a folder
    };
    for (const auto& path : cases) EXPECT_EQ(helper.LoadTextureFromDisk(path), nullptr) << path;
}

TEST_F(TextureHelperTest, ResizeKeepsTheAspectWithinTheLimit) {
    auto wide = std::make_shared<Texture2D>(600, 300, TextureFormat::RGBA32, false);
    // The texture is resized in place and the same pointer comes back. The factor is 512 / 600,
    // which takes the height from 300 to 256.
    EXPECT_EQ(TextureHelper::Resize(wide, 512), wide);
    EXPECT_EQ(wide->width(), 512);
    EXPECT_EQ(wide->height(), 256);
    auto square = std::make_shared<Texture2D>(1024, 1024, TextureFormat::RGBA32, false);
    // The limit is a maximum, so a texture below it is not enlarged.
    TextureHelper::Resize(square, 2048);
    EXPECT_EQ(square->width(), 1024);
    // 5 x 3 to 4: factor 0.8 gives 4 x 2.4, rounded to 4 x 2.
    auto odd = std::make_shared<Texture2D>(5, 3, TextureFormat::RGBA32, false);
    TextureHelper::Resize(odd, 4);
    EXPECT_EQ(odd->height(), 2);
}

}  // namespace
