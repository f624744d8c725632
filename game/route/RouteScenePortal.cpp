/*
 * Turns the bus touching a portal's box into a push during the first load, an OnHit event or, at a
 * destination, a parking wait that ends in ArrivedAtStation. Awake readies the trigger and Start
 * caches the controllers; OnTriggerEnter then chooses by the portal's tag and the scene
 * controller's state. The fields parking_ and parkingWait_ link the enter and exit callbacks to
 * the running routine, so leaving the box can cancel it.
 */
#include "game/route/RouteScenePortal.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/core/TagManager.hpp"
#include "game/route/RouteSceneController.hpp"

namespace {
constexpr float kParkedSeconds = 1.0f;

std::string NameOf(const std::shared_ptr<MapMenu::MapTrack>& track) { return track ? track->Name() : std::string(); }
}  // namespace

void RouteScenePortal::Awake() {
    auto* box = GetComponent<engine::BoxCollider>();
    if (box == nullptr) {
        box = gameObject().AddComponent<engine::BoxCollider>();
        box->SetSize(engine::Vector3::one());
    }
    box->SetIsTrigger(true);
    coll = engine::Ref<engine::BoxCollider>(box);
}

void RouteScenePortal::Start() {
    _gc = GameController::Instance();
    TakeVehicleController();
}

// Leaves v_controller as it was when there is no bus yet; RoundedSpeed tries again later for that
// reason.
void RouteScenePortal::TakeVehicleController() {
    if (_gc != nullptr && _gc->playerBus) {
        v_controller = engine::Ref<engine::VehicleController>(_gc->playerBus->GetComponent<engine::VehicleController>());
    }
}

void RouteScenePortal::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().tag() != TagManager::Player) {
        return;
    }
    engine::Log::Info("Portal " + gameObject().name() + " entered by " + other.gameObject().name());
    RouteSceneController* controller =
        _gc != nullptr && _gc->sceneController ? _gc->sceneController.get() : nullptr;
    if (gameObject().tag() == TagManager::DestinationPoint) {
        if (controller != nullptr) {
            const std::string current = NameOf(controller->CurrentScene());
            // A missing track has an empty name, so if both tracks are missing the names match and
            // no wait starts.
            if (current != NameOf(controller->SourceCity())) {
                StartParkingWait(current == NameOf(controller->DestinationCity()));
            }
        }
        return;
    }
    if (controller != nullptr && controller->IsLoading() && controller->isFirstLoading()) {
        const engine::Transform& own = transform();
        // The new place is measured from the portal, not from the bus: a portal at z 100 facing
        // along +z puts the bus at z 115. Returning here keeps the contact from raising OnHit.
        other.gameObject().transform().SetPosition(own.position() + own.forward() * kFirstLoadPush);
        return;
    }
    OnHit();
}

void RouteScenePortal::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().tag() == TagManager::Player && gameObject().tag() == TagManager::DestinationPoint &&
        parking_) {
        StopRoutine(parkingWait_);
        parking_ = false;
    }
}

void RouteScenePortal::StartParkingWait(bool isEnd) {
    // A second enter without an exit replaces the running wait, so two routines don't both report
    // the arrival.
    if (parking_) {
        StopRoutine(parkingWait_);
    }
    parking_ = true;
    parkingWait_ = StartRoutine(WaitForParking(isEnd));
}

int RouteScenePortal::RoundedSpeed() {
    if (!v_controller) {
        TakeVehicleController();
    }
    // Rounding lets a crawl of 0.3 count as standing. Without a vehicle the speed is 0 too, so the
    // wait goes on as if the bus had parked.
    return v_controller ? engine::Mathf::RoundToInt(v_controller->speed()) : 0;
}

engine::Routine RouteScenePortal::WaitForParking(bool isEnd) {
    while (RoundedSpeed() != 0) {
        co_await engine::NextFrame();
    }
    co_await engine::WaitForSeconds(kParkedSeconds);
    if (RoundedSpeed() != 0) {
        // Moved off again within the second: a fresh wait, whose handle the exit stops.
        parkingWait_ = StartRoutine(WaitForParking(isEnd));
        co_return;
    }
    // Cleared before the event, so a later exit doesn't try to stop a routine that is already
    // done.
    parking_ = false;
    engine::Ref<engine::GameObject> self(&gameObject());
    EventManager::TriggerEvent(GameplayEvent::ArrivedAtStation(
        [self](TransactionResult result) {
            // The result may arrive after the portal is destroyed, hence the check on self. On any
            // other result the portal stays active, and driving in again starts a new wait.
            if (result == TransactionResult::Success && self) {
                self->SetActive(false);
            }
        },
        isEnd));
}
