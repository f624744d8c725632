// The track scene's end of the developer overlay: hides and shows the scene's buildings and its traffic.
#pragma once

#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/GameplayEvent.hpp"

/// Placed in a track scene. The overlay's switches reach it as messages on the event bus; each
/// switch flips between hidden and shown, starting from shown, so the first message hides.
class SceneTestingTool : public engine::Behaviour {
public:
    /// What the building switch hides; authored with the scene.
    std::vector<engine::Ref<engine::GameObject>> Buildings;
    /// The traffic cars' container, named by the track's traffic spawner when it starts.
    engine::Ref<engine::GameObject> VehicleSpawner;
    bool buildingToggle = false;
    bool trafficToggle = false;

    void Awake() override;
    void OnDestroy() override;

    void OnToggleBuilding(const GameplayEvent::ToggleBuildings& e);
    void OnToggleTraffic(const GameplayEvent::ToggleTraffic& e);
    void OnTrafficSpawnerInitialized(const GameplayEvent::TrafficSpawnerInitialized& e);
};
