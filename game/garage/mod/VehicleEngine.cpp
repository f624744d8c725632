/*
 * Runs the ignition, measures speed from movement and turns that speed into a gear, an engine
 * speed and limits on the vehicle controller. Ignition is a routine begun in Start that cycles
 * through off, starter and running; its engineRunning_ flag decides whether a gearbox may give
 * drive force. VehicleEngine::Update produces the speed that the automatic gearbox picks a gear
 * from, and UpdateRPM reads that gear back. Engine and gearbox reach each other through the shared
 * ZVKVehicle, so both handle its absence.
 */
#include "game/garage/mod/VehicleEngine.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "game/garage/mod/TransformAnimator.hpp"
#include "game/garage/mod/ZVKVehicle.hpp"

namespace {

/// How long the starter turns before the engine runs (the settings asset's starter time).
constexpr float kStarterRunningTime = 0.6f;
/// Seconds of movement the speed is measured over.
constexpr float kSpeedWindow = 0.25f;

engine::Vector3 Flat(engine::Vector3 p) { return {p.x, 0.0f, p.z}; }

/// The vehicle's gearbox in use: the automatic one when it is enabled, else the manual one.
VehicleTransmission* ActiveTransmission(const ZVKVehicle* vehicle) {
    if (!vehicle) return nullptr;
    VehicleTransmission* automatic = vehicle->autoTransmission.get();
    if (automatic && automatic->enabled()) return automatic;
    return vehicle->manualTransmission.get();
}

}  // namespace

void VehicleEngine::RegisterArrow(TransformAnimator& animator, PartType arrowType) {
    // The needle functions capture a Ref instead of the raw pointer, because an animator can call
    // them after the engine is gone; the needle then reads 0.
    engine::Ref<VehicleEngine> self(this);
    switch (arrowType) {
        case PartType::Arrow_Speed:
            animator.GetDeltaFunc = [self] {
                const VehicleEngine* e = self.get();
                // At 60 km/h with maxSpeed 120 the needle stands at 0.5; the clamp holds it at
                // full scale above 120.
                return e ? std::clamp(e->speed / e->maxSpeed, 0.0f, 1.0f) : 0.0f;
            };
            break;
        case PartType::Arrow_RPM:
            animator.GetDeltaFunc = [self] {
                const VehicleEngine* e = self.get();
                return e ? e->RPM / e->maxRPM : 0.0f;
            };
            break;
        case PartType::Arrow_Fuel:
            animator.GetDeltaFunc = [] { return 0.5f; };
            break;
        default:
            break;
    }
}

void VehicleEngine::Start() { StartRoutine(Ignition()); }

engine::Routine VehicleEngine::Ignition() {
    // Has to happen before the first Update, or the first movement is measured from the default
    // lastPosition and shows up as a false speed.
    lastPosition = Flat(transform().position());
    // Each path through this loop must reach a co_await; one that did not would spin within a
    // single frame and hang the game.
    for (;;) {
        if (isEgnitionOn && !starterRunning_) {
            starterRunning_ = true;
            co_await engine::NextFrame{};
            // The switch is not looked at during this wait. Turning it off leaves the starter
            // running to the end, and only the state found afterwards decides whether the engine
            // starts.
            co_await engine::WaitForSeconds(kStarterRunningTime);
            starterRunning_ = false;
        }
        if (!isEgnitionOn) {
            // Switched off while the starter turned: the engine does not start.
            co_await engine::NextFrame{};
            continue;
        }
        engineRunning_ = true;
        while (isEgnitionOn) co_await engine::NextFrame{};
        engineRunning_ = false;
        co_await engine::NextFrame{};
    }
}

void VehicleEngine::Update() {
    const engine::Vector3 p = transform().position();
    // Old place minus new, so the vector points against the direction of travel. The speed below
    // uses only its length.
    moveDirection = {lastPosition.x - p.x, 0.0f, lastPosition.z - p.z};
    lastPosition = Flat(p);
    // The body moves only in physics steps, which frames do not match one to one (some frames have
    // none): the speed is the movement over the last quarter second, not over one frame.
    recent_.push_back({moveDirection.magnitude(), engine::Time::deltaTime()});
    recentDistance_ += recent_.back().distance;
    recentTime_ += recent_.back().time;
    // Drops the oldest sample only while the remaining ones still cover the window, so once filled
    // it spans 0.25 s or slightly more. With frames of 0.1 s it settles at three samples, 0.3 s.
    // The size check keeps the newest sample in any case.
    while (recent_.size() > 1 && recentTime_ - recent_.front().time >= kSpeedWindow) {
        recentDistance_ -= recent_.front().distance;
        recentTime_ -= recent_.front().time;
        recent_.pop_front();
    }
    // The factor 3.6 turns metres per second into km/h: 2.5 m in 0.25 s is 10 m/s, or 36 km/h. If
    // no time has passed, the speed is 0 instead of a division by zero.
    speed = recentTime_ > 0.0f ? recentDistance_ / recentTime_ * 3.6f : 0.0f;
    UpdateRPM();
}

void VehicleEngine::UpdateRPM() {
    // Idle speed stands when there is no gearbox, in neutral (-1) or when the gear index is
    // outside the list.
    RPM = idleRPM;
    const VehicleTransmission* transmission = ActiveTransmission(vehicle.get());
    if (!transmission) return;
    currentGearName = transmission->currentGearName();
    const int gear = transmission->currentGear;
    if (gear >= 0 && gear < static_cast<int>(transmission->gears.size())) {
        // Scaled so that the engine reaches its own shiftUpRPM exactly at the gear's shift speed:
        // with 1400 and a shift at 40 km/h, 30 km/h gives 1050. The gearbox has a separate field
        // of the same name, which is not used here.
        RPM = shiftUpRPM * speed / transmission->gears[static_cast<std::size_t>(gear)].shiftNextSpeed;
    }
}

const EditableClass& VehicleEngine::EditableMembers() {
    using C = VehicleEngine;
    static const EditableClass table = EditableTable<C>("VehicleEngine", &VehiclePart::EditableMembers())
                                           .Field("force", &C::force)
                                           .Field("maxRPM", &C::maxRPM)
                                           .Field("idleRPM", &C::idleRPM)
                                           .Field("shiftUpRPM", &C::shiftUpRPM)
                                           .Field("maxSpeed", &C::maxSpeed)
                                           .Build();
    return table;
}

void VehicleTransmission::ApplyGearToVehicle(const Gear& gear) {
    const ZVKVehicle* owner = vehicle.get();
    engine::VehicleController* controller = owner ? owner->controller.get() : nullptr;
    if (!controller) return;
    // For a shift speed of 60 km/h this gives 60 / 3.6 * 1.2 = 20 m/s. The margin matters to the
    // automatic gearbox, which shifts up only above the shift speed; a limit set right at it could
    // keep the vehicle from getting there.
    controller->maxSpeedForward = gear.shiftNextSpeed / 3.6f * 1.2f;
    const VehicleEngine* engine = owner->engine.get();
    controller->maxDriveForce = (engine ? engine->force : 0.0f) * gear.ratio;
}

void VehicleTransmission::Update() {
    // The shifting window ends after the shift time.
    gearShifting = std::max(0.0f, gearShifting - engine::Time::deltaTime());
    const ZVKVehicle* owner = vehicle.get();
    const VehicleEngine* engine = owner ? owner->engine.get() : nullptr;
    if (!engine) return;
    if (automatic) UpdateAutomatic(*engine);
    else UpdateManual(*engine);
}

void VehicleTransmission::UpdateAutomatic(const VehicleEngine& engine) {
    if (!engine.isEngineRunning()) {
        // Update found the engine through the vehicle before calling this, so the vehicle is not
        // checked again. Only the force is cut; the gear and the top speed stay as they were.
        if (auto* controller = vehicle->controller.get()) controller->maxDriveForce = 0.0f;
        return;
    }
    // At a standstill the gear shows as neutral, yet the first gear's limits are applied so that
    // the vehicle can pull away.
    if (engine.speed < 1.0f) {
        currentGear = -1;
        if (!gears.empty()) ApplyGearToVehicle(gears.front());
    } else if (!gears.empty()) {
        // The search restarts from the first gear each frame, so shifting down needs no rule of
        // its own and several gears can be passed at once. With shift speeds 20, 40, 60 and 80, a
        // speed of 50 stops at index 2, named "3". The last gear has no upper limit.
        currentGear = 0;
        while (currentGear + 1 < static_cast<int>(gears.size()) &&
               engine.speed > gears[static_cast<std::size_t>(currentGear)].shiftNextSpeed) {
            ++currentGear;
        }
        ApplyGearToVehicle(gears[static_cast<std::size_t>(currentGear)]);
    }
    // A change into or out of neutral counts as a shift too.
    if (currentGear != prevGear) gearShifting = gearShiftTime;
    prevGear = currentGear;
}

void VehicleTransmission::UpdateManual(const VehicleEngine& engine) {
    if (!engine.isEngineRunning()) {
        if (auto* controller = vehicle->controller.get()) controller->maxDriveForce = 0.0f;
        return;
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::E)) ++currentGear;
    if (engine::Input::GetKeyDown(engine::KeyCode::Q)) --currentGear;
    if (gears.empty()) return;
    // Q in the first gear gives -1, which is raised back to 0, so this gearbox has no neutral. The
    // empty check above must come first, since std::clamp needs an upper bound not below the lower
    // one.
    currentGear = std::clamp(currentGear, 0, static_cast<int>(gears.size()) - 1);
    ApplyGearToVehicle(gears[static_cast<std::size_t>(currentGear)]);
}

const EditableClass& VehicleTransmission::Gear::EditableMembers() {
    using C = Gear;
    static const EditableClass table = EditableTable<C>("VehicleTransmission+Gear", nullptr)
                                           .Field("ratio", &C::ratio)
                                           .Field("shiftNextSpeed", &C::shiftNextSpeed)
                                           .Build();
    return table;
}

const EditableClass& VehicleTransmission::EditableMembers() {
    using C = VehicleTransmission;
    static const EditableClass table =
        EditableTable<C>("VehicleTransmission", &VehiclePart::EditableMembers())
            .ObjectArrayField("gears", &C::gears, EditableField{.max = 32}, "VehicleTransmission+Gear")
            .Build();
    return table;
}
