// Reads PNG and JPEG files into livery textures of a format the device supports, and rescales them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture2D.hpp"

/// Each livery holder (bus texture, livery tab, cache) owns one.
class TextureHelper {
public:
    /// Files larger than this are not read at all (a 4096 x 4096 PNG of noise stays below it).
    static constexpr std::uintmax_t kMaxFileBytes = 64ull * 1024 * 1024;
    /// Neither side of a livery image may exceed this; larger images are refused before decoding.
    static constexpr int kMaxSide = 4096;

    TextureHelper();

    /// Formats tried for images that may carry transparency, then for opaque ones, in order.
    std::vector<engine::TextureFormat> alphaFormats;
    std::vector<engine::TextureFormat> nonAlphaFormats;

    /// The image in the file, or none when no regular file is there, it is too large, or its bytes
    /// are not a PNG or JPEG image of at most kMaxSide on each side.
    std::shared_ptr<engine::Texture2D> LoadTextureFromDisk(const std::string& filePath) const;
    /// The image in PNG or JPEG bytes, with the same checks; `hasAlpha` picks the format list.
    std::shared_ptr<engine::Texture2D> LoadTextureFromBytes(const std::vector<std::uint8_t>& bytes,
                                                            bool hasAlpha) const;
    /// True when the path ends in ".png" in any letter case.
    static bool CheckHasAlphaByPath(const std::string& filePath);
    /// The first format of the matching list that a probe texture really gets; else the default's.
    engine::TextureFormat DetectBestTextureFormat(bool hasAlpha) const;
    /// The same texture, rescaled (bilinear) so that neither side exceeds maxSize.
    static std::shared_ptr<engine::Texture2D> Resize(std::shared_ptr<engine::Texture2D> texture, int maxSize);
    bool CheckHasAlphaByFormat(engine::TextureFormat format) const;
};
