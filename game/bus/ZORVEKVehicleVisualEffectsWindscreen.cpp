// The visual effects' windscreen and mirrors: wiper sweeps, rain drops and drying, rear-view mirrors.
#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "game/bus/MirrorCamera.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"
#include "game/bus/ZORVEKVehicleStandardInput.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"

namespace {
// Goes into the drop material's _DryForce in medium and heavy rain, and also while no rain reaches
// the glass; light rain uses the smaller value below.
constexpr float kDryForce = 0.005f;
constexpr float kLightDryForce = 0.003f;
enum RainState { Stop = 0, RainLight = 1, RainMedium = 2, RainHeavy = 3 };

// A missing main camera, or one without the controller component, counts as not being in the
// driver view, so the mirror cameras stay off.
bool MainCameraInDriverView() {
    engine::Camera* main = engine::Camera::main();
    auto* controller = main ? main->GetComponent<ZORVEKVehicleCameraController>() : nullptr;
    return controller && controller->mode == VehicleCameraMode::DriverView;
}
}  // namespace

// --- wipers and rain ------------------------------------------------------------------------------

engine::Routine ZORVEKVehicleVisualEffects::InitWiper() {
    // Drawn once before the two routines start, because both of them draw into this same buffer
    // from then on.
    if (rainDropsBuffer && rainClearMaterial) rainDropsBuffer->DrawMaterial(*rainClearMaterial, 0);
    StartRoutine(Drops());
    StartRoutine(SelfDry());
    for (;;) {
        // A missing controller counts as Off. The wait for the next frame is what hands control
        // back to the engine; without it this branch would loop forever within one frame.
        if (!m_machineController || m_machineController->wiperMode == MachineController::Wiper::Off) {
            co_await engine::NextFrame{};
            continue;
        }
        // A started sweep always ends, whatever the mode does meanwhile.
        animTime = 0.0f;
        // The floor keeps the division below valid. With a fullAnimationTime of 0, full is 0.001,
        // so a frame of 0.016 s is clamped to 0.001 and the sweep ends in one step at progress 1.
        const float full = std::max(fullAnimationTime, 1e-3f);
        while (animTime < full) {
            animTime = std::clamp(animTime + engine::Time::deltaTime(), 0.0f, full);
            for (Wiper& wiper : wipers) wiper.Update(animTime / full);
            co_await engine::NextFrame{};
        }
        // The mode is read again after the sweep, so the pause follows the latest setting. A
        // change made during the one-second pause takes effect only when the pause is over.
        if (m_machineController && m_machineController->wiperMode == MachineController::Wiper::Intermittent) {
            co_await engine::WaitForSeconds(1.0f);
        } else {
            co_await engine::NextFrame{};
        }
    }
}

engine::Routine ZORVEKVehicleVisualEffects::Drops() {
    for (;;) {
        float dryForce = kDryForce;
        if (!isRainDropped || isCoveredFromRain) {
            // Puts back the normal value, which light rain may have lowered, since SelfDry keeps
            // drawing with this material while no drops fall.
            if (rainDropMaterial) rainDropMaterial->SetFloat("_DryForce", kDryForce);
            co_await engine::WaitForSeconds(0.1f);
            continue;
        }
        // Index into the density textures: light gives 0, medium 1, heavy 2. Stop also gives 0 but
        // is ruled out below. If the list is too short, for example two textures in heavy rain,
        // the material keeps its previous texture.
        const int level = rainDropState == RainHeavy ? 2 : rainDropState == RainMedium ? 1 : 0;
        if (rainDropState == RainLight) dryForce = kLightDryForce;
        if (rainDropState != Stop && rainDropMaterial &&
            level < static_cast<int>(rainDropsDensityTextures.size())) {
            rainDropMaterial->SetTexture("_RainTex", rainDropsDensityTextures[static_cast<std::size_t>(level)]);
        }
        // Rain at level Stop has no drop step of its own; it still waits before the next cycle.
        co_await engine::WaitForSeconds(rainDropState == RainHeavy || rainDropState == RainMedium ? 0.05f : 0.1f);
        // The state is read again after the wait and may have changed, while dryForce and the
        // texture still come from before it. Both skips sit behind the wait, so neither can spin.
        if (rainDropState == Stop) continue;
        if (!rainDropMaterial) continue;
        rainDropMaterial->SetFloat("_DryForce", dryForce);
        const float r1 = engine::Random::value();
        const float r2 = engine::Random::value();
        // A new random shift for each draw keeps the drops from landing in the same pattern every
        // cycle.
        rainDropMaterial->SetVector("_RainTexShift", {r1, r2, 0, 0});
        if (rainDropsBuffer) rainDropsBuffer->DrawMaterial(*rainDropMaterial, 0);
    }
}

engine::Routine ZORVEKVehicleVisualEffects::SelfDry() {
    const engine::WaitForSeconds wait(0.06f);
    co_await wait;
    for (;;) {
        // Only the wipers' shader update depends on control of the bus; the drying draw below goes
        // on for every bus with a buffer and material.
        if (IsControllable()) {
            for (Wiper& wiper : wipers) wiper.UpdateShader();
        }
        // Pass 1 of the material whose pass 0 adds the drops in Drops.
        if (rainDropsBuffer && rainDropMaterial) rainDropsBuffer->DrawMaterial(*rainDropMaterial, 1);
        co_await wait;
    }
}

void ZORVEKVehicleVisualEffects::OnCoveredFromRain(const GameplayEvent::RoofAroundWindshield& event) {
    // Drops reads this at the start of a cycle, so a cycle already waiting still draws its drops
    // once.
    isCoveredFromRain = event.isEnter;
}

// --- rear-view mirrors ----------------------------------------------------------------------------

void ZORVEKVehicleVisualEffects::EnableRearviewMirror(bool leftMirrorActive, bool rightMirrorActive) {
    if (!IsControllable() || isMirrorShuttedDown) return;
    const auto& left = leftMirrorActive ? leftRearviewEnabledMat : leftRearviewDisabledMat;
    const auto& right = rightMirrorActive ? rightRearviewEnabledMat : rightRearviewDisabledMat;
    if (lightingMode == LightMode::Emission) {
        for (auto [renderer, material] : {std::pair{rearMirrorLeft.get(), left}, std::pair{rearMirrorRight.get(), right}}) {
            if (renderer == nullptr) continue;
            auto slots = renderer->materials();
            // Only slot 0 is replaced and the other slots are kept; an empty list first grows to
            // one so that slot 0 exists.
            if (slots.empty()) slots.resize(1);
            slots[0] = material;
            renderer->SetMaterials(std::move(slots));
        }
    } else if (bodyMeshRenderer) {
        auto slots = bodyMeshRenderer->materials();
        // Indices 2 and 5 need 6 slots, so a list of 4 grows by two. If either index is negative,
        // neither side is changed.
        const int needed = std::max(leftRearviewMatIndex, rightRearviewMatIndex) + 1;
        if (leftRearviewMatIndex >= 0 && rightRearviewMatIndex >= 0) {
            if (static_cast<int>(slots.size()) < needed) slots.resize(static_cast<std::size_t>(needed));
            slots[static_cast<std::size_t>(leftRearviewMatIndex)] = left;
            slots[static_cast<std::size_t>(rightRearviewMatIndex)] = right;
            bodyMeshRenderer->SetMaterials(std::move(slots));
        }
    }
    SetMirrorCameras(leftMirrorActive, rightMirrorActive, MainCameraInDriverView());
}

void ZORVEKVehicleVisualEffects::SetMirrorCameras(bool left, bool right, bool driverView) {
    if (rearCameraLeft) rearCameraLeft->gameObject().SetActive(left && driverView);
    if (rearCameraRight) rearCameraRight->gameObject().SetActive(right && driverView);
}

void ZORVEKVehicleVisualEffects::OnVehicleCameraChanged(const GameplayEvent::VehicleCameraChanged& event) {
    if (!IsControllable()) return;
    const auto [left, right] = MirrorSettings();
    // Takes the view from the event instead of asking the main camera, and leaves the mirror
    // materials as they are.
    SetMirrorCameras(left, right, event.mode == VehicleCameraMode::DriverView);
}

void ZORVEKVehicleVisualEffects::ShutdownMirror() {
    struct Side {
        engine::Renderer* renderer;
        // A reference to the member, so the assignment in the loop stores the new material in
        // shutDownLeftMat or shutDownRightMat.
        std::shared_ptr<engine::Material>& copy;
        const std::shared_ptr<engine::Material>& disabled;
        const char* message;
    };
    for (const Side& side : {Side{rearMirrorLeft.get(), shutDownLeftMat, leftRearviewDisabledMat, "Set left material jadi kosong "},
                             Side{rearMirrorRight.get(), shutDownRightMat, rightRearviewDisabledMat,
                                  "Set right material jadi kosong "}}) {
        if (side.renderer == nullptr) continue;
        // A separate copy, so later changes to it leave the disabled material alone. Without a
        // disabled material the slot becomes null.
        side.copy = side.disabled ? std::make_shared<engine::Material>(*side.disabled) : nullptr;
        side.renderer->SetMaterials({side.copy});
        engine::Log::Info(side.message + gameObject().name());
    }
    // From here on EnableRearviewMirror returns early, which keeps these materials in place.
    isMirrorShuttedDown = true;
}
