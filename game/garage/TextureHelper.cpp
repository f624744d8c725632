/*
 * Loads livery images from disk or memory into textures and shrinks those that are too large for a
 * caller. A file passes a size check, then its image header is checked for dimensions, and only
 * then are its pixels decoded. The file extension decides whether a format with alpha is wanted,
 * and the format is found by creating small test textures. Failed loads give a null texture, not
 * an exception from the file checks.
 */
#include "game/garage/TextureHelper.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <span>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/render/ImageCodec.hpp"

using engine::TextureFormat;

// The order is a preference, since DetectBestTextureFormat takes the first format that works.
// alphaFormats also serves as the list for CheckHasAlphaByFormat.
TextureHelper::TextureHelper()
    : alphaFormats{TextureFormat::ETC2_RGBA8, TextureFormat::ETC2_RGB_A1, TextureFormat::PVRTC_RGBA4,
                   TextureFormat::ARGB32},
      nonAlphaFormats{TextureFormat::ETC_RGB4, TextureFormat::PVRTC_RGB4, TextureFormat::RGB24} {}

std::shared_ptr<engine::Texture2D> TextureHelper::LoadTextureFromDisk(const std::string& filePath) const {
    std::error_code error;
    const std::filesystem::path path(filePath);
    // An empty path or a missing file returns null without a log line, unlike an oversized file.
    if (filePath.empty() || !std::filesystem::is_regular_file(path, error)) return nullptr;
    const auto size = std::filesystem::file_size(path, error);
    // Checked before the buffer below is allocated to the full file size.
    if (error || size > kMaxFileBytes) {
        engine::Log::Warning("TextureHelper: " + filePath + " is too large to be a livery");
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return nullptr;
    }
    // Alpha is judged from the file name alone; the image's content is not consulted.
    auto texture = LoadTextureFromBytes(bytes, CheckHasAlphaByPath(filePath));
    // Keeps the extension but not the folders: "liveries/red.png" is named "red.png".
    if (texture) texture->name = path.filename().string();
    return texture;
}

std::shared_ptr<engine::Texture2D> TextureHelper::LoadTextureFromBytes(const std::vector<std::uint8_t>& bytes,
                                                                       bool hasAlpha) const {
    // The header is read first, so an oversized image is refused before its pixels take memory.
    int width = 0, height = 0;
    if (!engine::ReadImageSize(bytes, width, height)) {
        engine::Log::Warning("TextureHelper: not a PNG or JPEG image");
        return nullptr;
    }
    // Each side is tested on its own, and a side of exactly kMaxSide is accepted.
    if (width > kMaxSide || height > kMaxSide) {
        engine::Log::Warning("TextureHelper: a livery image of " + std::to_string(width) + " x " +
                             std::to_string(height) + " is larger than " + std::to_string(kMaxSide) + " per side");
        return nullptr;
    }
    auto texture = std::make_shared<engine::Texture2D>(2, 2, DetectBestTextureFormat(hasAlpha), false);
    if (!texture->LoadImage(bytes)) return nullptr;
    return texture;
}

// The extension is lowercased first, so "Bus.PNG" counts as having alpha and "bus.jpg" does not.
// The lambda takes an unsigned char because tolower is undefined for negative values other than
// EOF.
bool TextureHelper::CheckHasAlphaByPath(const std::string& filePath) {
    std::string extension = std::filesystem::path(filePath).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return extension == ".png";
}

TextureFormat TextureHelper::DetectBestTextureFormat(bool hasAlpha) const {
    for (TextureFormat format : hasAlpha ? alphaFormats : nonAlphaFormats) {
        const engine::Texture2D probe(2, 2, format, false);
        // A format is accepted only if the created texture reports the same one back, which rules
        // out formats replaced by another on creation.
        if (probe.format() == format) return format;
    }
    // When no listed format holds, the default format of a new texture is used, whatever hasAlpha
    // asked for.
    return engine::Texture2D(2, 2).format();
}

// Scales the given texture itself and returns the same pointer, so everyone sharing it sees the
// smaller image. Null and textures that already fit come back untouched, so nothing is ever
// enlarged.
std::shared_ptr<engine::Texture2D> TextureHelper::Resize(std::shared_ptr<engine::Texture2D> texture, int maxSize) {
    if (!texture || (texture->width() <= maxSize && texture->height() <= maxSize)) return texture;
    // The smaller factor makes both sides fit and keeps the proportions: 4096 x 2048 with maxSize
    // 1024 gives 0.25 and 0.5, so 0.25 is used and the result is 1024 x 512.
    const float factor = std::min(static_cast<float>(maxSize) / static_cast<float>(texture->width()),
                                  static_cast<float>(maxSize) / static_cast<float>(texture->height()));
    // nearbyint rounds halves to the even neighbour under the default rounding mode.
    const int width = std::max(1, static_cast<int>(std::nearbyint(static_cast<float>(texture->width()) * factor)));
    // The minimum of 1 matters for very thin images: 4000 x 1 with maxSize 1000 has factor 0.25,
    // and the height 0.25 would round to 0.
    const int height = std::max(1, static_cast<int>(std::nearbyint(static_cast<float>(texture->height()) * factor)));
    texture->ScaleBilinear(width, height);
    return texture;
}

// Any format outside alphaFormats is reported as having no alpha.
bool TextureHelper::CheckHasAlphaByFormat(TextureFormat format) const {
    return std::find(alphaFormats.begin(), alphaFormats.end(), format) != alphaFormats.end();
}
