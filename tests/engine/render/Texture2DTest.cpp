/*
 * Exercises a texture through its public calls: pixel access per mip, mip building, scaling, image
 * coding, refusal of bad sizes and data, resource ids and format fallback. Each test builds its
 * own textures and reads the result back through the same interface, while refusals are also
 * looked up in the fixture's log. The table of supported formats is static and shared by the
 * textures, so a test that replaces it has to restore it before it ends.
 */
#include "engine/render/Texture2D.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/ImageCodec.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class Texture2DTest : public busgame::test::EngineFixture {};

// Pixels are listed row by row with x running fastest, the order SetPixels takes. Red and green
// are ramps and blue alternates, so a flipped or shifted picture can't compare equal. Both sides
// must be at least 2, because w - 1 and h - 1 are divisors.
std::vector<Color> Checker(int w, int h) {
    std::vector<Color> px;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) px.push_back(Color{x / float(w - 1), y / float(h - 1), (x + y) % 2 ? 1.0f : 0.0f, 1});
    }
    return px;
}

TEST_F(Texture2DTest, PixelsPerMipAndBlockSaturateAndKeepTheFormatsAlpha) {
    Texture2D tex(8, 4, TextureFormat::RGBA32, true);
    EXPECT_EQ(tex.mipmapCount(), 4);  // 8x4, 4x2, 2x1, 1x1
    // Each channel is clamped to 0..1 and then rounded to 8 bits: 2.0 gives 255, -1.0 gives 0, 0.5
    // * 255 = 127.5 gives 128 and 0.25 * 255 = 63.75 gives 64.
    tex.SetPixel(1, 2, Color{2.0f, -1.0f, 0.5f, 0.25f});
    EXPECT_EQ(Color32::From(tex.GetPixel(1, 2)), (Color32{255, 0, 128, 64}));

    std::vector<Color> block(2 * 2, Color::green());
    // The block covers columns 2 and 3 and rows 0 and 1, the right half of this mip. So (3, 1) is
    // written while (1, 1) keeps the clear colour it started with.
    tex.SetPixels(2, 0, 2, 2, block, 1);  // mip 1 is 4 x 2
    EXPECT_EQ(tex.GetPixel(3, 1, 1), Color::green());
    EXPECT_EQ(tex.GetPixel(1, 1, 1), Color::clear());
    EXPECT_EQ(tex.GetPixels(2, 0, 2, 2, 1).size(), 4u);
    tex.SetPixels(3, 0, 2, 2, block, 1);  // one column past the edge
    EXPECT_TRUE(log.Contains("pixel block does not fit"));

    Texture2D opaque(2, 2, TextureFormat::RGB24, false);
    EXPECT_EQ(opaque.mipmapCount(), 1);
    // RGB24 has no room for alpha, so the 0 written here is dropped and the pixel reads back as
    // opaque.
    opaque.SetPixel(0, 0, Color{1, 0, 0, 0});
    EXPECT_FLOAT_EQ(opaque.GetPixel(0, 0).a, 1.0f);
}

TEST_F(Texture2DTest, ApplyBuildsTheSmallerMipsFromTheFirst) {
    Texture2D tex(2, 2, TextureFormat::RGBA32, true);
    std::vector<Color> px{Color::white(), Color::black(), Color::black(), Color::white()};
    tex.SetPixels(px);
    // The writes above went to the first mip; the 1 x 1 mip gets its value here, as the mean (1 +
    // 0 + 0 + 1) / 4 = 0.5. The tolerance is needed because 8 bits can't hold exactly one half.
    tex.Apply();
    EXPECT_NEAR(tex.GetPixel(0, 0, 1).r, 0.5f, 0.01f);
}

TEST_F(Texture2DTest, UnreadableTextureRefusesReadsAndWritesWithItsName) {
    Texture2D tex(2, 2);
    tex.name = "livery";
    // The second argument makes the texture unreadable. Afterwards reads and encoding return empty
    // results instead of throwing.
    tex.Apply(false, true);
    EXPECT_FALSE(tex.isReadable());
    tex.SetPixel(0, 0, Color::red());
    EXPECT_TRUE(tex.GetPixels().empty());
    EXPECT_TRUE(tex.EncodeToPNG().empty());
    EXPECT_TRUE(log.Contains("Texture 'livery' is not readable"));
}

TEST_F(Texture2DTest, BilinearScaleBlendsNeighbours) {
    Texture2D tex(2, 1, TextureFormat::RGB24, false);
    std::vector<Color> px{Color::black(), Color::white()};
    tex.SetPixels(px);
    // In source pixels the four samples lie at u * 2 - 0.5, that is -0.25, 0.25, 0.75 and 1.25.
    // The outer two are held at the edge pixels, the inner two mix black and white by their
    // fraction.
    tex.ScaleBilinear(4, 2);
    EXPECT_EQ(tex.width(), 4);
    EXPECT_EQ(tex.height(), 2);
    // Sample centres at u = 1/8, 3/8, 5/8, 7/8 fall between the two source centres at 1/4 and 3/4.
    const float expected[4] = {0.0f, 0.25f, 0.75f, 1.0f};
    for (int x = 0; x < 4; ++x) EXPECT_NEAR(tex.GetPixel(x, 1).r, expected[x], 0.01f) << x;
}

TEST_F(Texture2DTest, PngRoundTripIsExactAndJpegIsCloseWithoutAlpha) {
    Texture2D source(16, 8, TextureFormat::RGBA32, false);
    auto px = Checker(16, 8);
    px[5].a = 0.5f;
    source.SetPixels(px);
    const auto png = source.EncodeToPNG();
    ASSERT_FALSE(png.empty());
    // Size and format differ from the source on purpose of the check: the values found after
    // loading can only have come from the file.
    Texture2D decoded(2, 2, TextureFormat::RGB24, true);
    ASSERT_TRUE(decoded.LoadImage(png));
    EXPECT_EQ(decoded.width(), 16);
    EXPECT_EQ(decoded.height(), 8);
    EXPECT_EQ(decoded.format(), TextureFormat::RGBA32);
    // Both sides are compared as 8-bit colours, since the source was already rounded when the
    // float pixels were stored.
    EXPECT_EQ(decoded.GetPixels32(), source.GetPixels32()) << "same rows, same order, bottom row first";

    Texture2D flat(16, 8, TextureFormat::RGB24, false);
    std::vector<Color> orange(16 * 8, Color{1.0f, 0.5f, 0.0f, 1.0f});
    flat.SetPixels(orange);
    const auto jpg = flat.EncodeToJPG();
    ASSERT_FALSE(jpg.empty());
    // The same object still holds the RGBA32 picture from the PNG, so this also shows that a
    // second load replaces the format.
    ASSERT_TRUE(decoded.LoadImage(jpg));
    EXPECT_EQ(decoded.format(), TextureFormat::RGB24);
    const Color c = decoded.GetPixel(3, 3);
    EXPECT_NEAR(c.r, 1.0f, 0.03f);
    EXPECT_NEAR(c.g, 0.5f, 0.03f);
    EXPECT_NEAR(c.b, 0.0f, 0.03f);
    // The argument is the quality: a lower one must give a smaller file for the same picture.
    EXPECT_LT(flat.EncodeToJPG(10).size(), flat.EncodeToJPG(100).size());
}

/// A PNG whose header claims the given size, followed by nothing.
std::vector<std::uint8_t> PngHeader(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {w, h}) {
        // Width and height go out with the highest byte first, as PNG stores them: 9000 is 0x2328
        // and becomes 00 00 23 28.
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
    }
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

TEST_F(Texture2DTest, DamagedOrOversizedImagesLeaveTheTextureAsItWas) {
    Texture2D good(4, 4, TextureFormat::RGB24, false);
    std::vector<Color> red(16, Color::red());
    good.SetPixels(red);
    const auto png = good.EncodeToPNG();
    const auto jpg = good.EncodeToJPG();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> flipped = png;
    // The signature (8 bytes) and the header chunk (25 bytes) end before byte 40, so the size
    // still reads as 4 x 4 and the damage only shows up later in decoding.
    for (std::size_t i = 40; i < flipped.size(); ++i) flipped[i] ^= 0x5A;
    const std::vector<Case> cases{
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"truncated png", std::vector<std::uint8_t>(png.begin(), png.begin() + 30)},
        {"scrambled png data", flipped},
        {"truncated jpeg", std::vector<std::uint8_t>(jpg.begin(), jpg.begin() + 20)},
        {"png claiming 100000 x 100000", PngHeader(100000, 100000)},
        {"png claiming 9000 x 1", PngHeader(9000, 1)},
        {"png claiming 0 x 0", PngHeader(0, 0)},
        {"jpeg claiming 65535 x 65535", {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0x03, 1, 0x22,
                                         0, 2, 0x11, 1, 3, 0x11, 1}},
    };
    for (const Case& c : cases) {
        // A fresh texture with one marked pixel is used per case, so a load that resized or
        // cleared it before failing would be noticed.
        Texture2D tex(3, 3, TextureFormat::RGBA32, false);
        tex.SetPixel(1, 1, Color::green());
        EXPECT_FALSE(tex.LoadImage(c.bytes)) << c.what;
        EXPECT_EQ(tex.width(), 3) << c.what;
        EXPECT_EQ(tex.GetPixel(1, 1), Color::green()) << c.what;
    }
    EXPECT_TRUE(log.Contains("image of 9000 x 1 exceeds 8192 pixels per side"));
    EXPECT_TRUE(log.Contains("image of 65535 x 65535 exceeds 8192 pixels per side"));
    // A line that ends in a space would be a message whose reason was left empty.
    for (const auto& line : log.texts()) EXPECT_NE(line.back(), ' ') << "every refusal says why: " << line;
}

TEST_F(Texture2DTest, ImpossibleSizesAreRefused) {
    Texture2D huge(100000, 100000);
    // The constructor returns no status, so a refused size shows as a 1 x 1 texture. Reinitialize
    // returns false instead and keeps the present size.
    EXPECT_EQ(huge.width(), 1);
    EXPECT_FALSE(huge.Reinitialize(-4, 4, TextureFormat::RGB24, false));
    EXPECT_EQ(huge.width(), 1);
    EXPECT_TRUE(huge.Reinitialize(64, 32, TextureFormat::RGB24, false));
    EXPECT_EQ(huge.height(), 32);
}

TEST_F(Texture2DTest, GoneTextureIdTestsInvalidAndItsSlotGetsANewGeneration) {
    RenderResourceId old;
    {
        auto tex = std::make_shared<Texture2D>(2, 2);
        old = tex->id();
        EXPECT_TRUE(RenderResource::IsValid(old));
    }
    EXPECT_FALSE(RenderResource::IsValid(old));
    // The new texture may take the slot just freed. Its id must differ all the same, or a holder
    // of the old id would reach the wrong texture.
    Texture2D next(2, 2);
    EXPECT_NE(next.id(), old);
    EXPECT_FALSE(RenderResource::IsValid(RenderResourceId{}));
}

TEST_F(Texture2DTest, UnsupportedFormatsFallBackByAlphaAndTheTableIsConfigurable) {
    EXPECT_EQ(Texture2D(2, 2, TextureFormat::ETC2_RGBA8, false).format(), TextureFormat::RGBA32);
    EXPECT_EQ(Texture2D(2, 2, TextureFormat::ETC_RGB4, false).format(), TextureFormat::RGB24);
    EXPECT_EQ(Texture2D(2, 2, TextureFormat::ARGB32, false).format(), TextureFormat::ARGB32);
    // This replaces the whole table. ARGB32 was accepted above but is not listed now, and as it
    // has alpha it falls back to RGBA32.
    Texture2D::SetSupportedFormats({TextureFormat::ETC_RGB4, TextureFormat::RGBA32});
    EXPECT_EQ(Texture2D(2, 2, TextureFormat::ETC_RGB4, false).format(), TextureFormat::ETC_RGB4);
    EXPECT_EQ(Texture2D(2, 2, TextureFormat::ARGB32, false).format(), TextureFormat::RGBA32);
    // The checks above are EXPECT, which carry on after a failure, so this reset is reached even
    // when one of them fails.
    Texture2D::ResetSupportedFormats();
    EXPECT_TRUE(Texture2D::SupportsFormat(TextureFormat::ARGB32));
}

TEST_F(Texture2DTest, WhiteTextureIsWhite) {
    const auto white = Texture2D::whiteTexture();
    // Compares the handles, not the pixels: repeated calls must return the same texture.
    EXPECT_EQ(white, Texture2D::whiteTexture());
    EXPECT_EQ(white->GetPixel(2, 3), Color::white());
}

}  // namespace
