/*
 * Sorts a trigger contact by the tag of the touched object and raises the matching gameplay event.
 * OnEnable has to take the collider first, since OnTriggerEnter passes it on and TriggerEntered
 * drops a contact whose own collider is missing or not tagged as the player. A tag that matches
 * none of the three has no effect.
 */
#include "game/route/TriggerMonitor.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "game/bus/MachineController.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/core/TagManager.hpp"
#include "game/route/RouteSceneController.hpp"

void TriggerMonitor::OnEnable() {
    _collider = engine::Ref<engine::Collider>(GetComponent<engine::Collider>());
    _machine = engine::Ref<MachineController>(GetComponent<MachineController>());
}

void TriggerMonitor::OnTriggerEnter(engine::Collider& other) { TriggerEntered(_collider.get(), other); }

bool TriggerMonitor::IsOwnPlayerCollider(const engine::Collider* collider) {
    return collider != nullptr && collider->gameObject().tag() == TagManager::Player;
}

void TriggerMonitor::TriggerEntered(engine::Collider* triggeredCollider, engine::Collider& triggeringCollider) {
    if (!IsOwnPlayerCollider(triggeredCollider)) {
        return;
    }
    engine::GameObject& other = triggeringCollider.gameObject();
    GameController* controller = GameController::Instance();
    // Without a route scene controller the events are still raised; the restore point is then left
    // alone and the drop area gets track index 0.
    RouteSceneController* route =
        controller != nullptr && controller->sceneController ? controller->sceneController.get() : nullptr;
    const std::string& tag = other.tag();
    if (tag == TagManager::RestorePoint) {
        EventManager::TriggerEvent(GameplayEvent::HitRestorePoint{});
        if (route != nullptr && route->restorePoint) {
            route->restorePoint->Set(transform());
        }
    } else if (tag == TagManager::PickupPoint) {
        EventManager::TriggerEvent(GameplayEvent::PickupArea(&other));
    } else if (tag == TagManager::DropPoint) {
        EventManager::TriggerEvent(GameplayEvent::DropArea(&other, route != nullptr ? route->TrackIndex() : 0));
    }
}

