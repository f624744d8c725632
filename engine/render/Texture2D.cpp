/*
 * Stores a texture as one byte-colour array per mip level and does all pixel work on those arrays
 * in memory. Allocate sets the size and builds blank levels, the setters and ReadPixels overwrite
 * them, and Apply derives the smaller levels and calls Touch. Scaling and image loading chain
 * these same steps: get the new pixels, Allocate, set them, Apply. Pixel reads and writes first
 * ask CheckReadable, which fails once Apply has been told to drop readability. The table of
 * supported formats is shared by all textures and consulted when a format is requested.
 */
#include "engine/render/Texture2D.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/ImageCodec.hpp"

namespace engine {

bool FormatHasAlpha(TextureFormat format) {
    switch (format) {
        case TextureFormat::Alpha8:
        case TextureFormat::RGBA32:
        case TextureFormat::ARGB32:
        case TextureFormat::DXT5:
        case TextureFormat::ETC2_RGB_A1:
        case TextureFormat::ETC2_RGBA8:
        case TextureFormat::PVRTC_RGBA4: return true;
        default: return false;
    }
}

namespace {

const std::vector<TextureFormat> kDefaultFormats{TextureFormat::Alpha8, TextureFormat::RGB24,  TextureFormat::RGBA32,
                                                 TextureFormat::ARGB32, TextureFormat::RGB565, TextureFormat::DXT1,
                                                 TextureFormat::DXT5};

// A changeable copy of the defaults, so that ResetSupportedFormats can restore them after
// SetSupportedFormats has replaced the list.
std::vector<TextureFormat>& supportedFormats() {
    static std::vector<TextureFormat> formats = kDefaultFormats;
    return formats;
}

}  // namespace

bool Texture2D::SupportsFormat(TextureFormat format) {
    const auto& all = supportedFormats();
    return std::find(all.begin(), all.end(), format) != all.end();
}

// Existing textures keep the format they were given; a new table counts only for later
// constructions and Reinitialize calls.
void Texture2D::SetSupportedFormats(std::vector<TextureFormat> formats) { supportedFormats() = std::move(formats); }

void Texture2D::ResetSupportedFormats() { supportedFormats() = kDefaultFormats; }

// With the default table, ETC2_RGBA8 turns into RGBA32 and ETC_RGB4 into RGB24. The fallback is
// answered without consulting the table again.
TextureFormat Texture2D::Obtainable(TextureFormat asked) {
    if (SupportsFormat(asked)) return asked;
    return FormatHasAlpha(asked) ? TextureFormat::RGBA32 : TextureFormat::RGB24;
}

// The format is settled in the initializer because Allocate picks its fill colour from it. A
// refused size still yields a usable 1 x 1 texture, so mip 0 exists in every constructed texture.
Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain) : format_(Obtainable(format)) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        Log::Error("Texture2D of " + std::to_string(width) + " x " + std::to_string(height) +
                   " is not a size the engine makes; made 1 x 1");
        width = height = 1;
    }
    Allocate(width, height, mipChain);
}

// Discards the old contents and rebuilds the levels from mip 0 down. A 5 x 3 texture with a chain
// gets 5 x 3, 2 x 1 and 1 x 1. The halving must agree with mipWidth and mipHeight, which work out
// a level's size from the full size and index the arrays built here.
void Texture2D::Allocate(int width, int height, bool mipChain) {
    width_ = width;
    height_ = height;
    mips_.clear();
    int w = width, h = height;
    // Blank pixels are transparent black, or opaque black where the format has no alpha and 255
    // must hold.
    const Color32 fill = FormatHasAlpha(format_) ? Color32{0, 0, 0, 0} : Color32{0, 0, 0, 255};
    while (true) {
        mips_.emplace_back(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill);
        if (!mipChain || (w == 1 && h == 1)) break;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    Touch();
}

// The lower limit of 1 covers the side that runs out first: for 8 x 2, mip 3 is 1 x 1 although 2
// >> 3 is 0.
int Texture2D::mipWidth(int mip) const { return std::max(1, width_ >> mip); }
int Texture2D::mipHeight(int mip) const { return std::max(1, height_ >> mip); }

bool Texture2D::CheckReadable() const {
    if (!readable_) Log::Error("Texture '" + name + "' is not readable");
    return readable_;
}

bool Texture2D::InMip(int mip) const { return mip >= 0 && mip < mipmapCount(); }

// Turns a float colour into what the arrays may hold. NaN becomes 0 before the conversion to
// bytes, and alpha is forced to 255 for formats without it.
Color32 Texture2D::Store(Color c) const {
    auto fix = [](float v) { return std::isnan(v) ? 0.0f : v; };
    Color32 out = Color32::From({fix(c.r), fix(c.g), fix(c.b), fix(c.a)});
    if (!FormatHasAlpha(format_)) out.a = 255;
    return out;
}

// Coordinates outside the level read the nearest edge pixel, whatever wrapMode says;
// GetPixelBilinear relies on this for its neighbours. An unreadable texture or a missing mip gives
// clear.
Color Texture2D::GetPixel(int x, int y, int mip) const {
    if (!CheckReadable() || !InMip(mip)) return Color::clear();
    const int w = mipWidth(mip), h = mipHeight(mip);
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return mips_[static_cast<std::size_t>(mip)][static_cast<std::size_t>(y * w + x)].ToColor();
}

Color Texture2D::GetPixelBilinear(float u, float v, int mip) const {
    if (!CheckReadable() || !InMip(mip) || !std::isfinite(u) || !std::isfinite(v)) return Color::clear();
    // Pixel centres lie at half steps, hence the shift by 0.5. On a level 4 wide, u = 0.5 gives fx
    // = 1.5, an even mix of columns 1 and 2; u = 0 gives -0.5, where both neighbours clamp to
    // column 0.
    const float fx = u * static_cast<float>(mipWidth(mip)) - 0.5f, fy = v * static_cast<float>(mipHeight(mip)) - 0.5f;
    const float x0 = std::floor(fx), y0 = std::floor(fy);
    const float tx = fx - x0, ty = fy - y0;
    // Limiting the value first keeps the cast to int defined for huge coordinates. The limits lose
    // nothing, as GetPixel clamps to the edge anyway.
    const int ix = static_cast<int>(std::clamp(x0, -1.0f, static_cast<float>(kMaxSize)));
    const int iy = static_cast<int>(std::clamp(y0, -1.0f, static_cast<float>(kMaxSize)));
    const Color a = Color::Lerp(GetPixel(ix, iy, mip), GetPixel(ix + 1, iy, mip), tx);
    const Color b = Color::Lerp(GetPixel(ix, iy + 1, mip), GetPixel(ix + 1, iy + 1, mip), tx);
    return Color::Lerp(a, b, ty);
}

std::vector<Color> Texture2D::GetPixels(int mip) const {
    return GetPixels(0, 0, mipWidth(mip), mipHeight(mip), mip);
}

// Rows come out in storage order, starting at (x, y). A failed check gives an empty vector, and so
// does a block with a zero side, so emptiness alone does not signal an error.
std::vector<Color> Texture2D::GetPixels(int x, int y, int bw, int bh, int mip) const {
    std::vector<Color> out;
    if (!CheckReadable() || !InMip(mip)) return out;
    const int w = mipWidth(mip), h = mipHeight(mip);
    if (x < 0 || y < 0 || bw < 0 || bh < 0 || x + bw > w || y + bh > h) {
        Log::Error("Texture '" + name + "': pixel block outside the texture");
        return out;
    }
    out.reserve(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh));
    const auto& data = mips_[static_cast<std::size_t>(mip)];
    for (int row = y; row < y + bh; ++row) {
        for (int col = x; col < x + bw; ++col) out.push_back(data[static_cast<std::size_t>(row * w + col)].ToColor());
    }
    return out;
}

std::vector<Color32> Texture2D::GetPixels32(int mip) const {
    if (!CheckReadable() || !InMip(mip)) return {};
    return mips_[static_cast<std::size_t>(mip)];
}

void Texture2D::SetPixel(int x, int y, Color color, int mip) {
    if (!CheckReadable() || !InMip(mip)) return;
    const int w = mipWidth(mip), h = mipHeight(mip);
    // Writes outside the level are dropped silently, unlike reads, which clamp, and unlike block
    // writes, which log an error.
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    mips_[static_cast<std::size_t>(mip)][static_cast<std::size_t>(y * w + x)] = Store(color);
}

void Texture2D::SetPixels(std::span<const Color> colors, int mip) {
    SetPixels(0, 0, mipWidth(mip), mipHeight(mip), colors, mip);
}

void Texture2D::SetPixels(int x, int y, int bw, int bh, std::span<const Color> colors, int mip) {
    if (!CheckReadable() || !InMip(mip)) return;
    const int w = mipWidth(mip), h = mipHeight(mip);
    // The whole block and the colour count are checked before the first write, so a refused call
    // leaves the level unchanged.
    if (x < 0 || y < 0 || bw < 0 || bh < 0 || x + bw > w || y + bh > h ||
        colors.size() != static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh)) {
        Log::Error("Texture '" + name + "': pixel block does not fit the texture");
        return;
    }
    auto& data = mips_[static_cast<std::size_t>(mip)];
    std::size_t i = 0;
    for (int row = y; row < y + bh; ++row) {
        for (int col = x; col < x + bw; ++col) data[static_cast<std::size_t>(row * w + col)] = Store(colors[i++]);
    }
}

void Texture2D::SetPixels32(std::span<const Color32> colors, int mip) {
    if (!CheckReadable() || !InMip(mip)) return;
    auto& data = mips_[static_cast<std::size_t>(mip)];
    if (colors.size() != data.size()) {
        Log::Error("Texture '" + name + "': pixel count does not match the texture");
        return;
    }
    data.assign(colors.begin(), colors.end());
    // The bytes were copied without going through Store, so the alpha rule has to be restored
    // here.
    if (!FormatHasAlpha(format_)) {
        for (auto& c : data) c.a = 255;
    }
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    if (!CheckReadable()) return;
    if (updateMipmaps) {
        // Each level is averaged from the one just before it, so the order must run from large to
        // small.
        for (int mip = 1; mip < mipmapCount(); ++mip) {
            const int w = mipWidth(mip), h = mipHeight(mip), pw = mipWidth(mip - 1), ph = mipHeight(mip - 1);
            const auto& src = mips_[static_cast<std::size_t>(mip - 1)];
            auto& dst = mips_[static_cast<std::size_t>(mip)];
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    int sum[4] = {0, 0, 0, 0};
                    for (int k = 0; k < 4; ++k) {
                        // Bit 0 of k steps right and bit 1 steps up, which visits a 2 x 2 block.
                        // The limits matter when the parent is one pixel wide or high: the same
                        // column or row is then counted twice.
                        const int sx = std::min(pw - 1, x * 2 + (k & 1)), sy = std::min(ph - 1, y * 2 + (k >> 1));
                        const Color32& c = src[static_cast<std::size_t>(sy * pw + sx)];
                        sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
                    }
                    // Adding 2 before dividing by 4 rounds to nearest: bytes 1, 2, 2, 2 sum to 7
                    // and give 2 instead of 1.
                    dst[static_cast<std::size_t>(y * w + x)] = {
                        static_cast<std::uint8_t>((sum[0] + 2) / 4), static_cast<std::uint8_t>((sum[1] + 2) / 4),
                        static_cast<std::uint8_t>((sum[2] + 2) / 4), static_cast<std::uint8_t>((sum[3] + 2) / 4)};
                }
            }
        }
    }
    // Comes after the mips are built. The arrays are kept, so mipData still serves them to the
    // render server.
    if (makeNoLongerReadable) readable_ = false;
    Touch();
}

// The size is checked before anything changes, so a refusal keeps the old format and pixels.
// Readability is neither required nor altered.
bool Texture2D::Reinitialize(int width, int height, TextureFormat format, bool mipChain) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        Log::Error("Texture '" + name + "': cannot take a size of " + std::to_string(width) + " x " +
                   std::to_string(height));
        return false;
    }
    format_ = Obtainable(format);
    Allocate(width, height, mipChain);
    return true;
}

void Texture2D::ScaleBilinear(int width, int height) {
    if (!CheckReadable()) return;
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        Log::Error("Texture '" + name + "': cannot scale to " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    // The result is collected in full before Allocate, which wipes the pixels being sampled.
    std::vector<Color> scaled;
    scaled.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Samples at the centre of each target pixel. Going from 4 to 2 columns, x = 0 gives u
            // = 0.25, an even mix of source columns 0 and 1.
            scaled.push_back(GetPixelBilinear((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                                              (static_cast<float>(y) + 0.5f) / static_cast<float>(height)));
        }
    }
    Allocate(width, height, mipmapCount() > 1);
    SetPixels(scaled);
    Apply(true);
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes, bool markNonReadable) {
    std::string why;
    // Decoding comes first, so failure leaves size, format and pixels alone.
    auto image = DecodeImage(bytes, kMaxSize, &why);
    if (!image) {
        Log::Error("Texture '" + name + "': image not loaded: " + why);
        return false;
    }
    format_ = image->hasAlpha ? TextureFormat::RGBA32 : TextureFormat::RGB24;
    // Must precede SetPixels32 and Apply, which refuse unreadable textures; it also lets a texture
    // that had given up readability be loaded again.
    readable_ = true;
    Allocate(image->width, image->height, mipmapCount() > 1);
    SetPixels32(image->pixels);
    Apply(true, markNonReadable);
    return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    if (!CheckReadable()) return {};
    return EncodePng(width_, height_, mips_[0], FormatHasAlpha(format_));
}

std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const {
    if (!CheckReadable()) return {};
    return EncodeJpeg(width_, height_, mips_[0], quality);
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps) {
    if (!CheckReadable()) return;
    const Graphics::Surface& surface = Graphics::DrawnSurface();
    // Fractions are cut off, so a source.x of 10.9 starts at column 10.
    const int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
    const int sw = static_cast<int>(source.width), sh = static_cast<int>(source.height);
    if (sx < 0 || sy < 0 || sw < 0 || sh < 0 || sx + sw > surface.width || sy + sh > surface.height) {
        Log::Error("Texture '" + name + "': ReadPixels rectangle outside the drawn area");
        return;
    }
    auto& data = mips_[0];
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < sw; ++x) {
            const int tx = destX + x, ty = destY + y;
            // The target is clipped pixel by pixel, whereas a source outside the surface refuses
            // the whole call. With destX = -2 the first two source columns are skipped.
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
            Color32 c = surface.pixels[static_cast<std::size_t>((sy + y) * surface.width + sx + x)];
            if (!FormatHasAlpha(format_)) c.a = 255;
            data[static_cast<std::size_t>(ty * width_ + tx)] = c;
        }
    }
    if (recalculateMipMaps) Apply(true);
}

// Callers share one instance, so a change made through one pointer shows everywhere. The 16
// colours must match 4 x 4, or SetPixels would refuse them and leave the transparent fill.
std::shared_ptr<Texture2D> Texture2D::whiteTexture() {
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(4, 4, TextureFormat::RGBA32, false);
        t->name = "white";
        std::vector<Color> px(16, Color::white());
        t->SetPixels(px);
        t->Apply(false);
        return t;
    }();
    return white;
}

}  // namespace engine
