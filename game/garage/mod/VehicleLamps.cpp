/*
 * Switches groups of lamp renderers between three glow levels according to switch flags,
 * controller inputs and the vehicle's movement. RegisterLamp finds the group for a part type and
 * hands it the object's renderers; Update then picks levels and passes them to Lamps::SetBlock.
 * The levels are static blocks compared by pointer, so a group whose level has not changed leaves
 * its renderers alone. The relay phase, the last position and the last steering input carry over
 * from frame to frame.
 */
#include "game/garage/mod/VehicleLamps.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/garage/mod/VehicleLights.hpp"
#include "game/garage/mod/VehicleSettings.hpp"
#include "game/garage/mod/ZVKVehicle.hpp"

std::shared_ptr<const engine::MaterialPropertyBlock> VehicleLamps::blockOff;
std::shared_ptr<const engine::MaterialPropertyBlock> VehicleLamps::blockMid;
std::shared_ptr<const engine::MaterialPropertyBlock> VehicleLamps::blockOn;

namespace {

// The level goes into a property block, not into the material, so renderers that share a material
// can glow differently.
std::shared_ptr<const engine::MaterialPropertyBlock> GlowBlock(float level) {
    auto block = std::make_shared<engine::MaterialPropertyBlock>();
    block->SetFloat("_glowTexMultiply", level);
    return block;
}

}  // namespace

void VehicleLamps::Lamps::RegisterObject(engine::GameObject* object) {
    if (!object) return;
    const VehicleSettings* settings = VehicleSettings::I();
    for (engine::MeshRenderer* renderer : object->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        renderers.push_back(renderer);
        for (const auto& material : renderer->sharedMaterials()) {
            if (!material) continue;
            if (parent) parent->usedMaterials.insert(material);
            // Without the settings asset the lamp keeps its own shader: it still switches, unlit.
            if (!settings) continue;
            material->SetShader(settings->lampsShader);
            // A glow texture that the material already has is kept; the default only fills a gap.
            if (!material->GetTexture("_EmissionMap")) material->SetTexture("_EmissionMap", settings->defaultGlowTexture);
        }
    }
}

void VehicleLamps::Lamps::SetBlock(const std::shared_ptr<const engine::MaterialPropertyBlock>& block) {
    // A new group has no current block, so its first call with a level always reaches the
    // renderers. The block is dereferenced below and must not be null.
    if (block == currentBlock) return;
    currentBlock = block;
    bool lost = false;
    for (const auto& renderer : renderers) {
        if (renderer) renderer->SetPropertyBlock(*block);
        else lost = true;
    }
    // Removal waits until the loop is over, because erasing inside it would invalidate its
    // iterators. Lost renderers therefore stay listed until the level next changes.
    if (lost) std::erase_if(renderers, [](const engine::Ref<engine::MeshRenderer>& r) { return !r; });
}

VehicleLamps::VehicleLamps() {
    // The blocks are shared by all instances, so this replaces them for existing vehicles too.
    // Their groups still hold the old pointers, see a difference at the next Update and apply the
    // same level once more.
    blockOff = GlowBlock(0.0f);
    blockMid = GlowBlock(1.0f);
    blockOn = GlowBlock(2.0f);
}

// Copies only the base part and the switch states. The groups are built by their member
// initializers, so their parent is this object; copying them would leave it pointing at the other
// one.
VehicleLamps::VehicleLamps(const VehicleLamps& other) : VehiclePart(other), isOn(other.isOn) {
    blockOff = GlowBlock(0.0f);
    blockMid = GlowBlock(1.0f);
    blockOn = GlowBlock(2.0f);
}

VehicleLamps::Lamps* VehicleLamps::GroupOf(PartType lampType) {
    switch (lampType) {
        case PartType::Lamp_CityLight: return &cityLight;
        case PartType::Lamp_Brake: return &brake;
        case PartType::Lamp_Reverse_Front: return &frontReverse;
        case PartType::Lamp_Reverse_Back: return &backReverse;
        case PartType::Lamp_Hazard_Front: return &frontHazard;
        case PartType::Lamp_Hazard_Rear: return &rearHazard;
        // The dashboard indicator shares the group of the outside lamps, so the two blink
        // together.
        case PartType::Lamp_Turn_Left:
        case PartType::Indicator_Turn_Left: return &signalTurnLeft;
        case PartType::Lamp_Turn_Right:
        case PartType::Indicator_Turn_Right: return &signalTurnRight;
        case PartType::Indicator_Fuel: return &indFuel;
        case PartType::Indicator_Alarm: return &indAlarm;
        case PartType::Indicator_Parking: return &indParking;
        case PartType::Indicator_Doors: return &indDoors;
        case PartType::Indicator_Light_Near: return &indNearLight;
        case PartType::Indicator_Light_Far: return &indFarLight;
        default: return nullptr;
    }
}

void VehicleLamps::RegisterLamp(engine::GameObject* object, PartType lampType) {
    if (Lamps* group = GroupOf(lampType)) group->RegisterObject(object);
}

void VehicleLamps::UpdateRelay(float dt) {
    turnRelayTime -= dt;
    if (turnRelayTime > 0.0f) return;
    while (turnRelayTime <= 0.0f) turnRelayTime += turnRelayInterval;
    turnRelayIsOn = !turnRelayIsOn;
}

bool VehicleLamps::MovedBackwards() const {
    // The last frame's horizontal displacement, taken back to front (previous minus current place).
    if (!hasLastPosition_) return false;
    const engine::Transform& body = vehicle ? vehicle->transform() : transform().root();
    engine::Vector3 moved = lastPosition_ - body.position();
    moved.y = 0.0f;
    // Facing +z and rolling from z = 5 to 4.95, the difference is +0.05 along forward, which
    // passes; driving forwards makes it negative. The threshold, in distance per frame, keeps tiny
    // movements from lighting the lamps.
    return engine::Vector3::Dot(moved, body.forward()) > 0.01f;
}

void VehicleLamps::Update() {
    const engine::VehicleController* controller = vehicle ? vehicle->controller.get() : nullptr;
    const VehicleLights* lights = vehicle ? vehicle->lights.get() : nullptr;
    const auto level = [](bool on) { return on ? blockOn : blockOff; };
    const bool headlightOn = isOn.headlightNear || isOn.headlightFar;

    const bool lightsOn = lights && lights->state != VehicleLights::HeadlightState::Off;
    cityLight.SetBlock(level(lightsOn || isOn.dim));
    const bool braking = controller && controller->brakeInput > 0.0f;
    // The brake lamps double as tail lamps: full while braking, half with a headlight on. The
    // headlight state comes from the isOn flags, whereas the city lights above also follow the
    // state of VehicleLights.
    brake.SetBlock(braking ? blockOn : (headlightOn ? blockMid : blockOff));

    UpdateRelay(engine::Time::deltaTime());
    // The relay runs whether or not a signal is on, so everything that blinks stays in step, and a
    // signal just switched on may wait up to half a period before it lights.
    signalTurnLeft.SetBlock(level((isOn.alarm || isOn.leftSignal) && turnRelayIsOn));
    signalTurnRight.SetBlock(level((isOn.alarm || isOn.rightSignal) && turnRelayIsOn));
    indAlarm.SetBlock(level(isOn.alarm && turnRelayIsOn));
    indNearLight.SetBlock(level(isOn.headlightNear));
    indFarLight.SetBlock(level(isOn.headlightFar || isOn.dim));
    indDoors.SetBlock(level(isOn.doors));
    indFuel.SetBlock(level(isOn.fuel));
    indParking.SetBlock(level(isOn.parking));

    // Negative throttle alone is not enough, since the vehicle may still be rolling forwards.
    const bool reversing = controller && controller->throttleInput < 0.0f && MovedBackwards();
    frontReverse.SetBlock(level(reversing));
    backReverse.SetBlock(level(reversing));
    const engine::Transform& body = vehicle ? vehicle->transform() : transform().root();
    // Must come after MovedBackwards; stored earlier, the displacement would be zero and the
    // reverse lamps would stay dark.
    lastPosition_ = body.position();
    hasLastPosition_ = true;

    const float steer = controller ? std::fabs(controller->steerInput) : 0.0f;
    // Cancels the turn signals when the steering returns, whichever way it was turned: 0.7 last
    // frame and 0.3 now clears both, while a turn that stays below 0.5 does not. The alarm is left
    // on. A missing controller counts as steering 0.
    if (wasSteerInput >= 0.5f && steer < 0.5f) {
        isOn.leftSignal = false;
        isOn.rightSignal = false;
    }
    wasSteerInput = steer;
}

const EditableClass& VehicleLamps::EditableMembers() {
    static const EditableClass table("VehicleLamps", &VehiclePart::EditableMembers());
    return table;
}
