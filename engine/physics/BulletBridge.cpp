// Access to the Bullet objects behind the physics components, for engine modules built on Bullet (vehicle).
#include "engine/physics/BulletBridge.hpp"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine::bullet {

// Passes each call on to the engine's current PhysicsWorld. Calls that need a world use Current,
// while ColliderOf and RemoveStepListener use TryCurrent and cope with there being none.
btDiscreteDynamicsWorld& World() { return PhysicsWorld::Current().bullet(); }

btRigidBody* Body(Rigidbody& body) {
    physics_detail::BodyEntry* entry = PhysicsWorld::Current().EnsureBody(body);
    // An entry can exist while its body is out of the world; callers then get nullptr.
    return entry && entry->inWorld ? entry->body : nullptr;
}

Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
    PhysicsWorld* world = PhysicsWorld::TryCurrent();
    return world ? world->ColliderOf(object, childIndex) : nullptr;
}

void SyncNow() { PhysicsWorld::Current().Sync(); }

// The flag picks the side of the step: true before, false after.
int AddBeforeStep(StepListener listener) { return PhysicsWorld::Current().AddStepListener(true, std::move(listener)); }

int AddAfterStep(StepListener listener) { return PhysicsWorld::Current().AddStepListener(false, std::move(listener)); }

void RemoveStepListener(int id) {
    // With the world gone there is nothing left to unregister from, so late removal is harmless.
    if (PhysicsWorld* world = PhysicsWorld::TryCurrent()) world->RemoveStepListener(id);
}

}  // namespace engine::bullet
