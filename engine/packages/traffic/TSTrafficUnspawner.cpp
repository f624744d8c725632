// Deactivation of the traffic cars around a point.
#include "engine/packages/traffic/TSTrafficUnspawner.hpp"

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/packages/traffic/TSTrafficAI.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"

namespace engine {

// Collects the cars whose colliders touch the sphere, then deactivates them and reports back
// synchronously.
void TSTrafficUnspawner::UnspawnCarInPerimeter(Vector3 position, const std::function<void()>& onFinish) {
    transform().SetPosition(position);
    // Filled before anything is switched off, so deactivation cannot disturb the query's results.
    // A car with several matching colliders is listed repeatedly, which only repeats the same
    // SetActive(false).
    std::vector<Ref<GameObject>> cars;
    for (Collider* c : Physics::OverlapSphere(position, radius, targetLayer)) {
        Transform* parent = c->transform().parent();
        if (parent && parent->GetComponent<TSTrafficAI>()) cars.emplace_back(&parent->gameObject());
    }
    for (const Ref<GameObject>& car : cars) {
        if (GameObject* g = car.get()) g->SetActive(false);
    }
    if (onFinish) onFinish();
}

}  // namespace engine
