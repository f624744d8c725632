// The track scene's end of the developer overlay: hides and shows the scene's buildings and its traffic.
#include "game/extras/SceneTestingTool.hpp"

#include "game/core/EventManager.hpp"

void SceneTestingTool::Awake() {
    EventManager::AddListener<GameplayEvent::ToggleBuildings>(this, &SceneTestingTool::OnToggleBuilding);
    EventManager::AddListener<GameplayEvent::ToggleTraffic>(this, &SceneTestingTool::OnToggleTraffic);
    EventManager::AddListener<GameplayEvent::TrafficSpawnerInitialized>(this,
                                                                       &SceneTestingTool::OnTrafficSpawnerInitialized);
}

// Takes back each registration of Awake with the same event, object and handler; a listener added
// there needs its counterpart here.
void SceneTestingTool::OnDestroy() {
    EventManager::RemoveListener<GameplayEvent::ToggleBuildings>(this, &SceneTestingTool::OnToggleBuilding);
    EventManager::RemoveListener<GameplayEvent::ToggleTraffic>(this, &SceneTestingTool::OnToggleTraffic);
    EventManager::RemoveListener<GameplayEvent::TrafficSpawnerInitialized>(
        this, &SceneTestingTool::OnTrafficSpawnerInitialized);
}

void SceneTestingTool::OnToggleBuilding(const GameplayEvent::ToggleBuildings&) {
    // True means hidden, hence the negation below: the first message turns false into true and
    // calls SetActive(false).
    buildingToggle = !buildingToggle;
    for (const auto& building : Buildings) {
        // A reference that yields no object is skipped, and the remaining buildings still switch.
        if (engine::GameObject* b = building.get()) b->SetActive(!buildingToggle);
    }
}

void SceneTestingTool::OnToggleTraffic(const GameplayEvent::ToggleTraffic&) {
    // The flag flips even when there is no container to switch, so it counts messages rather than
    // reading the container's state.
    trafficToggle = !trafficToggle;
    if (engine::GameObject* container = VehicleSpawner.get()) container->SetActive(!trafficToggle);
}

void SceneTestingTool::OnTrafficSpawnerInitialized(const GameplayEvent::TrafficSpawnerInitialized& e) {
    // Traffic messages act on whichever container was named last.
    VehicleSpawner = engine::Ref<engine::GameObject>(e.TrafficCarsContainer);
}
