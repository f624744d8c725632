// Simple-car physics: moves a kinematic body along its AI's steering with speed and acceleration limits.
#pragma once

#include <functional>

#include "engine/core/Behaviour.hpp"

namespace engine {

class Rigidbody;
class TSNavigation;
class TSTrafficAI;

/// Each fixed step: steps the navigation, lets the AI think, then integrates speed (throttle times
/// `maxAcceleration`, brake times `brakeDeceleration`, at most `maxSpeed`) and turns toward the AI's
/// steering at most as tight as `minTurnRadius`. The move never exceeds the AI's MaxTravel, so the car
/// stops before any point it does not hold, forced throttle or not. `topSpeed` and `peakAcceleration` are
/// the vehicle's own physical limits, which no forcing lifts.
class TSSimpleCar : public Behaviour {
public:
    float maxSpeed = 20.0f;
    float maxAcceleration = 3.0f;
    float brakeDeceleration = 9.0f;
    float topSpeed = 40.0f;
    float peakAcceleration = 8.0f;
    float minTurnRadius = 5.0f;
    /// While set, `forcedThrottle` replaces the AI's throttle.
    bool useForcedThrottle = false;
    float forcedThrottle = 0.0f;
    /// Set by whoever plays the car's pass-by engine sound.
    bool engineAudio = false;

    /// Current forward speed (m/s).
    float speed = 0.0f;
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    bool brakeLamp = false;
    /// Called when the brake lamp should change (braking started or ended).
    std::function<void(bool)> onBrakeLampChanged;

    float GetSpeed() const { return speed; }

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

private:
    void UpdateBrakeLamp(bool on);
};

}  // namespace engine
