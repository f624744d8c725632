// Small world behaviours: a steady spin about the vertical, a turn per frame, a scale that keeps screen size.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/math/Vector.hpp"

namespace engine {
class Camera;
}

/// Spins its object about the vertical at 100 degrees per second of game time.
class Rotate : public engine::Behaviour {
public:
    engine::Vector3 angle;
    void Start() override;
    void Update() override;
};

/// Turns its object by `Speed` degrees about its own axes every frame.
class rotation : public engine::Behaviour {
public:
    engine::Vector3 Speed;
    void Update() override;
};

/// Scales its object with its depth in front of the camera so it keeps its size on screen.
class ScaleRelativeToCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> cam;
    float objectScale = 1.0f;
    engine::Vector3 initialScale;
    void Start() override;
    void Update() override;
};
