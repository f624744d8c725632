/*
 * Implements the opacity levels of the touch controls as four shared state objects, with the HUD
 * passed in as a parameter. HUDController::SetState calls Enter, which walks the control regions
 * and restyles their animators by region name. HandleInput then waits for the visibility key and
 * moves NORMAL to LOW, LOW to INVISIBLE and INVISIBLE back to NORMAL. DISABLED lies outside that
 * cycle and switches the control objects off instead of fading them.
 */
#include "game/route/HUDState.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Text.hpp"
#include "game/bus/VehicleState.hpp"
#include "game/bus/VehicleStateSignal.hpp"
#include "game/core/Database.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/Player.hpp"
#include "game/route/HUDController.hpp"

namespace {
// Must stay above the definition of NORMAL: the HUDNormal constructor copies it during static
// initialisation, which runs from top to bottom within this file.
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The function-local static is built on the first call, so the pointer taken from it below refers
// to a finished object.
HUDNormal& NormalState() {
    static HUDNormal state;
    return state;
}
HUDLow& LowState() {
    static HUDLow state;
    return state;
}
HUDInvisible& InvisibleState() {
    static HUDInvisible state;
    return state;
}
HUDDisabled& DisabledState() {
    static HUDDisabled state;
    return state;
}

void Tint(const engine::Ref<engine::ButtonSpriteAnimator>& animator, const engine::Color& color) {
    if (animator) {
        animator->neutral.color = color;
    }
}

/// Calls fn(regionName, animator) for every sprite animator of every control region.
template <class Fn>
void ForEachRegionAnimator(HUDController& hud, Fn&& fn) {
    if (!hud.dynamicController) {
        return;
    }
    for (const auto& region : hud.dynamicController->children()) {
        for (auto* animator : region->GetComponentsInChildren<engine::ButtonSpriteAnimator>(true)) {
            // An animator nested deeper is still reported under the name of its top-level region,
            // which is what the Enter methods match on.
            fn(region->name(), *animator);
        }
    }
}
}  // namespace

HUDState* const HUDState::NORMAL = &NormalState();
HUDState* const HUDState::LOW = &LowState();
HUDState* const HUDState::INVISIBLE = &InvisibleState();
HUDState* const HUDState::DISABLED = &DisabledState();

HUDState::HUDState(float opacity, float minimapOpacity, engine::Color on, engine::Color off)
    : opacity(opacity), minimapOpacity(minimapOpacity), signalOnColor(on), signalOffColor(off) {}

// The only state whose two signal colours differ: alpha 1 when lit against 0.64 when not. In the
// other three both colours are equal, so SyncSignal shows no difference there.
HUDNormal::HUDNormal() : HUDState(0.64f, 1.0f, kWhite, engine::Color{1.0f, 1.0f, 1.0f, 0.64f}) {}
HUDLow::HUDLow() : HUDState(0.22f, 0.43f, engine::Color{1.0f, 1.0f, 1.0f, 0.22f}, engine::Color{1.0f, 1.0f, 1.0f, 0.22f}) {}
HUDInvisible::HUDInvisible()
    : HUDState(0.0f, 0.0f, engine::Color{1.0f, 1.0f, 1.0f, 0.0f}, engine::Color{1.0f, 1.0f, 1.0f, 0.0f}) {}
HUDDisabled::HUDDisabled() : HUDState(0.0f, 0.0f, engine::Color{0.0f, 0.0f, 0.0f, 0.0f}, engine::Color{0.0f, 0.0f, 0.0f, 0.0f}) {}

// Also answers false while the game controller, the player or the settings are absent, so the horn
// button is then treated as visible.
bool HUDState::WheelSteering() {
    const GameController* gc = GameController::Instance();
    if (gc == nullptr || gc->player == nullptr || !gc->player->settings) {
        return false;
    }
    return Database::GetSteer(gc->player->settings->steerID).mode == Steer::SteerMode::Wheel;
}

// The camera counter is a text, which the walk over sprite animators does not reach, so its alpha
// is set separately.
void HUDState::SetCameraTextAlpha(HUDController& hud, float alpha) const {
    if (!hud.dynamicController) {
        return;
    }
    for (const auto& region : hud.dynamicController->children()) {
        if (region->name() == cameraRegion) {
            if (auto* text = region->GetComponentInChildren<engine::Text>(true)) {
                HUDController::ChangeHUDOpacity(*text, alpha);
            }
        }
    }
}

// The plain variant, with one opacity for neutral and pressed looks alike; LOW and INVISIBLE build
// on it. It leaves the minimap alone and does not activate objects, so after DISABLED the controls
// come back through NORMAL.
void HUDState::Enter(HUDController& hud) {
    const bool wheel = WheelSteering();
    ForEachRegionAnimator(hud, [&](const std::string& region, engine::ButtonSpriteAnimator& animator) {
        if (region == steeringArrowsRegion) {
            HUDController::ChangeHUDConfig(animator.neutral, opacity, scale);
            if (animator.left.enabled) HUDController::ChangeHUDConfig(animator.left, opacity, scale);
            if (animator.right.enabled) HUDController::ChangeHUDConfig(animator.right, opacity, scale);
        } else if (region == hornStandardRegion && wheel) {
            // With wheel steering this horn stays hidden. The general branch would give it the
            // alpha of the state, such as 0.22 in LOW, and bring it back into view.
            hud.DisplayHornButton(false);
        } else {
            HUDController::ChangeHUDConfig(animator.neutral, opacity, scale);
            HUDController::ChangeHUDConfig(animator.pressed, opacity, scale);
        }
    });
    SetCameraTextAlpha(hud, opacity);
    if (hud.nativeUnit) {
        hud.nativeUnit->SetAlpha(opacity);
    }
}

void HUDState::HandleInput(HUDController&) {}

void HUDState::CycleOnKey(HUDController& hud, HUDState* next) const {
    // The key is the state's own changeOpacityKey, not the HUDController field of the same name.
    if (engine::Input::GetKeyDown(changeOpacityKey)) {
        hud.SetState(next);
    }
}

void HUDState::SyncSignal(HUDController& hud, VehicleState* state) {
    // Each call recolours the three indicators together, so lighting one puts out the other two.
    // Any state other than these three, null included, puts them all out. States are compared by
    // address.
    Tint(hud.signalHazardAnimator, state == VehicleState::SIGNAL_HAZARD ? signalOnColor : signalOffColor);
    Tint(hud.signalLeftAnimator, state == VehicleState::SIGNAL_LEFT ? signalOnColor : signalOffColor);
    Tint(hud.signalRightAnimator, state == VehicleState::SIGNAL_RIGHT ? signalOnColor : signalOffColor);
}

// Gives NORMAL its graded looks: the driving controls get specialOpacity, other regions the plain
// opacity, and pressed looks may differ in opacity and scale.
void HUDNormal::EnterAnimator(HUDController& hud, const std::string& region,
                              engine::ButtonSpriteAnimator& animator) const {
    if (region == steeringWheelRegion) {
        HUDController::ChangeHUDConfig(animator.neutral, specialOpacity, scale);
        HUDController::ChangeHUDConfig(animator.pressed, pressedOpacity, scale);
    } else if (region == steeringArrowsRegion) {
        HUDController::ChangeHUDConfig(animator.neutral, specialOpacity, scale);
        // The left and right looks take pressedScale, as the pedals do when pressed, and are
        // styled only if the control has them enabled.
        if (animator.left.enabled) HUDController::ChangeHUDConfig(animator.left, specialOpacity, pressedScale);
        if (animator.right.enabled) HUDController::ChangeHUDConfig(animator.right, specialOpacity, pressedScale);
    } else if (region == acceleratorRegion || region == brakeRegion) {
        HUDController::ChangeHUDConfig(animator.neutral, specialOpacity, scale);
        HUDController::ChangeHUDConfig(animator.pressed, specialOpacity, pressedScale);
    } else if (region == hornStandardRegion) {
        if (WheelSteering()) {
            hud.DisplayHornButton(false);
            // Leaves before the styling below, which would overwrite the alpha that hides the
            // horn.
            return;
        }
        HUDController::ChangeHUDConfig(animator.neutral, specialOpacity, scale);
        HUDController::ChangeHUDConfig(animator.pressed, pressedOpacity, pressedScale);
    } else {
        HUDController::ChangeHUDConfig(animator.neutral, opacity, scale);
        HUDController::ChangeHUDConfig(animator.pressed, pressedOpacity, pressedScale);
    }
}

void HUDNormal::Enter(HUDController& hud) {
    // Undoes what DISABLED switched off, here and for the visibility button below. LOW and
    // INVISIBLE have no such step.
    if (hud.dynamicController && !hud.dynamicController->activeInHierarchy()) {
        hud.dynamicController->SetActive(true);
    }
    if (hud.visibilityButton && !hud.visibilityButton->activeInHierarchy()) {
        hud.visibilityButton->SetActive(true);
    }
    ForEachRegionAnimator(hud, [&](const std::string& region, engine::ButtonSpriteAnimator& animator) {
        EnterAnimator(hud, region, animator);
    });
    SetCameraTextAlpha(hud, opacity);
    if (hud.minimapUi) {
        // INVISIBLE and DISABLED switch the minimap off, so it has to be enabled again besides
        // getting its opacity.
        hud.minimapUi->EnableSelf(true);
        hud.minimapUi->SetOpacity(minimapOpacity);
    }
    if (hud.nativeUnit) {
        hud.nativeUnit->SetAlpha(specialOpacity);
    }
}

void HUDNormal::HandleInput(HUDController& hud) { CycleOnKey(hud, HUDState::LOW); }

void HUDLow::Enter(HUDController& hud) {
    HUDState::Enter(hud);
    if (hud.minimapUi) {
        // The base Enter does not touch the minimap, which gets 0.43 here against 0.22 for the
        // controls. It is not enabled here; on the key cycle NORMAL has already done that.
        hud.minimapUi->SetOpacity(minimapOpacity);
    }
}

void HUDLow::HandleInput(HUDController& hud) { CycleOnKey(hud, HUDState::INVISIBLE); }

// The controls fade to alpha 0 but their objects stay active, unlike in DISABLED.
void HUDInvisible::Enter(HUDController& hud) {
    HUDState::Enter(hud);
    if (hud.minimapUi) {
        hud.minimapUi->EnableSelf(false);
    }
}

void HUDInvisible::HandleInput(HUDController& hud) { CycleOnKey(hud, HUDState::NORMAL); }

// Skips the base Enter, so the animators keep their last colours and scales while switched off;
// NORMAL writes them anew on the way back.
void HUDDisabled::Enter(HUDController& hud) {
    if (hud.dynamicController) {
        hud.dynamicController->SetActive(false);
    }
    if (hud.visibilityButton) {
        hud.visibilityButton->SetActive(false);
    }
    if (hud.minimapUi) {
        hud.minimapUi->EnableSelf(false);
    }
}
