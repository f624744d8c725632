// Roofs over the bus: whether the windscreen is under a roof, which roofs the body is under, and their table.
#pragma once

#include <functional>
#include <map>

#include "engine/core/Ref.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/physics/PhysicsCallbacks.hpp"
#include "game/core/GameplayEvent.hpp"

namespace engine {
class BoxCollider;
class Transform;
}  // namespace engine

/// Names of the physics layers the weather uses.
struct LayerManager {
    static constexpr const char* LayerRoof = "Roof";
};

/// On a child of the player's bus with a box trigger. A ray from the windscreen straight up finds roofs on
/// `roofLayer`; its result is announced only when it changes.
class RoofDetector : public engine::Behaviour, public engine::PhysicsCallbacks {
public:
    engine::Ref<engine::Transform> windshield;
    float raycastDistance = 10.0f;
    int roofLayer = 0;

    void Start() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    bool IsHit() const { return _isHit; }

private:
    engine::Ref<engine::BoxCollider> _topCollider;
    bool _isHit = false;
    bool _prevIsHit = false;
    void Announce(engine::Collider& other, bool isEnter);
};

/// The table of roofs the bus is under, filled from the detector's messages.
class ZORVEKRain : public engine::Behaviour {
public:
    /// Slot to roof; a slot whose roof is empty is free.
    std::map<int, engine::Transform*> triggerLookup;
    std::function<void()> OnPlayerLoaded;

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void OnRoofAroundBody(const GameplayEvent::RoofAroundBody& event);
    void OnVehicleCameraChanged(const GameplayEvent::VehicleCameraChanged& event);

private:
    bool listening_ = false;
};
