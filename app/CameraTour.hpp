// The runner's camera steps during a drive: the camera key through every mode once, then one screenshot.
#pragma once

#include <ostream>

#include "game/core/GameplayEvent.hpp"

namespace engine {
class ScriptedInputSource;
}

/// Presses the camera key (C) once every `interval` seconds of the drive, starting after `start`
/// seconds, until the cycle is back at the chase camera, then the screenshot key (H) once. Every camera
/// change the game announces is printed. Call Step once after every frame of the drive; the keys are
/// read by the next frame. The input source and the stream must outlive the tour.
class CameraTour {
public:
    CameraTour(engine::ScriptedInputSource& keys, std::ostream& out);
    ~CameraTour();
    CameraTour(const CameraTour&) = delete;
    CameraTour& operator=(const CameraTour&) = delete;

    float start = 1.0f;
    float interval = 1.0f;

    void Step(float dt);
    bool cycled() const { return cycled_; }
    bool screenshotTaken() const { return screenshotPressed_; }

    static const char* ModeName(VehicleCameraMode mode);
    void OnVehicleCameraChanged(const GameplayEvent::VehicleCameraChanged& message);

private:
    engine::ScriptedInputSource& keys_;
    std::ostream& out_;
    float time_ = 0.0f;
    float nextPress_ = 0.0f;
    int presses_ = 0;
    bool cycled_ = false;
    bool screenshotPressed_ = false;
};
