// Raises and lowers the number of traffic cars on the road by density level, area and frame rate.
#include "game/traffic/TrafficAutomater.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/packages/traffic/TSTrafficSpawner.hpp"
#include "game/core/GameController.hpp"
#include "game/route/GameState.hpp"

// While automation is on and the game is ongoing, Update adds up time in t and, once the density
// record's frequency has passed, lets AdjustAuto or AdjustFixed change the spawner's amount.
// StartAutomation must supply the spawner first. The adjusters reset t themselves, so on frames
// where they change nothing the check simply runs again on the next one.
void TrafficAutomater::Awake() { SetupDensities(); }

void TrafficAutomater::SetupDensities() { densities = {autoLevel, low, medium, high}; }

DensityType TrafficAutomater::GetDensity() {
    const int index = static_cast<int>(density_);
    if (index >= 0 && index < static_cast<int>(densities.size())) return densities[static_cast<std::size_t>(index)];
    SetupDensities();
    return densities.front();
}

void TrafficAutomater::StartAutomation(engine::TSTrafficSpawner* spawner) {
    spawner_ = engine::Ref<engine::TSTrafficSpawner>(spawner);
    isStart_ = true;
    prevDensity_ = TrafficDensity::Auto;
}

int TrafficAutomater::Cap(TrafficDensity level) {
    const int index = static_cast<int>(level);
    if (index < 0 || index >= static_cast<int>(densities.size())) SetupDensities();
    // SetupDensities leaves four records, so the clamp keeps the index valid even for an odd
    // level: 7 would use the record of High.
    const DensityType& record = densities[static_cast<std::size_t>(std::clamp(index, 0, 3))];
    GameController* gc = GameController::Instance();
    return gc != nullptr && gc->isPlayerInCounty ? record.maxCountyTraffic : record.maxCityTraffic;
}

void TrafficAutomater::IncreaseTraffic() {
    if (!spawner_) return;
    maxAllowed = Cap(density_);
    spawner_->amount = std::min(spawner_->amount + trafficIncrement, maxAllowed);
}

void TrafficAutomater::DecreaseTraffic() {
    if (!spawner_) return;
    spawner_->amount = std::max(spawner_->amount - trafficIncrement, trafficOnStart);
}

void TrafficAutomater::Update() {
    GameController* gc = GameController::Instance();
    if (!isStart_ || gc == nullptr || gc->GetGameState() != GameState::ON_GOING) return;
    t += engine::Time::deltaTime();
    if (t < GetDensity().frequency) return;
    if (density_ == TrafficDensity::Auto) {
        AdjustAuto();
    } else {
        AdjustFixed(density_);
    }
}

void TrafficAutomater::AdjustFixed(TrafficDensity level) {
    if (!spawner_) return;
    if (level != prevDensity_) {
        maxAllowed = Cap(level);
        // The enum order ranks the levels, so going from High to Low in the city cuts 20 cars to 6
        // at once, while a raise climbs by trafficIncrement.
        if (static_cast<int>(level) < static_cast<int>(prevDensity_)) spawner_->amount = maxAllowed;
        prevDensity_ = level;
    }
    if (spawner_->amount < maxAllowed) {
        IncreaseTraffic();
        t = 0.0f;
    } else if (spawner_->amount > maxAllowed) {
        spawner_->amount = maxAllowed;
        t = 0.0f;
    }
}

void TrafficAutomater::AdjustAuto() {
    const float frameTime = engine::Time::smoothDeltaTime();
    // A zero frame time counts as exactly maxFrameRate, which is not above the limit and so adds
    // no cars.
    const double rate = frameTime > 0.0f ? 1.0 / frameTime : maxFrameRate;
    if (rate > maxFrameRate) {
        // With a threshold of 30 the 31st counted frame acts; t stays past the frequency
        // meanwhile, so every frame is counted.
        if (++upCounter > switchThreshold) {
            IncreaseTraffic();
            t = 0.0f;
            upCounter = 0;
        }
    } else if (rate < minFrameRate) {
        if (++downCounter > switchThreshold) {
            DecreaseTraffic();
            downCounter = 0;
            t = 0.0f;
        }
    } else {
        upCounter = 0;
        downCounter = 0;
        // Keeps t at the limit, so sampling goes on next frame without a new wait.
        t = GetDensity().frequency;
    }
    prevDensity_ = TrafficDensity::Auto;
}
