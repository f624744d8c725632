// Starts traffic on each track's lane network from its vehicle group and drops it at the track switch.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Ref.hpp"
#include "engine/packages/traffic/TSTrafficSpawner.hpp"
#include "engine/packages/traffic/TSTrafficUnspawner.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/traffic/TrafficAutomater.hpp"

namespace engine {
class TSMainManager;
class TSTrafficSpawner;
class TSTrafficUnspawner;
}  // namespace engine

class RouteSceneController;

/// Sits in the gameplay scene beside the route scene controller, with a TrafficAutomater. The spawner
/// and unspawner of a track hang under the main camera, so traffic is spawned around the view.
class TrafficController : public engine::Behaviour {
public:
    /// What every track's spawner starts with (the automater sets its `amount` and `totalCars`).
    struct SpawnerSettings {
        int amount = 4;
        int totalCars = 30;
        float spawnMinDistance = 30.0f;
        float spawnMaxDistance = 160.0f;
        float despawnDistance = 220.0f;
    };
    SpawnerSettings spawnerSettings;
    float unspawnRadius = 30.0f;

    engine::Ref<RouteSceneController> routeSceneController;
    TrafficDensity density = TrafficDensity::High;
    std::vector<std::shared_ptr<const engine::ObjectTemplate>> Vehicles;
    std::map<std::string, std::shared_ptr<const engine::ObjectTemplate>> vehicleDictionary;
    std::function<void()> LoadTrafficLights;
    std::function<void()> SetupLicensePlates;

    engine::TSTrafficSpawner* Spawner() const { return _trafficSpawnerActual.get(); }
    engine::TSTrafficUnspawner* Unspawner() const { return _trafficUnspawner.get(); }
    void ChangeTrafficDensity(TrafficDensity level) { density = level; }
    /// Finds the track's lane network (the object tagged for it) and starts traffic there.
    void GetTrafficManager();
    /// Removes the spawner, the unspawner and every traffic car of the track being left.
    void DropTrafficManager();
    /// The density the settings ask for (High without a player).
    static TrafficDensity DensityFromSettings();
    /// Enters every template of Vehicles under its object name; the first of a name wins.
    void BuildDictionary();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    void StartSpawner(engine::TSMainManager& manager);
    void OnCrane(const GameplayEvent::CranePlayerToPosition& e);

    engine::Ref<engine::TSTrafficSpawner> _trafficSpawnerActual;
    engine::Ref<engine::TSTrafficUnspawner> _trafficUnspawner;
    engine::Ref<TrafficAutomater> _trafficAutomater;
    TrafficDensity _prevDensity = TrafficDensity::Auto;
    std::uint64_t _spawnerStarted = 0;
};
