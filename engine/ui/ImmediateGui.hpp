// The immediate-mode interface of the developer tools: labels and sliders drawn anew in every pass.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Geometry.hpp"

namespace engine {

/// A pass runs the OnGUI of every drawer that is on, in the order they registered, and answers what
/// they drew. Nothing is drawn on screen: the calls are recorded for whoever reads them (the tests).
class ImmediateGui {
public:
    /// What one call drew.
    struct Call {
        std::string kind;  ///< "Label" or "HorizontalSlider"
        Rect rect;
        std::string text;
        float value = 0.0f;
    };

    /// Implemented by the components that draw in the pass; they register while they are on.
    class Drawer {
    public:
        virtual ~Drawer() = default;
        virtual void OnGUI() = 0;
    };

    static void Register(Drawer* drawer);
    /// Safe to call for a drawer that is not registered.
    static void Unregister(Drawer* drawer);
    static std::vector<Call> Pass();

    static void Label(Rect rect, const std::string& text);
    /// The slider's value: the one it is given, or where a player moved it since the last pass,
    /// clamped to the range.
    static float HorizontalSlider(Rect rect, float value, float minValue, float maxValue);
    /// Moves the slider drawn at `rect` to `value` as a player's drag would; taken at its next pass.
    static void MoveSlider(Rect rect, float value);
};

}  // namespace engine
