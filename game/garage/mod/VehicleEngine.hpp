// The engine and gearboxes of a mod vehicle: ignition and starter, speed measured from the movement,
// engine speed from the gear, and gears picked by speed or by two keys.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/math/Vector.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/garage/mod/VehiclePart.hpp"

class TransformAnimator;

/// A part of the vehicle template. The vehicle's controls switch `isEgnitionOn`; the starter turns for
/// the settings' starter time before the engine runs.
class VehicleEngine : public VehiclePart {
public:
    float force = 20000.0f;
    float maxRPM = 2500.0f;
    float idleRPM = 600.0f;
    float shiftUpRPM = 1400.0f;
    /// km/h: full scale of the speed needle.
    float maxSpeed = 120.0f;
    float RPM = 0.0f;
    /// km/h, measured from the horizontal movement of the last quarter second.
    float speed = 0.0f;
    engine::Vector3 lastPosition;
    engine::Ref<engine::VehicleController> controller;
    std::string currentGearName;
    int currentGear = 0;
    engine::Vector3 moveDirection;
    bool isEgnitionOn = false;

    bool isStarterRunning() const { return starterRunning_; }
    bool isEngineRunning() const { return engineRunning_; }

    /// Makes a gauge needle follow the engine: speed and RPM over their full scales, fuel at half.
    void RegisterArrow(TransformAnimator& animator, PartType arrowType);

    bool IsPredefined() const override { return true; }
    void Start() override;
    void Update() override;

    static const EditableClass& EditableMembers();
    const EditableClass& editableClass() const override { return EditableMembers(); }

private:
    engine::Routine Ignition();
    void UpdateRPM();

    struct Movement {
        float distance;
        float time;
    };
    std::deque<Movement> recent_;
    float recentDistance_ = 0.0f;
    float recentTime_ = 0.0f;

    bool starterRunning_ = false;
    bool engineRunning_ = false;
};

/// One gearbox of the vehicle template; the vehicle enables one of its two (automatic or manual).
class VehicleTransmission : public VehiclePart {
public:
    struct Gear : EditableObject {
        /// Multiplies the engine's force.
        float ratio = 0.0f;
        /// km/h above which the next gear is taken, and the base of this gear's top speed.
        float shiftNextSpeed = 0.0f;

        static const EditableClass& EditableMembers();
        const EditableClass& editableClass() const override { return EditableMembers(); }
    };

    static constexpr float gearShiftTime = 0.2f;

    bool automatic = true;
    float shiftDownRPM = 1000.0f;
    float shiftUpRPM = 2000.0f;
    /// -1 is neutral.
    int currentGear = 0;
    int prevGear = 0;
    /// Shift time left; counts down by the frame time.
    float gearShifting = 0.0f;
    std::vector<Gear> gears = std::vector<Gear>(4);

    bool isShifting() const { return gearShifting > 0.0f; }
    std::string currentGearName() const { return currentGear == -1 ? "N" : std::to_string(currentGear + 1); }
    /// The controller's top speed (20 % above the shift speed) and drive force (engine force x ratio).
    void ApplyGearToVehicle(const Gear& gear);

    bool IsPredefined() const override { return true; }
    void Update() override;

    static const EditableClass& EditableMembers();
    const EditableClass& editableClass() const override { return EditableMembers(); }

private:
    void UpdateAutomatic(const VehicleEngine& engine);
    void UpdateManual(const VehicleEngine& engine);
};
