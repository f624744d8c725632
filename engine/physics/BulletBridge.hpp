// Access to the Bullet objects behind the physics components, for engine modules built on Bullet (vehicle).
#pragma once

#include <functional>

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

/// For engine modules only: game code never reaches Bullet. Include the Bullet headers you need in your
/// own .cpp file. Everything here belongs to the current engine's physics world and lives until that
/// engine ends (or, for a body, until its Rigidbody is destroyed).
///
/// Conventions of the world: Y up, metres, gravity (0, -9.81, 0), one stepSimulation(dt, 0) per fixed
/// step. Each btCollisionObject's user pointer belongs to the physics module: map an object back to its
/// collider with ColliderOf. Actions (btActionInterface, e.g. btRaycastVehicle) added to World() run
/// inside each step; remove them before their body's Rigidbody goes.
namespace engine::bullet {

/// The Bullet world of the current engine, made (and hooked to the engine's physics step) on first use.
btDiscreteDynamicsWorld& World();

/// The Bullet body of a Rigidbody, built now when it does not exist yet; nullptr while the body's object
/// is inactive. Its world transform is at the centre of mass (Rigidbody::worldCenterOfMass), with the
/// Transform's rotation. The pointer stays valid while the Rigidbody lives, though the body leaves the
/// world while its object is inactive.
btRigidBody* Body(Rigidbody& body);

/// The collider that a Bullet collision object stands for. `childIndex` picks the part of a rigid
/// body's compound: a ray result's m_localShapeInfo->m_triangleIndex (when m_shapePart is -1), a convex
/// result's likewise, a contact point's m_index0/m_index1. nullptr for objects that are not ours.
Collider* ColliderOf(const btCollisionObject* object, int childIndex = -1);

/// Brings every body, collider and pose up to date with the components and Transforms now.
void SyncNow();

/// Called in every physics step with dt: before stepSimulation (after the components were synced) and
/// after it (after Transforms were updated, before trigger and collision events). Returns an id for
/// RemoveStepListener. Listeners must not add or remove other listeners while they run.
using StepListener = std::function<void(float dt)>;
int AddBeforeStep(StepListener listener);
int AddAfterStep(StepListener listener);
void RemoveStepListener(int id);

}  // namespace engine::bullet
