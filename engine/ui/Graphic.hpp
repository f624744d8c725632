// Base of the drawable widgets (images and texts): colour and whether it takes clicks.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/math/Color.hpp"

namespace engine {

/// A graphic is shown when its object is active in the hierarchy and the component is enabled; its seen
/// opacity is its colour's alpha times the canvas groups above it.
class Graphic : public Behaviour {
public:
    Graphic() = default;
    Graphic(const Graphic&) = default;

    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    /// Sets only the alpha of the colour.
    void SetAlpha(float alpha) { color_.a = alpha; }

    bool raycastTarget = true;

    /// Colour alpha times the alpha of the canvas groups above.
    float visibleAlpha() const;

private:
    Color color_ = Color::white();
};

}  // namespace engine
