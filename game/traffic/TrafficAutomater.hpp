// Raises and lowers the number of traffic cars on the road by density level, area and frame rate.
#pragma once

#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/packages/traffic/TSTrafficSpawner.hpp"

/// The levels of the player's traffic-density setting.
enum class TrafficDensity : int { Auto = 0, Low = 1, Medium = 2, High = 3 };

struct DensityType {
    int totalCars = 0;
    int maxCountyTraffic = 0;
    int maxCityTraffic = 0;
    /// Seconds between adjustments.
    float frequency = 1.0f;
};

/// Every `frequency` seconds of the going state: a fixed level steps the spawner's `amount` up by
/// `trafficIncrement` to its cap (county or city) or cuts it to the cap at once; `Auto` adds cars while
/// the frame rate stays above `maxFrameRate` and removes them (never below `trafficOnStart`) while it stays
/// below `minFrameRate`, each after more than `switchThreshold` frames in a row.
class TrafficAutomater : public engine::Behaviour {
public:
    double maxFrameRate = 55.0;
    double minFrameRate = 30.0;
    int switchThreshold = 30;
    int trafficOnStart = 4;
    int trafficIncrement = 2;
    DensityType autoLevel{30, 14, 18, 1.0f};
    DensityType low{12, 4, 6, 1.0f};
    DensityType medium{20, 8, 12, 1.0f};
    DensityType high{30, 14, 20, 1.0f};

    float t = 0.0f;
    int upCounter = 0;
    int downCounter = 0;
    int maxAllowed = 0;
    std::vector<DensityType> densities;

    TrafficDensity density() const { return density_; }
    void SetDensity(TrafficDensity value) { density_ = value; }
    engine::TSTrafficSpawner* spawner() const { return spawner_.get(); }

    void StartAutomation(engine::TSTrafficSpawner* spawner);
    void StopAutomation() { isStart_ = false; }
    DensityType GetDensity();
    void SetupDensities();
    void IncreaseTraffic();
    void DecreaseTraffic();
    /// The cap of a level: its county or city maximum by where the bus is.
    int Cap(TrafficDensity level);

    void Awake() override;
    void Update() override;

private:
    void AdjustFixed(TrafficDensity level);
    void AdjustAuto();

    TrafficDensity prevDensity_ = TrafficDensity::Auto;
    TrafficDensity density_ = TrafficDensity::Auto;
    bool isStart_ = false;
    engine::Ref<engine::TSTrafficSpawner> spawner_;
};
