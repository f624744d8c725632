// Traffic pool construction and the keeping of the wanted number of cars on the road.
#include "engine/packages/traffic/TSTrafficSpawner.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "engine/packages/traffic/TSNavigation.hpp"
#include "engine/packages/traffic/TSSimpleCar.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics.hpp"

namespace engine {

// Builds a pool of inactive cars, then each frame takes unwanted cars off the road and tries to
// put idle ones on random lane points. InitializeSpawner has to run first: Update does nothing
// before it, and Start raises this event only if a container exists. Update recycles before it
// counts, so cars just switched off can be placed again in the same frame. A car's active flag is
// the sole record of whether it is on the road, so there are no separate lists to keep in step.
// The event is one static object shared by all spawners.
Event<GameObject*>& TSTrafficSpawner::TrafficSpawnerInitialized() {
    static Event<GameObject*> event;
    return event;
}

int TSTrafficSpawner::DefaultObstacleMask() { return LayerMask::GetMask("Player", "Traffic AI", "Traffic Sensor"); }

// Weighted draw: with frequencies 3 and 1, `r` runs from 0 to 3, where 0 to 2 pick the first entry
// and 3 the second. Returns -1 when no entry can be drawn.
int TSTrafficSpawner::PickEntry() const {
    int total = 0;
    for (const TSVehicleEntry& e : vehicles) total += e.vehicle && e.frequency > 0 ? e.frequency : 0;
    if (total <= 0) return -1;
    int r = Random::Range(0, total);
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        const TSVehicleEntry& e = vehicles[i];
        // Must skip exactly the entries that added nothing to `total`, or the draw would run past
        // the end.
        if (!e.vehicle || e.frequency <= 0) continue;
        if (r < e.frequency) return static_cast<int>(i);
        r -= e.frequency;
    }
    return -1;
}

// Call it once: each call appends another `totalCars` cars to the pool.
void TSTrafficSpawner::InitializeSpawner() {
    GameObject* box = GameObject::Find("TrafficCarsContainer");
    if (!box) box = GameObject::Create("TrafficCarsContainer");
    container_ = box;
    for (int i = 0; i < totalCars; ++i) {
        const int entry = PickEntry();
        // The entries do not change during the loop, so further draws would fail as well.
        if (entry < 0) break;
        GameObject* car = Instantiate(*vehicles[static_cast<std::size_t>(entry)].vehicle, &box->transform());
        car->SetActive(false);
        pool_.emplace_back(car);
    }
    initialized_ = true;
}

void TSTrafficSpawner::Start() {
    if (GameObject* box = container_.get()) TrafficSpawnerInitialized()(box);
}

int TSTrafficSpawner::ActiveCount() const {
    int n = 0;
    for (const Ref<GameObject>& car : pool_) {
        if (GameObject* c = car.get(); c && c->activeSelf()) ++n;
    }
    return n;
}

// One random attempt that may well fail; Update simply tries again. The car stays inactive until
// every check has passed.
bool TSTrafficSpawner::TrySpawn(GameObject& car) {
    TSMainManager* network = manager.get();
    TSNavigation* nav = car.GetComponent<TSNavigation>();
    if (!network || !nav || network->Lanes().empty()) return false;
    auto& lanes = network->Lanes();
    const int lane = Random::Range(0, static_cast<int>(lanes.size()));
    const TSLane& l = lanes[static_cast<std::size_t>(lane)];
    if (l.points.size() < 2 || !l.Admits(nav->vehicleType)) return false;
    // Leaves out the last point, because the lane's direction is taken from `point + 1`: 5 points
    // allow 0 to 3.
    const int point = Random::Range(0, static_cast<int>(l.points.size()) - 1);
    const Vector3 at = l.points[static_cast<std::size_t>(point)].point;
    const float d = Vector3::Distance(at, transform().position());
    if (d < spawnMinDistance || d > spawnMaxDistance) return false;
    for (const Ref<Transform>& player : keepClearOf) {
        if (player && Vector3::Distance(at, player->position()) < spawnMinDistance) return false;
    }
    // The body's footprint with half a metre around it, as three spheres along the lane.
    const Vector3 along = (l.points[static_cast<std::size_t>(point + 1)].point - at).normalized();
    // For a car 4.5 m long and 2 m wide this is 1.75, so spheres of radius 1.5 sit at -1.75, 0 and
    // 1.75 along the lane. The max covers cars wider than they are long.
    const float reach = std::max(0.0f, nav->carDepth * 0.5f - nav->carWidth * 0.5f) + 0.5f;
    for (const float s : {-reach, 0.0f, reach}) {
        for (Collider* c : Physics::OverlapSphere(at + along * s + Vector3(0, 0.5f, 0), nav->carWidth * 0.5f + 0.5f,
                                                  obstacleMask, QueryTriggerInteraction::Ignore)) {
            if (!c->transform().IsChildOf(car.transform())) return false;
        }
    }
    // Placed before activation, so the components wake with a position on the network. Recycle
    // would also switch off an active car that is not placed.
    if (!nav->Place(*network, lane, point)) return false;
    car.SetActive(true);
    return true;
}

// Out-of-range, stranded and unplaced cars all go in one pass, but surplus cars go one per frame:
// with 13 active and 10 wanted it takes three frames.
void TSTrafficSpawner::Recycle() {
    const Vector3 here = transform().position();
    GameObject* farthest = nullptr;
    // Below any real distance, so even a car right at the spawner can be chosen.
    float farthestD = -1.0f;
    for (const Ref<GameObject>& ref : pool_) {
        GameObject* car = ref.get();
        if (!car || !car->activeSelf()) continue;
        const float d = Vector3::Distance(car->transform().position(), here);
        TSNavigation* nav = car->GetComponent<TSNavigation>();
        TSSimpleCar* simple = car->GetComponent<TSSimpleCar>();
        const bool stuckAtEnd = nav && nav->block == TSNavigation::Block::DeadEnd && simple && simple->speed < 0.1f &&
                                nav->StopDistance(car->transform().position()) < 1.0f;
        if (d > despawnDistance || stuckAtEnd || !nav || !nav->placed()) {
            car->SetActive(false);
            continue;
        }
        if (d > farthestD) {
            farthestD = d;
            farthest = car;
        }
    }
    // Counted again after the loop, so cars it has just switched off do not cost another one its
    // place.
    if (farthest && ActiveCount() > std::max(0, amount)) farthest->SetActive(false);
}

void TSTrafficSpawner::Update() {
    if (!initialized_) return;
    Recycle();
    if (!manager) return;
    int missing = std::max(0, amount) - ActiveCount();
    // Failed attempts use up tries too, which bounds the physics queries per frame when free
    // points are scarce.
    for (int tries = 0; missing > 0 && tries < spawnTriesPerFrame; ++tries) {
        // Rebuilt on each try, because a successful spawn takes its car out of the idle set.
        std::vector<GameObject*> idle;
        for (const Ref<GameObject>& ref : pool_) {
            if (GameObject* car = ref.get(); car && !car->activeSelf()) idle.push_back(car);
        }
        if (idle.empty()) return;
        GameObject* car = idle[static_cast<std::size_t>(Random::Range(0, static_cast<int>(idle.size())))];
        if (TrySpawn(*car)) --missing;
    }
}

}  // namespace engine
