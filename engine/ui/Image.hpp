// An image widget: a named sprite, tinted, optionally partly filled.
#pragma once

#include <string>

#include "engine/ui/Graphic.hpp"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

class Image : public Graphic {
public:
    Image() = default;
    Image(const Image&) = default;

    /// Name of the sprite shown; empty for none (a plain tinted rectangle).
    std::string sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
