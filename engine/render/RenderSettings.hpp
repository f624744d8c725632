// The scene-wide render settings every camera's frame starts from: the global fog.
#pragma once

#include "engine/math/Color.hpp"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

/// Process-wide; read by each camera when it builds a frame. Only linear fog is drawn.
struct RenderSettings {
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::Linear;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 300.0f;
};

}  // namespace engine
