// Samples the bus's speed once a second for the trip statistics: running mean and top speed in km/h.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class VehicleController;
}

/// On the player's bus. The mean counts one sample per second from the first sample above 1 km/h,
/// halts counted as 0; sampling runs on game time, so it stops while the game is paused.
class BusSpeedAnalyzer : public engine::Behaviour {
public:
    float AverageSpeed() const { return averageSpeed_; }
    float MaxSpeed() const { return maxSpeed_; }

    /// Takes one sample of `metresPerSecond`.
    void AnalyzeSpeed(float metresPerSecond);

    void Start() override;

private:
    engine::Ref<engine::VehicleController> vehicle_;
    bool started_ = false;
    int counter_ = 1;
    float averageSpeed_ = 0.0f;
    float maxSpeed_ = 0.0f;
};
