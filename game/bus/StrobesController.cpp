/*
 * Composes one animation texture per bus state from the strobe groups' animations and shows the
 * chosen one on clones of the strobe materials. Awake must come first, since it creates the strobe
 * system that Start and the state switches dereference; Start then gives each state its own
 * texture. Rebuild requests only set a flag, which Update clears and carries out before it writes
 * the animation phase. State switches and the on/off switch both end in SetAnimationTexture, which
 * puts one texture on all clones. Rebuilds write into the existing textures, so materials that
 * show them need no new switch.
 */
#include "game/bus/StrobesController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture2D.hpp"
#include "game/bus/VehicleState.hpp"
#include "game/bus/VehicleStateSignal.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "game/garage/VehicleAccessoryController.hpp"

namespace {
constexpr int kTransparentEffectsLayer = 1;
using BusState = StrobesAnimationData::BusState;

// Passes a failed search on as nullptr, so SetupController needs no check of its own.
StrobesController* AddBeside(VehicleAccessoryController* accessories) {
    return accessories ? accessories->gameObject().AddComponent<StrobesController>() : nullptr;
}
}  // namespace

StrobesController* StrobesController::SetupController(engine::Component& component) {
    engine::GameObject& object = component.gameObject();
    // The runtime type of the component picks the search direction: visual effects look downwards,
    // anything else upwards. An existing controller is preferred, so a second call that reaches
    // the first controller adds none.
    if (dynamic_cast<ZORVEKVehicleVisualEffects*>(&component) != nullptr) {
        if (auto* found = object.GetComponentInChildren<StrobesController>(true)) return found;
        return AddBeside(object.GetComponentInChildren<VehicleAccessoryController>(true));
    }
    if (auto* found = object.GetComponentInParent<StrobesController>(true)) return found;
    return AddBeside(object.GetComponentInParent<VehicleAccessoryController>(true));
}

void StrobesController::Awake() { strobeSystem = std::make_unique<StrobeSystem>(this); }

void StrobesController::Start() {
    for (auto& state : strobeSystem->stateAnimations) state.animationTexture = CreateNewAnimationTexture();
    animationTexture = strobeSystem->stateAnimations[static_cast<std::size_t>(BusState::IDLE)].animationTexture;
    SetAnimationTexture(animationTexture);
    // The textures made above hold no composed pixels yet; this request has Update fill them.
    RebuildAnimationTexture();
}

void StrobesController::Update() {
    if (triggerRebuildMatrials) {
        triggerRebuildMatrials = false;
        RebuildMaterialsNow();
        // Clones made just now missed the earlier texture switches. The call also takes all clones
        // back to the idle texture, or to the off texture while isOn is false.
        SetAnimationTexture(animationTexture);
    }
    if (triggerRebuildAniamtionTextures) {
        triggerRebuildAniamtionTextures = false;
        RebuildAnimationsNow();
    }
    if (!materials.empty()) {
        // Only the fraction of the cycle count goes to the shader: at 12 s, 12 x 0.2 = 2.4 cycles
        // give phase 0.4. The whole part is removed in double, before the cast, because in a long
        // run it would use up the digits of a float and make the phase jump.
        const double cycles = static_cast<double>(engine::Time::time()) * speed;
        const float phase = static_cast<float>(cycles - std::floor(cycles));
        for (auto& m : materials) m.clone->SetVector("_AnimTime", {phase, 0, 0, 0});
    }
}

void StrobesController::OnDestroy() { ClearMaterials(); }

void StrobesController::SetStateAnimation(BusState state) {
    // The state itself is not stored, only its texture in shown_, which is why SetEnabledState
    // cannot return to it.
    SetAnimationTexture(strobeSystem->stateAnimations[static_cast<std::size_t>(state)].animationTexture);
}

void StrobesController::SetEnabledState(bool on) {
    // Must be set before the call below, which reads isOn to choose the texture.
    isOn = on;
    SetAnimationTexture(animationTexture);
}

void StrobesController::SetAnimationTexture(std::shared_ptr<engine::Texture2D> texture) {
    // Being off overrides the caller's texture, so a state change meanwhile does not light the
    // strobes. Without the data or its off texture the null falls through to the idle texture
    // below.
    if (!isOn) {
        const StrobesAnimationData* data = StrobesAnimationData::I();
        texture = data ? data->strobesOffAnimationTexture : nullptr;
    }
    if (!texture) texture = animationTexture;
    shown_ = texture;
    for (auto& m : materials) m.clone->SetTexture("_AnimTex", texture);
}

std::shared_ptr<engine::Texture2D> StrobesController::CreateNewAnimationTexture() {
    auto t = std::make_shared<engine::Texture2D>(StrobeSystem::kTextureWidth, StrobeSystem::kTextureHeight,
                                                 engine::TextureFormat::ARGB32, false);
    // Neighbouring columns can belong to different parts; point filtering keeps their colours from
    // blending, and clamping keeps the edges from sampling the opposite side.
    t->filterMode = engine::FilterMode::Point;
    t->wrapMode = engine::TextureWrapMode::Clamp;
    return t;
}

void StrobesController::CopyTexture(const engine::Texture2D& src, engine::Texture2D& dst, int x, engine::Color c1,
                                    engine::Color c2, engine::Color c3) {
    // Clips the block to dst. With dst 8 wide, src 4 wide and x = 6, w is 2 and source columns 0
    // and 1 land in 6 and 7; with x = -1 the loop starts at source column 1, which lands in 0. A
    // block wholly outside leaves the loop empty.
    const int w = std::min(src.width(), dst.width() - x), h = std::min(src.height(), dst.height());
    for (int row = 0; row < h; ++row) {
        for (int col = std::max(0, -x); col < w; ++col) {
            const engine::Color p = src.GetPixel(col, row);
            // The source channels are weights for the three colours: (0.5, 0, 0) writes half of
            // c1, (0, 1, 0) writes c2. A black source pixel writes zero in all four channels
            // instead of keeping what dst had.
            dst.SetPixel(x + col, row,
                         {c1.r * p.r + c2.r * p.g + c3.r * p.b, c1.g * p.r + c2.g * p.g + c3.g * p.b,
                          c1.b * p.r + c2.b * p.g + c3.b * p.b, c1.a * p.r + c2.a * p.g + c3.a * p.b});
        }
    }
}

void StrobesController::CopyTextureFull(const engine::Texture2D& src, engine::Texture2D& dst) {
    // Nothing is scaled or clipped here, so both textures need the same size; the state textures
    // have it because CreateNewAnimationTexture makes them all.
    dst.SetPixels32(src.GetPixels32());
}

void StrobesController::ClearMaterials() {
    // The clones are held only here and by the renderers they were given to; those go with the bus.
    materials.clear();
}

void StrobesController::RebuildMaterialsNow() {
    const StrobesAnimationData* data = StrobesAnimationData::I();
    // Update has already cleared the request, so without the data nothing is cloned until
    // RebuildMaterials is called again.
    if (data == nullptr) return;
    for (engine::MeshRenderer* renderer : gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
        auto slots = renderer->sharedMaterials();
        bool any = false;
        for (auto& slot : slots) {
            if (!slot || !data->IsStrobeShader(slot->shader())) continue;
            // Matching the clone too lets a later rebuild recognise slots it has already replaced;
            // otherwise it would clone the clones. Slots with the same source share one clone,
            // even across renderers.
            auto known = std::find_if(materials.begin(), materials.end(),
                                      [&](const MaterialClone& m) { return m.source == slot || m.clone == slot; });
            if (known == materials.end()) {
                materials.push_back({slot, std::make_shared<engine::Material>(*slot)});
                // push_back invalidates the end iterator held in known, so it is taken anew.
                known = materials.end() - 1;
            }
            slot = known->clone;
            any = true;
        }
        if (!any) continue;
        renderer->SetSharedMaterials(std::move(slots));
        renderer->gameObject().SetLayer(kTransparentEffectsLayer);
    }
}

void StrobesController::RebuildAnimationsNow() {
    auto& states = strobeSystem->stateAnimations;
    // The other states are built from the idle texture, so nothing can be composed before Start
    // has made it.
    engine::Texture2D* idle = states[static_cast<std::size_t>(BusState::IDLE)].animationTexture.get();
    if (idle == nullptr) return;
    for (const auto& group : strobeSystem->groups) {
        if (!group->animation) continue;
        for (const StrobeSystem::Part* part : group->parts) {
            // Each copy overwrites its block, so where parts overlap the one written last stays.
            CopyTexture(*group->animation, *idle, part->pos, group->color1, group->color2, group->color3);
        }
    }
    // Slot 0 is the idle texture itself. Each other state starts as a full copy of the finished
    // idle picture, so this loop must follow the one above; its replacers then overwrite single
    // parts, tinted with the colours of the part's own group.
    for (std::size_t s = 1; s < states.size(); ++s) {
        if (!states[s].animationTexture) continue;
        CopyTextureFull(*idle, *states[s].animationTexture);
        for (const auto& replacer : states[s].replacers) {
            if (!replacer.part || !replacer.replaceTexture) continue;
            const StrobeSystem::Group& g = *replacer.part->parent;
            CopyTexture(*replacer.replaceTexture, *states[s].animationTexture, replacer.part->pos, g.color1,
                        g.color2, g.color3);
        }
    }
    for (auto& state : states) {
        if (state.animationTexture) state.animationTexture->Apply(false);
    }
}

void StobesControllerUtil::SetStateIfNotNULL(StrobesController* strobes, VehicleState* vehicleState, bool isOn) {
    if (strobes == nullptr) return;
    // States are compared by identity with the shared objects, so SIGNAL_HAZARD or a null state
    // matches none and stays IDLE even when isOn is true.
    BusState state = BusState::IDLE;
    if (isOn && vehicleState == VehicleState::SIGNAL_LEFT) state = BusState::LEFT_SIGNAL;
    if (isOn && vehicleState == VehicleState::SIGNAL_RIGHT) state = BusState::RIGHT_SIGNAL;
    if (isOn && vehicleState == VehicleState::SIGNAL_REVERSE) state = BusState::REAR_GEAR;
    strobes->SetStateAnimation(state);
}

void StobesControllerUtil::SetDoorIfNotNULL(StrobesController* strobes, bool opened) {
    if (strobes == nullptr) return;
    strobes->SetStateAnimation(opened ? BusState::IDLE : BusState::DOORS_OPENED);
}

void StobesControllerUtil::SetEnabledStateIfNotNull(StrobesController* strobes, bool isOn) {
    if (strobes != nullptr) strobes->SetEnabledState(isOn);
}
