// What every texture shares: a name, a size, sampling settings and a resource id.
#pragma once

#include <string>

#include "engine/render/RenderResource.hpp"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

/// Base of Texture2D and RenderTexture; materials hold textures through it.
class Texture : public RenderResource {
public:
    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    int width() const { return width_; }
    int height() const { return height_; }

    /// The largest side the engine makes or decodes; bigger requests are refused.
    static constexpr int kMaxSize = 8192;

protected:
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
