// Drop shadow and outline effects of an interface graphic: state only, read by whoever draws it.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

/// A copy of the graphic offset by `effectDistance` (pixels, y up) in `effectColor`, drawn behind it.
class Shadow : public Behaviour {
public:
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 effectDistance{1.0f, -1.0f};
    bool useGraphicAlpha = true;
};

/// The shadow repeated round the graphic's four sides.
class Outline : public Shadow {};

}  // namespace engine
