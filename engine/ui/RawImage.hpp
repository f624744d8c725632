// A widget showing a whole texture (a render target, a snapshot, a livery).
#pragma once

#include <memory>

#include "engine/math/Geometry.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

/// Base of the texture types of the render module; only held here.
class Texture;

class RawImage : public Graphic {
public:
    RawImage() = default;
    RawImage(const RawImage&) = default;

    /// Shared with whoever made it; none shows a plain tinted rectangle.
    std::shared_ptr<Texture> texture;
    /// Part of the texture shown, in normalised coordinates.
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
