/*
 * Turns PNG and JPEG bytes into bottom-up pixels and back, with stb_image and stb_image_write
 * doing the format work. Decoding goes from cheap checks to costly ones: length, signature, header
 * size, then the pixels. Encoding checks the pixel count, flips the rows into a packed top-down
 * buffer and collects the encoder's output through a callback. Failures come back as false,
 * nullopt or an empty vector.
 */
#include "engine/render/ImageCodec.hpp"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <climits>
#include <cstring>
#include <memory>

namespace engine {

bool ReadImageSize(std::span<const std::uint8_t> bytes, int& width, int& height) {
    // stb_image takes the length as an int, so a longer buffer has to be turned away before the
    // cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
    int channels = 0;
    return stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) != 0 &&
           width > 0 && height > 0;
}

std::optional<DecodedImage> DecodeImage(std::span<const std::uint8_t> bytes, int maxSide, std::string* error) {
    // Every failure leaves through here, so `error` is written only on failure and may be null. A
    // missing or empty reason is replaced by a general text.
    auto fail = [&](const char* why) -> std::optional<DecodedImage> {
        if (error) *error = why && *why ? why : "damaged image data";
        return std::nullopt;
    };
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return fail("no image data");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    static const std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const bool png = bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0;
    // stb_image reads other formats too; checking the first bytes keeps it to these two.
    const bool jpeg = !png && bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
    if (!png && !jpeg) return fail("not a PNG or JPEG image");
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) return fail(stbi_failure_reason());
    // The limit is inclusive: with maxSide 4096, 4096 x 1 passes and 4097 x 1 is refused.
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        const std::string why = "image of " + std::to_string(w) + " x " + std::to_string(h) + " exceeds " +
                                std::to_string(maxSide) + " pixels per side";
        return fail(why.c_str());
    }
    // The final 4 asks for RGBA whatever the file holds, while `channels` still reports the file's
    // own count. The deleter frees stb's buffer on every way out.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load_from_memory(data, length, &w, &h, &channels, 4),
                                                      stbi_image_free);
    if (!pixels) return fail(stbi_failure_reason());
    DecodedImage out;
    out.width = w;
    out.height = h;
    // Decided by format, not by content: a PNG counts as having alpha even if all its pixels are
    // opaque.
    out.hasAlpha = png;
    out.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Bytes per row; copying whole rows relies on Color32 being four bytes in r, g, b, a order.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        // Files store the top row first; textures keep the bottom row first.
        std::memcpy(&out.pixels[static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w)],
                    pixels.get() + static_cast<std::size_t>(y) * row, row);
    }
    return out;
}

namespace {

// The encoder may deliver its output in several pieces, so each is added at the end of the vector
// passed as context.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* p = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

/// Top-down rows of 3 or 4 channels, as the encoders want them.
std::vector<std::uint8_t> TopDown(int width, int height, const std::vector<Color32>& pixels, int channels) {
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                   static_cast<std::size_t>(channels));
    std::size_t o = 0;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Color32& c = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            rows[o++] = c.r;
            rows[o++] = c.g;
            rows[o++] = c.b;
            if (channels == 4) rows[o++] = c.a;
        }
    }
    return rows;
}

// TopDown indexes without bounds checks, so both encoders call this first. The signs are tested
// before the casts, which would turn a negative side into a huge count.
bool Fits(int width, int height, const std::vector<Color32>& pixels) {
    return width > 0 && height > 0 &&
           pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<Color32>& pixels, bool withAlpha) {
    std::vector<std::uint8_t> out;
    if (!Fits(width, height, pixels)) return out;
    const int channels = withAlpha ? 4 : 3;
    const auto rows = TopDown(width, height, pixels, channels);
    // The last argument is the row stride in bytes: 5 pixels of 3 channels give 15, with no
    // padding. A failed write may leave a partial file in `out`, hence the clear.
    if (!stbi_write_png_to_func(Append, &out, width, height, channels, rows.data(), width * channels)) out.clear();
    return out;
}

std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::vector<Color32>& pixels, int quality) {
    std::vector<std::uint8_t> out;
    if (!Fits(width, height, pixels)) return out;
    const auto rows = TopDown(width, height, pixels, 3);
    // Quality is clamped to 1..100, so 0 becomes 1 and 150 becomes 100.
    const int q = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
    if (!stbi_write_jpg_to_func(Append, &out, width, height, 3, rows.data(), q)) out.clear();
    return out;
}

}  // namespace engine
