// Starts traffic on each track's lane network from its vehicle group and drops it at the track switch.
#include "game/traffic/TrafficController.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "engine/packages/traffic/TSTrafficSpawner.hpp"
#include "engine/packages/traffic/TSTrafficUnspawner.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/render/Camera.hpp"
#include "game/core/Database.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/core/Player.hpp"
#include "game/core/StringManager.hpp"
#include "game/core/TagManager.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/traffic/ZORVEKPlayerFinder.hpp"

// Carries a track's traffic from start to removal. Awake takes the density from the settings and
// the car numbers from the automater; GetTrafficManager later finds the track's network, has
// StartSpawner build the spawner and unspawner in career mode, then runs the lights and licence
// plate hooks. StartSpawner creates each object only while its reference is empty, and
// DropTrafficManager empties both, so a drop must come between two tracks. Meanwhile Update passes
// on density changes and the bus's transform, and OnCrane hands crane moves to the unspawner.
TrafficDensity TrafficController::DensityFromSettings() {
    GameController* gc = GameController::Instance();
    if (gc == nullptr || gc->player == nullptr || !gc->player->settings) return TrafficDensity::High;
    const int value = gc->player->settings->trafficDensity;
    return value >= 0 && value <= 3 ? static_cast<TrafficDensity>(value) : TrafficDensity::High;
}

void TrafficController::Awake() {
    _trafficAutomater = engine::Ref<TrafficAutomater>(gameObject().GetComponent<TrafficAutomater>());
    density = DensityFromSettings();
    if (_trafficAutomater) {
        spawnerSettings.amount = _trafficAutomater->trafficOnStart;
        // GetDensity fills its records on demand, so this works whichever component wakes first.
        // It is read before SetDensity below, so the figure belongs to the level the automater
        // held until now, 30 for its initial Auto.
        spawnerSettings.totalCars = _trafficAutomater->GetDensity().totalCars;
        _trafficAutomater->SetDensity(density);
    }
    if (!routeSceneController) {
        routeSceneController = engine::Ref<RouteSceneController>(engine::FindObjectOfType<RouteSceneController>());
    }
    BuildDictionary();
}

void TrafficController::BuildDictionary() {
    for (const auto& vehicle : Vehicles) {
        // Empty slots are skipped, and since emplace leaves existing names alone, running this
        // again is harmless.
        if (vehicle) vehicleDictionary.emplace(vehicle->name(), vehicle);
    }
}

void TrafficController::Start() {
    EventManager::AddListener<GameplayEvent::CranePlayerToPosition>(this, &TrafficController::OnCrane);
    // A track's spawner names its cars' container to the game when it starts.
    _spawnerStarted = engine::TSTrafficSpawner::TrafficSpawnerInitialized().Add([](engine::GameObject* container) {
        EventManager::TriggerEvent(GameplayEvent::TrafficSpawnerInitialized(container));
    });
}

void TrafficController::OnDestroy() {
    EventManager::RemoveListener<GameplayEvent::CranePlayerToPosition>(this, &TrafficController::OnCrane);
    // The event belongs to the spawner class, not to one spawner, so the handler stays through
    // track switches and has to be removed by the handle that Add returned.
    engine::TSTrafficSpawner::TrafficSpawnerInitialized().Remove(_spawnerStarted);
}

void TrafficController::Update() {
    // The bus may spawn after the track's traffic has started: cars are kept from appearing at it.
    GameController* gc = GameController::Instance();
    if (engine::TSTrafficSpawner* spawner = _trafficSpawnerActual.get(); spawner != nullptr && gc != nullptr && gc->playerBus) {
        engine::Transform* bus = &gc->playerBus->transform();
        // The list is replaced only when its first entry is not the current bus, so it neither
        // grows nor is rebuilt every frame, and a new bus takes the old one's place.
        if (spawner->keepClearOf.empty() || spawner->keepClearOf.front().get() != bus) spawner->keepClearOf = {engine::Ref<engine::Transform>(bus)};
    }
    // ChangeTrafficDensity only writes the field; the change reaches the automater here on the
    // next Update.
    if (density == _prevDensity) return;
    if (_trafficAutomater) _trafficAutomater->SetDensity(density);
    _prevDensity = density;
}

void TrafficController::GetTrafficManager() {
    if (!enabled()) return;  // traffic switched off
    engine::GameObject* tagged = engine::GameObject::FindWithTag(TagManager::TrafficManager);
    engine::TSMainManager* manager = tagged != nullptr ? tagged->GetComponent<engine::TSMainManager>() : nullptr;
    if (manager == nullptr) return;
    GameController* gc = GameController::Instance();
    // Only career mode gets a spawner. The finder and both hooks below run in every mode once the
    // network is found.
    if (gc != nullptr && gc->gameMode == GameMode::CAREER_MODE) StartSpawner(*manager);
    if (gc != nullptr && gc->playerBus) {
        if (auto* finder = gc->playerBus->GetComponent<ZORVEKPlayerFinder>()) finder->SetEnabled(true);
    }
    if (LoadTrafficLights) LoadTrafficLights();
    if (SetupLicensePlates) SetupLicensePlates();
}

void TrafficController::StartSpawner(engine::TSMainManager& manager) {
    engine::Camera* camera = engine::Camera::main();
    engine::Transform* parent = camera != nullptr ? &camera->transform() : nullptr;
    // A second call for the same track skips both creation blocks and only restarts the
    // automation.
    if (!_trafficSpawnerActual) {
        engine::GameObject* object = engine::GameObject::Create("TrafficSpawner", parent);
        auto* spawner = object->AddComponent<engine::TSTrafficSpawner>();
        spawner->manager = engine::Ref<engine::TSMainManager>(&manager);
        spawner->amount = spawnerSettings.amount;
        spawner->totalCars = spawnerSettings.totalCars;
        spawner->spawnMinDistance = spawnerSettings.spawnMinDistance;
        spawner->spawnMaxDistance = spawnerSettings.spawnMaxDistance;
        spawner->despawnDistance = spawnerSettings.despawnDistance;
        _trafficSpawnerActual = engine::Ref<engine::TSTrafficSpawner>(spawner);
        if (vehicleDictionary.empty()) BuildDictionary();
        // Without a current track, a database or a matching group, the spawner object exists but
        // gets no vehicles and is not initialised.
        const auto track = routeSceneController ? routeSceneController->CurrentScene() : nullptr;
        GameController* gc = GameController::Instance();
        VehicleGroup* group = track && gc != nullptr && gc->database != nullptr
                                  ? gc->database->GetVehicleGroup(track->vehicleGroupId())
                                  : nullptr;
        if (group != nullptr) {
            for (const Vehicle& entry : group->Vehicles) {
                const auto found = vehicleDictionary.find(entry.vehicleId);
                // An id with no template still gets an entry, with a null template and its own
                // frequency, so the list matches the group one to one.
                spawner->vehicles.push_back(
                    {found != vehicleDictionary.end() ? found->second : nullptr, entry.frequency});
            }
            // Comes last because the settings and the vehicle list have to be in place before the
            // spawner is initialised.
            spawner->InitializeSpawner();
        }
    }
    if (!_trafficUnspawner) {
        engine::GameObject* object = engine::GameObject::Create("TrafficUnspawner", parent);
        auto* unspawner = object->AddComponent<engine::TSTrafficUnspawner>();
        unspawner->radius = unspawnRadius;
        unspawner->targetLayer = engine::LayerMask::GetMask({"Traffic AI", "Traffic Sensor"});
        _trafficUnspawner = engine::Ref<engine::TSTrafficUnspawner>(unspawner);
    }
    // Also resets the automater's remembered level to Auto, so a fixed level works out its cap
    // afresh for this track.
    if (_trafficAutomater && _trafficSpawnerActual) _trafficAutomater->StartAutomation(_trafficSpawnerActual.get());
}

void TrafficController::DropTrafficManager() {
    if (_trafficSpawnerActual) {
        // The network's object is only switched off, while the spawner, the unspawner and the cars
        // are destroyed. It is reached through the spawner, so this has to happen before the
        // spawner's reference is cleared.
        if (_trafficSpawnerActual->manager) _trafficSpawnerActual->manager->gameObject().SetActive(false);
        engine::Destroy(&_trafficSpawnerActual->gameObject());
    }
    if (_trafficUnspawner) engine::Destroy(&_trafficUnspawner->gameObject());
    // Cleared by hand so that the next StartSpawner builds new objects whatever the moment the
    // destruction takes effect.
    _trafficSpawnerActual = {};
    _trafficUnspawner = {};
    // The cars sit in a container of their own, so destroying the spawner's object is not relied
    // on to remove them.
    if (engine::GameObject* cars = engine::GameObject::Find(StringManager::GOTrafficCarsContainer)) {
        engine::Destroy(cars);
    }
}

void TrafficController::OnCrane(const GameplayEvent::CranePlayerToPosition& e) {
    if (_trafficUnspawner) {
        // The caller may be waiting for OnFinish, so it is called at once when there is no
        // unspawner; an empty one is swapped for a function that does nothing, so the unspawner
        // gets something it can call.
        _trafficUnspawner->UnspawnCarInPerimeter(e.Position, e.OnFinish ? e.OnFinish : [] {});
    } else if (e.OnFinish) {
        e.OnFinish();
    }
}
