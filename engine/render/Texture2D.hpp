// Textures with real pixels: per-mip colour data, reads and writes, rescaling and PNG/JPEG coding.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

enum class TextureFormat {
    Alpha8, RGB24, RGBA32, ARGB32, RGB565, DXT1, DXT5, ETC_RGB4, ETC2_RGB_A1, ETC2_RGBA8, PVRTC_RGB4, PVRTC_RGBA4
};

/// True for the formats that keep an alpha channel.
bool FormatHasAlpha(TextureFormat format);

/// Pixels are kept as 8-bit RGBA per mip level, row by row from the bottom-left; a format without alpha
/// keeps alpha at 255, so colour writes saturate at 8 bits whatever the format. Writes land in the CPU
/// copy and reach drawing after Apply.
class Texture2D : public Texture {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

    /// The format the texture got: the one asked for when the device supports it, else RGBA32 or RGB24
    /// by whether the asked format has alpha.
    TextureFormat format() const { return format_; }

    /// The device's table of formats (by default the uncompressed ones and DXT1/DXT5).
    static bool SupportsFormat(TextureFormat format);
    static void SetSupportedFormats(std::vector<TextureFormat> formats);
    static void ResetSupportedFormats();
    int mipmapCount() const { return static_cast<int>(mips_.size()); }
    bool isReadable() const { return readable_; }

    Color GetPixel(int x, int y, int mip = 0) const;
    Color GetPixelBilinear(float u, float v, int mip = 0) const;
    std::vector<Color> GetPixels(int mip = 0) const;
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight, int mip = 0) const;
    std::vector<Color32> GetPixels32(int mip = 0) const;
    void SetPixel(int x, int y, Color color, int mip = 0);
    /// Whole mip level; a span of the wrong size is refused with an error.
    void SetPixels(std::span<const Color> colors, int mip = 0);
    void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors, int mip = 0);
    void SetPixels32(std::span<const Color32> colors, int mip = 0);

    /// Hands the pixels to drawing; recomputes the smaller mips from mip 0 when asked.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    /// New size and format with undefined (black) contents.
    bool Reinitialize(int width, int height, TextureFormat format, bool mipChain);
    /// Rescales the contents in place with bilinear filtering.
    void ScaleBilinear(int width, int height);

    /// Decodes PNG or JPEG bytes into this texture (new size; PNG gives RGBA32, JPEG RGB24). Damaged,
    /// unknown or oversized images leave the texture as it was and answer false.
    bool LoadImage(std::span<const std::uint8_t> bytes, bool markNonReadable = false);
    std::vector<std::uint8_t> EncodeToPNG() const;
    std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;

    /// Copies a rectangle of what is drawn (the active render texture, else the screen) to (destX,
    /// destY). This is what makes the cameras draw.
    void ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps = true);

    /// A shared 4 x 4 plain white texture.
    static std::shared_ptr<Texture2D> whiteTexture();

    /// Raw mip level for the render server.
    const std::vector<Color32>& mipData(int mip) const { return mips_[static_cast<std::size_t>(mip)]; }
    int mipWidth(int mip) const;
    int mipHeight(int mip) const;

private:
    static TextureFormat Obtainable(TextureFormat asked);
    bool CheckReadable() const;
    bool InMip(int mip) const;
    void Allocate(int width, int height, bool mipChain);
    Color32 Store(Color c) const;

    TextureFormat format_;
    bool readable_ = true;
    std::vector<std::vector<Color32>> mips_;
};

}  // namespace engine
