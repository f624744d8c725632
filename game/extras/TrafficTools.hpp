// Developer tools of the traffic: a lane picked to look at, and a forced throttle for every traffic car.
#pragma once

#include <optional>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/packages/traffic/TSLanes.hpp"

namespace engine {
class TSMainManager;
}  // namespace engine

/// Keeps a copy of the lane `activeLane` of the manager's own lanes, taken when the number changes.
class GPSRouteViewer : public engine::Behaviour {
public:
    int activeLane = -1;
    engine::Ref<engine::TSMainManager> trafficManager;
    std::optional<engine::TSLane> laneActive;
    int prevActiveLane = -1;

    void Update() override;
};

/// Setting `testCarThrottle` (in the editor) forces every traffic car's throttle once.
class TrafficSceneTester : public engine::Behaviour {
public:
    bool testCarThrottle = false;
    float throttleAmount = 1000.0f;

    void Update() override;
};
