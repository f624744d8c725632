/*
 * Detects roofs over the player's bus in two ways and keeps a table of them. RoofDetector casts a
 * ray up from the windscreen on each physics step, and its trigger callbacks report roofs touching
 * the body; both results go out as events. ZORVEKRain listens to the body events and holds each
 * roof in a slot of triggerLookup until its exit arrives.
 */
#include "game/world/RoofDetector.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"

void RoofDetector::Start() { _topCollider = GetComponent<engine::BoxCollider>(); }

void RoofDetector::LateUpdate() {
    // Level, keeping only the bus's heading, so the ray and the trigger point straight up.
    engine::Transform* parent = transform().parent();
    const float heading = parent != nullptr ? parent->eulerAngles().y : transform().eulerAngles().y;
    transform().SetRotation(engine::Quaternion::Euler(0.0f, heading, 0.0f));
}

void RoofDetector::FixedUpdate() {
    if (windshield == nullptr) return;
    _isHit = engine::Physics::Raycast(windshield->position(), engine::Vector3{0, 1, 0}, raycastDistance, roofLayer);
    // The previous result starts as false, so a bus that starts in the open sends nothing until
    // its first roof.
    if (_isHit != _prevIsHit) {
        _prevIsHit = _isHit;
        EventManager::TriggerEvent(GameplayEvent::RoofAroundWindshield(_isHit));
    }
}

void RoofDetector::Announce(engine::Collider& other, bool isEnter) {
    if (other.gameObject().layer() != engine::LayerMask::NameToLayer(LayerManager::LayerRoof)) return;
    EventManager::TriggerEvent(GameplayEvent::RoofAroundBody(&other.transform(), isEnter));
    engine::Log::Info(isEnter ? "trigger rain roof enter" : "trigger rain roof exit");
}

void RoofDetector::OnTriggerEnter(engine::Collider& other) { Announce(other, true); }

void RoofDetector::OnTriggerExit(engine::Collider& other) { Announce(other, false); }

void ZORVEKRain::OnEnable() {
    OnPlayerLoaded = [this] {
        GameController* gc = GameController::Instance();
        // Overwrites slot 0 with the bus itself, so roofs entered after that go to slot 1 and up.
        if (gc != nullptr && gc->playerBus) triggerLookup[0] = &gc->playerBus->transform();
    };
}

void ZORVEKRain::Start() {
    EventManager::AddListener<GameplayEvent::VehicleCameraChanged>(this, &ZORVEKRain::OnVehicleCameraChanged);
    EventManager::AddListener<GameplayEvent::RoofAroundBody>(this, &ZORVEKRain::OnRoofAroundBody);
    listening_ = true;
}

void ZORVEKRain::OnDestroy() {
    // The listeners are added in Start, so an object destroyed before it ran has none to remove.
    if (!listening_) return;
    EventManager::RemoveListener<GameplayEvent::VehicleCameraChanged>(this, &ZORVEKRain::OnVehicleCameraChanged);
    EventManager::RemoveListener<GameplayEvent::RoofAroundBody>(this, &ZORVEKRain::OnRoofAroundBody);
}

void ZORVEKRain::OnVehicleCameraChanged(const GameplayEvent::VehicleCameraChanged&) {}

void ZORVEKRain::OnRoofAroundBody(const GameplayEvent::RoofAroundBody& event) {
    if (event.isEnter) {
        // A free slot 0 is not found: the search answers 0 for "none".
        int slot = 0;
        for (const auto& [key, roof] : triggerLookup) {
            if (roof == nullptr) {
                slot = key;
                break;
            }
        }
        // Slots are emptied but never erased, so the size is the next unused key. With A in 0,
        // slot 1 free and C in 2, a new roof takes 1; with all three taken it gets 3.
        if (slot == 0) slot = static_cast<int>(triggerLookup.size());
        triggerLookup[slot] = event.target;
        return;
    }
    for (auto& [key, roof] : triggerLookup) {
        if (roof == event.target) {
            // An exit for a roof that is not in the table changes nothing.
            roof = nullptr;
            break;
        }
    }
}
