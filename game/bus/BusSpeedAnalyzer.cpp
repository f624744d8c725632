/*
 * Samples the vehicle's speed on a one-second timer set up in Start, converts it to km/h with a
 * markup, and folds it into a top speed and a running mean that begins once the bus first exceeds
 * 1 km/h.
 */
#include "game/bus/BusSpeedAnalyzer.hpp"

#include "engine/core/Log.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/core/GameController.hpp"

namespace {
constexpr float kDefaultSpeedMarkup = 1.3f;
}

void BusSpeedAnalyzer::Start() {
    vehicle_ = engine::Ref<engine::VehicleController>(GetComponent<engine::VehicleController>());
    InvokeRepeating(
        [this] {
            const engine::VehicleController* vehicle = vehicle_.get();
            AnalyzeSpeed(vehicle != nullptr ? vehicle->speed() : 0.0f);
        },
        1.0f, 1.0f);
    engine::Log::Info("Drive to begin average speed calculation.");
}

void BusSpeedAnalyzer::AnalyzeSpeed(float metresPerSecond) {
    const GameController* gc = GameController::Instance();
    const float v = metresPerSecond * 3.6f * (gc != nullptr ? gc->speedMarkup : kDefaultSpeedMarkup);
    if (v > maxSpeed_) {
        maxSpeed_ = v;
    }
    float sample = v;
    if (v <= 1.0f) {
        if (!started_) {
            return;
        }
        sample = 0.0f;
    } else {
        started_ = true;
    }
    // counter_ starts at 1, so the first sample becomes the mean. With a mean of 30 and counter_
    // at 3, a sample of 60 gives (60 + 30 * 2) / 3 = 40.
    averageSpeed_ = (sample + averageSpeed_ * static_cast<float>(counter_ - 1)) / static_cast<float>(counter_);
    ++counter_;
}
