// Lights: directional, point and spot, with the settings the scenes and the drawing read.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/math/Color.hpp"
#include "engine/render/RenderBackend.hpp"

namespace engine {

enum class LightShadows { None, Hard, Soft };

/// A light shines along its transform's forward; point and spot lights fade out at `range`.
class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    /// Full cone angle in degrees (spot lights).
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;
    int cullingMask = -1;

    /// The light as a draw frame carries it.
    DrawLight ToDrawLight() const;
};

}  // namespace engine
