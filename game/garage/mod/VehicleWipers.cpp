/*
 * Runs a vehicle's wipers and the rain on its glass in three routines that Start launches. Strokes
 * turns time into leftDelta and rightDelta, which the registered wiper animators read through
 * callbacks. Drops draws rain patterns into the settings' rain buffer, and Drying draws into the
 * same buffer using the range each wiper covered since its last run. Both set their values on one
 * material copy, which keeps them out of the shared asset.
 */
#include "game/garage/mod/VehicleWipers.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Renderer.hpp"
#include "game/garage/mod/VehicleSettings.hpp"

std::shared_ptr<engine::Material> VehicleWipers::rainDropMaterialCopy() {
    // Made on first need and tried again on later calls while the settings or their material are
    // missing, so callers have to expect null.
    if (!copy_) {
        const VehicleSettings* settings = VehicleSettings::I();
        if (settings && settings->rainDropMaterial) copy_ = std::make_shared<engine::Material>(*settings->rainDropMaterial);
    }
    return copy_;
}

std::vector<std::shared_ptr<engine::Material>> VehicleWipers::GetMaterials() const {
    return {const_cast<VehicleWipers*>(this)->rainDropMaterialCopy()};
}

void VehicleWipers::RegisterGlass(engine::GameObject* object) {
    const VehicleSettings* settings = VehicleSettings::I();
    if (!object || !settings) return;
    for (engine::MeshRenderer* renderer : object->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        std::vector<std::shared_ptr<engine::Material>> slots(renderer->sharedMaterials().size(), settings->glassMaterial);
        renderer->SetSharedMaterials(std::move(slots));
    }
}

void VehicleWipers::RegisterWiper(TransformAnimator& animator, PartType type) {
    // The callback captures this and reads the current value at each call, so the animator must
    // not call it after this object is gone.
    if (type == PartType::Wiper_Left) animator.GetDeltaFunc = [this] { return leftDelta; };
    else if (type == PartType::Wiper_Right) animator.GetDeltaFunc = [this] { return rightDelta; };
}

void VehicleWipers::SwapMinMax(float& a, float& b) {
    if (a > b) std::swap(a, b);
}

void VehicleWipers::Start() {
    const VehicleSettings* settings = VehicleSettings::I();
    // The buffer belongs to the shared settings and can still hold an earlier picture, so it is
    // cleared before the routines draw.
    if (settings && settings->rainDropsBuffer && settings->rainClearMaterial)
        settings->rainDropsBuffer->DrawMaterial(*settings->rainClearMaterial, 0);
    StartRoutine(Strokes());
    StartRoutine(Drops());
    StartRoutine(Drying());
}

void VehicleWipers::OnDestroy() { copy_.reset(); }

engine::Routine VehicleWipers::Strokes() {
    for (;;) {
        if (isOn_) {
            delta = 0.0f;
            // A stroke that has begun always finishes, even when the wipers are switched off meanwhile.
            while (delta < 1.0f) {
                delta += engine::Time::deltaTime() * speed;
                // The last step usually overshoots, say from 0.98 to 1.01; the clamp makes the
                // stroke end exactly at 1.
                const float at = std::clamp(delta, 0.0f, 1.0f);
                if (const VehicleSettings* settings = VehicleSettings::I()) {
                    leftDelta = settings->leftCurve.Evaluate(at);
                    rightDelta = settings->rightCurve.Evaluate(at);
                }
                co_await engine::NextFrame{};
            }
        }
        if (isOn_ && pause > 0.0f) {
            delay = 0.0f;
            while (delay < 1.0f) {
                delay += engine::Time::deltaTime();
                co_await engine::NextFrame{};
            }
        }
        // While the wipers are on, the stroke above has already waited; when they are off, this
        // wait keeps the loop from spinning.
        if (!isOn_) co_await engine::NextFrame{};
    }
}

engine::Routine VehicleWipers::Drops() {
    for (;;) {
        co_await engine::WaitForSeconds(dropsInterval);
        const VehicleSettings* settings = VehicleSettings::I();
        auto material = rainDropMaterialCopy();
        if (!rainIsOn || !settings || !material) continue;
        const auto& patterns = settings->rainDropsDensityTextures;
        if (!patterns.empty()) {
            const int last = static_cast<int>(patterns.size()) - 1;
            // With 4 patterns, a rainForce of 7 uses index 3 and -1 uses index 0.
            material->SetTexture("_RainTex", patterns[static_cast<std::size_t>(std::clamp(rainForce, 0, last))]);
        }
        material->SetFloat("_DryForce", dryForce);
        const float r1 = engine::Random::value();
        const float r2 = engine::Random::value();
        material->SetVector("_RainTexShift", engine::Vector4(r1, r2, 0, 0));
        if (settings->rainDropsBuffer) settings->rainDropsBuffer->DrawMaterial(*material, 0);
    }
}

engine::Routine VehicleWipers::Drying() {
    for (;;) {
        co_await engine::WaitForSeconds(0.06f);
        auto material = rainDropMaterialCopy();
        if (material) {
            // The value can move either way between runs, so min and max order the range: going
            // from 0.7 back to 0.5 gives 0.5 to 0.7.
            material->SetFloat("_RWiperFrom", std::min(leftDelta, prevLeftDelta));
            material->SetFloat("_RWiperTo", std::max(leftDelta, prevLeftDelta));
            material->SetFloat("_LWiperFrom", std::min(rightDelta, prevRightDelta));
            material->SetFloat("_LWiperTo", std::max(rightDelta, prevRightDelta));
        }
        // Stored only after the range is set, or both of its ends would be equal.
        prevLeftDelta = leftDelta;
        prevRightDelta = rightDelta;
        const VehicleSettings* settings = VehicleSettings::I();
        if (material && settings && settings->rainDropsBuffer) settings->rainDropsBuffer->DrawMaterial(*material, 1);
    }
}

const EditableClass& VehicleWipers::EditableMembers() {
    static const EditableClass table("VehicleWipers", &VehiclePart::EditableMembers());
    return table;
}
