// The traffic spawner: a pool of traffic cars built whole, placed on free lane points around it.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class TSMainManager;

/// One kind of vehicle the spawner may place, with its integer share of the pool. An entry without a
/// template is skipped.
struct TSVehicleEntry {
    std::shared_ptr<const ObjectTemplate> vehicle;
    int frequency = 1;
};

/// InitializeSpawner builds the whole pool at once (`totalCars` cars, each kind drawn by its frequency,
/// all woken and then deactivated under "TrafficCarsContainer"), so whatever is written on the cars
/// afterwards reaches every one of them. Every frame it keeps `amount` cars on the road: an inactive pool
/// car is placed on a free lane point between `spawnMinDistance` and `spawnMaxDistance` of the spawner and
/// activated (its components run their enable again); cars beyond `despawnDistance`, cars stuck at the end
/// of the network and cars above `amount` (farthest first) are deactivated back into the pool.
class TSTrafficSpawner : public Behaviour {
public:
    std::vector<TSVehicleEntry> vehicles;
    Ref<TSMainManager> manager;
    int amount = 10;
    int totalCars = 20;
    float spawnMinDistance = 30.0f;
    float spawnMaxDistance = 160.0f;
    float despawnDistance = 220.0f;
    int spawnTriesPerFrame = 6;
    /// Layers whose colliders near a spawn point keep a car from being placed there (the road itself is
    /// not one of them): by default "Player" and "Traffic AI".
    int obstacleMask = DefaultObstacleMask();
    /// Players (their transforms): no car is placed within `spawnMinDistance` of one either, wherever the
    /// spawner itself is (it rides with the camera, which can be far from the bus).
    std::vector<Ref<Transform>> keepClearOf;

    static int DefaultObstacleMask();

    /// Raised with the container when a spawner that has one starts.
    static Event<GameObject*>& TrafficSpawnerInitialized();

    void InitializeSpawner();
    bool initialized() const { return initialized_; }
    GameObject* container() const { return container_.get(); }
    /// Every pooled car, active or not; destroyed cars read as empty.
    const std::vector<Ref<GameObject>>& pool() const { return pool_; }
    int ActiveCount() const;

    void Start() override;
    void Update() override;

private:
    int PickEntry() const;
    bool TrySpawn(GameObject& car);
    void Recycle();

    Ref<GameObject> container_;
    std::vector<Ref<GameObject>> pool_;
    bool initialized_ = false;
};

}  // namespace engine
