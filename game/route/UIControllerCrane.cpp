// The crane service of the in-drive interface: the offer, the payment and the move to the restore point.
#include "engine/audio/AudioListener.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/text/Culture.hpp"
#include "engine/text/Format.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/ZORVEKRigidbodyPause.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/core/PopupParam.hpp"
#include "game/core/UIEvent.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/GameState.hpp"
#include "game/route/HUDController.hpp"
#include "game/route/RestorePoint.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/route/ServiceMenuContainer.hpp"
#include "game/route/UIController.hpp"

namespace {
/// How far above the restore point the bus is set down, so that its wheels do not start in the road.
constexpr float kRestoreLift = 0.05f;
const engine::Color32 kAdButtonColor{250, 138, 0, 255};
const char* const kPriceOpen = "<size=18><color=#FF0000FF>";
const char* const kPriceClose = "</color></size>";

void HideBigBanner() {
    if (AdManager::instance != nullptr) {
        AdManager::instance->HideBigBanner();
    }
}

// Without a translation or a game controller the key itself comes back, so a label is not left
// blank.
std::string Language(const std::string& key) {
    const GameController* gc = GameController::Instance();
    const auto text = gc != nullptr ? gc->GetLanguage(key) : std::nullopt;
    return text.value_or(key);
}

// A true result implies that the game controller and its game mode exist; ServicingVehicle relies
// on this when it uses both without a test.
bool PaysForCrane() {
    const GameController* gc = GameController::Instance();
    return gc != nullptr && gc->gameMode != nullptr && gc->gameMode->IsPayCrane();
}
}  // namespace

// The id-ID culture groups thousands with a dot and N0 drops the decimals. The amount is the same
// kCranePrice that ServicingVehicle charges, so label and charge stay in step.
std::string UIController::CranePriceText() {
    return "Rp. " + engine::Format::Composite("{0:N0}", engine::Culture::Get("id-ID"), kCranePrice);
}

void UIController::ShowServicePopup() {
    auto param = std::make_shared<PopupParam>();
    param->mode = PopupMode::Notification;
    // The texts are already resolved by Language and partly joined with a price and markup, so the
    // popup must not look them up as keys.
    param->translateLanguage = false;
    param->showCloseButton = true;
    param->title = Language("popuptitle_craneservice");
    param->message = Language("popup_paymentalt");
    param->closeAction = [] { HideBigBanner(); };
    engine::Ref<UIController> self(this);
    auto servicing = [self] {
        if (self) self->ServicingVehicle();
    };
    // Opens size and color tags that kPriceClose ends, so both branches append it after their own
    // text.
    const std::string payLabel = Language("popup_paymentalt_money") + "\n" + kPriceOpen;
    // A paying mode offers money or a rewarded ad; otherwise a single free action leads to the
    // same servicing call.
    if (PaysForCrane()) {
        param->actions.emplace_back(payLabel + CranePriceText() + kPriceClose, servicing, false, true);
        PopupAction::ButtonImage icon{"icon_play", engine::Vector2(30.0f, 30.0f), engine::Vector2(-23.5f, 0.0f)};
        param->actions.emplace_back("\t\t" + Language("popup_paymentalt_ad"),
                                    [self] {
                                        if (self) self->WatchRewardedAd();
                                    },
                                    false, true, kAdButtonColor, icon);
    } else {
        param->actions.emplace_back(payLabel + Language("popup_paymentalt_free") + kPriceClose, servicing, false, true);
    }
    EventManager::TriggerEvent(UIEvent::ShowPopup(param));
    if (AdManager::instance != nullptr) {
        AdManager::instance->ShowBigBanner();
    }
}

// When CraneService agrees there are three outcomes: a free move, a paid move, or an error popup
// with the game set going again. If it refuses, only the menu and the banner are closed.
void UIController::ServicingVehicle() {
    if (serviceMenu) {
        serviceMenu->SetActive(false);
    }
    if (_serviceMenuContainer && _serviceMenuContainer->CraneService()) {
        if (!PaysForCrane()) {
            ResetToRestorePoint();
        } else {
            // The loader and the paused sound last until CraneServiceLoadingDone, which
            // FixedUpdate calls after the move.
            CraneServiceLoading();
            Player* player = GameController::Instance()->player;
            // A balance of exactly 20000 is enough and ends at 0; 19999 leads to the error popup
            // with nothing charged.
            if (player != nullptr && player->cash >= kCranePrice) {
                player->AddCash(-kCranePrice);
                GameController::Instance()->gameMode->KeepMoney();
                ResetToRestorePoint();
            } else {
                // This path requests no reset, so FixedUpdate will not end the loading state and
                // it has to be ended here.
                CraneServiceLoadingDone();
                auto param = std::make_shared<PopupParam>();
                param->mode = PopupMode::Error;
                param->title = "popuptitle_craneservice";
                param->message = "warning_craneservice_error_out_money";
                param->actions.emplace_back("popup_yes");
                EventManager::TriggerEvent(UIEvent::ShowPopup(param));
                GameController::Instance()->SetGameState(GameState::ON_GOING);
            }
        }
    }
    HideBigBanner();
}

void UIController::WatchRewardedAd() {
    if (AdManager::instance == nullptr) {
        return;
    }
    engine::Ref<UIController> self(this);
    AdManager::instance->ShowRewardAd([self] {
        if (self) self->OnVideoRewarded();
    });
}

// The ad takes the place of the payment: no cash is deducted and CraneService is not asked.
void UIController::OnVideoRewarded() {
    if (serviceMenu) {
        serviceMenu->SetActive(false);
    }
    ResetToRestorePoint();
    HideBigBanner();
}

void UIController::CraneServiceLoading() {
    if (craneLoader) {
        craneLoader->SetActive(true);
    }
    engine::AudioListener::SetPause(true);
}

// Undoes CraneServiceLoading and also gives back the gravity that PlaceBusOnRestorePoint takes
// away; the bus would otherwise hang at its lifted position.
void UIController::CraneServiceLoadingDone() {
    if (_vehicleRigidbody && !_vehicleRigidbody->useGravity()) {
        _vehicleRigidbody->SetUseGravity(true);
    }
    if (craneLoader) {
        craneLoader->SetActive(false);
    }
    engine::AudioListener::SetPause(false);
}

// Only records the target and the request; FixedUpdate moves the bus, in the physics step. Without
// a restore point the target stays empty and PlaceBusOnRestorePoint then moves nothing.
void UIController::ResetToRestorePoint() {
    GameController* gc = GameController::Instance();
    RouteSceneController* route = gc != nullptr ? gc->sceneController.get() : nullptr;
    engine::Transform* point = route != nullptr && route->restorePoint ? route->restorePoint->Get() : nullptr;
    nearestRestorePoint = engine::Ref<engine::GameObject>(point != nullptr ? &point->gameObject() : nullptr);
    _doReset = true;
    if (gc != nullptr) {
        gc->SetGameState(GameState::ON_GOING);
    }
}

void UIController::CustomResetVehicle() {
    const engine::Vector3 target =
        nearestRestorePoint ? nearestRestorePoint->transform().position() : engine::Vector3::zero();
    engine::Ref<UIController> self(this);
    // Shared rather than a plain local, since the event carries the callback and a listener could
    // keep it after this function returns.
    auto placed = std::make_shared<bool>(false);
    EventManager::TriggerEvent(GameplayEvent::CranePlayerToPosition(target, [self, placed] {
        *placed = true;
        if (self) self->PlaceBusOnRestorePoint();
    }));
    // The route's traffic clears the spot and finishes the move at once; a route without traffic
    // has nobody to answer, and the bus is set down all the same.
    if (!*placed) {
        PlaceBusOnRestorePoint();
    }
}

void UIController::PlaceBusOnRestorePoint() {
    if (!_vehicleRigidbody || !nearestRestorePoint) {
        return;
    }
    const engine::Transform& point = nearestRestorePoint->transform();
    _vehicleRigidbody->SetUseGravity(false);
    // Only the heading is taken: a restore point tilted on a slope still gives an upright bus.
    _vehicleRigidbody->SetRotation(engine::Quaternion::Euler(0.0f, point.eulerAngles().y, 0.0f));
    // A restore point at height 12 puts the bus at 12.05.
    _vehicleRigidbody->SetPosition(point.position() + engine::Vector3::up() * kRestoreLift);
    // Both velocities are cleared, or the bus would carry its old motion and spin on from the new
    // place.
    _vehicleRigidbody->SetVelocity(engine::Vector3::zero());
    _vehicleRigidbody->SetAngularVelocity(engine::Vector3::zero());
    if (_vehicleCameraController) {
        _vehicleCameraController->ResetSmoothFollowCamera();
        if (HUDController* hud = CarInput()) {
            hud->SetCameraState(_vehicleCameraController->mode);
        }
    }
    if (_machineController) {
        _machineController->SetBlinkingState(true);
    }
}

void UIController::FixedUpdate() {
    if (!_doReset || !_vehicleRigidBodyPause) {
        return;
    }
    // The order matters: placing the bus turns gravity off and CraneServiceLoadingDone turns it on
    // again, so swapping them would leave the bus without gravity. The flag is cleared afterwards,
    // so one request gives one move.
    CustomResetVehicle();
    CraneServiceLoadingDone();
    _doReset = false;
}
