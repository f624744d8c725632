#include "game/bus/Strobe.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "game/bus/StrobesController.hpp"

StrobeSystem::Group* Strobe::GetGroup() const {
    return controller ? controller->strobeSystem->FindGroup(groupId) : nullptr;
}

void Strobe::Awake() {
    StrobesController* found = StrobesController::SetupController(*this);
    if (found == nullptr) return;
    controller = engine::Ref<StrobesController>(found);
    found->RebuildMaterials();
    found->RebuildAnimationTexture();
    group = GetGroup();
    if (!animationTex) {
        engine::Log::Warning("Strobe texture of [" + gameObject().name() + "] is empty");
        return;
    }
    if (group) group->animation = animationTex;
    SetDefaultColor();
}

void Strobe::SetColor(engine::Color color1, engine::Color color2, engine::Color color3) {
    StrobeSystem::Group* g = controller ? group : nullptr;
    if (g == nullptr) return;
    g->color1 = color1;
    g->color2 = color2;
    g->color3 = color3;
    controller->RebuildAnimationTexture();
}

void Strobe::SetDefaultColor() {
    if (const StrobesAnimationData* data = StrobesAnimationData::I()) {
        for (const auto& preset : data->colorPresets) {
            if (preset.name != defaultColor) continue;
            SetColor(preset.color1, preset.color2, preset.color3);
            return;
        }
    }
    engine::Log::Info("Color preset [" + defaultColor + "] for strobes not found in Resources/StrobesAnimationData");
}

void Strobe::SupportColors(const std::function<void(bool, bool, bool)>& callback) const {
    const StrobeSystem::Group* g = controller ? group : nullptr;
    if (g == nullptr) {
        callback(false, false, false);
        return;
    }
    g->SupportColors(callback);
}

void StrobeBeacon::Awake() {
    StrobesController* found = StrobesController::SetupController(*this);
    if (found == nullptr) return;
    controller = engine::Ref<StrobesController>(found);
    found->RebuildMaterials();
    found->RebuildAnimationTexture();
    const StrobesAnimationData* data = StrobesAnimationData::I();
    if (StrobeSystem::Group* g = found->strobeSystem->FindGroup(StrobeSystem::GroupId::Beacons); g && data) {
        g->animation = data->beaconsAnimationTexture;
    }
}
