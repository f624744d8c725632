// The strobe of a strobe accessory and the colour group it flashes in.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/math/Color.hpp"
#include "engine/render/Texture2D.hpp"

/// The strobe controller's groups: three colours, one per channel of the animation texture.
class StrobeSystem {
public:
    struct Group {
        engine::Color color1 = engine::Color::white();
        engine::Color color2 = engine::Color::white();
        engine::Color color3 = engine::Color::white();
        std::shared_ptr<engine::Texture2D> animationTexture;
        /// Counts the rebuilds of the animation textures asked for by colour changes.
        int rebuilds = 0;
    };
};

/// On a strobe accessory's template.
class Strobe : public engine::Behaviour {
public:
    std::shared_ptr<StrobeSystem::Group> group;
    /// Name of the colour preset applied by SetDefaultColor.
    std::string defaultColor;

    /// Sets the group's three colours and has its animation rebuilt; nothing without a group.
    void SetColor(engine::Color c1, engine::Color c2, engine::Color c3);
    /// Applies the preset named by defaultColor; logs an error and changes nothing when it is missing.
    void SetDefaultColor();
    /// Calls back at once with, per red, green and blue channel, whether any pixel of the group's
    /// animation texture uses it above 0.01; all false without a group or texture.
    void SupportColors(const std::function<void(bool, bool, bool)>& callback) const;
};
