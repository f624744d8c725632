// Base of the widgets a player can operate (buttons, toggles, sliders, dropdowns, input fields).
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

/// Tints of the target graphic by state; kept for the scenes that set them, nothing is drawn.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

class Selectable : public Behaviour {
public:
    Selectable() = default;
    Selectable(const Selectable&) = default;

    /// The widget's own switch; see IsInteractable for the combined answer.
    bool interactable = true;
    ColorBlock colors;
    /// The graphic tinted by state (usually the widget's own image).
    Ref<Graphic> targetGraphic;

    /// Interactable itself and not locked by a canvas group above it.
    bool IsInteractable() const;
    /// What a player's tap needs: active in the hierarchy, enabled and interactable.
    bool CanBeOperated() const;
};

}  // namespace engine
