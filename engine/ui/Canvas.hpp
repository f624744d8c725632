// Root of an interface tree: how it is placed on screen and in which order it is drawn.
#pragma once

#include "engine/core/Behaviour.hpp"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

/// Logical state only; nothing is drawn.
class Canvas : public Behaviour {
public:
    Canvas() = default;
    Canvas(const Canvas&) = default;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    float planeDistance = 100.0f;
    float scaleFactor = 1.0f;

    /// True when no Canvas sits above this one.
    bool isRootCanvas() const;
};

}  // namespace engine
