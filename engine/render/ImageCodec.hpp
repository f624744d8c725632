// PNG and JPEG decoding and encoding of 8-bit RGBA pixels (bottom-up rows, as textures keep them).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.hpp"

namespace engine {

struct DecodedImage {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    /// Bottom row first.
    std::vector<Color32> pixels;
};

/// Decodes a PNG or JPEG held in memory. The size is read from the header first, so an image larger than
/// maxSide on either side is refused before any pixel memory is taken. `error` says why on failure.
std::optional<DecodedImage> DecodeImage(std::span<const std::uint8_t> bytes, int maxSide, std::string* error);

/// Reads only the header of a PNG or JPEG: its size, or false when the bytes are no such image.
bool ReadImageSize(std::span<const std::uint8_t> bytes, int& width, int& height);

/// Encodes bottom-up pixels; empty on failure.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<Color32>& pixels, bool withAlpha);
std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::vector<Color32>& pixels, int quality);

}  // namespace engine
