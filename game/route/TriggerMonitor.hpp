// Turns the bus's contacts with tagged trigger volumes of a track into events.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/PhysicsCallbacks.hpp"

class MachineController;

namespace engine {
class Collider;
}

/// Sits on the bus, disabled in the bus template; the game controller enables it when the
/// gameplay scene has been prepared. Restore points move the route's restore point to the bus,
/// pickup and drop points raise GameplayEvent::PickupArea and GameplayEvent::DropArea.
class TriggerMonitor : public engine::Behaviour, public engine::PhysicsCallbacks {
public:
    engine::Ref<engine::Collider> _collider;
    engine::Ref<MachineController> _machine;

    /// Takes its own object's collider and machine controller.
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// `triggeredCollider` is the bus's own collider, `triggeringCollider` the trigger volume.
    void TriggerEntered(engine::Collider* triggeredCollider, engine::Collider& triggeringCollider);

private:
    static bool IsOwnPlayerCollider(const engine::Collider* collider);
};
