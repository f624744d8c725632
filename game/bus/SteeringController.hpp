// Tunes the on-screen steering wheel: sensitivity scale, its drift with deflection, and engine-speed spring-back.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/CatalogueRecords.hpp"

namespace engine {
class TouchSteeringWheel;
struct AxisConfig;
class InputRig;
}  // namespace engine
class ZORVEKVehicleAudio;

/// Sits on the touch-control rig of the in-drive interface (a TouchInputRig on its object or a parent).
class SteeringController : public engine::Behaviour {
public:
    /// The rig's wheel of that name is the touch wheel.
    std::string touchSteeringWheelName = "SteeringWheel";
    float defaultMaxTurnAngle = 450.0f;
    /// Milliseconds.
    float defaultMaxReturnTime = 250.0f;

    engine::TouchSteeringWheel* touchSteeringWheel() const;
    engine::AxisConfig* horizontalConfig() const;
    float playerScale() const { return _playerScale; }
    float actualScale() const { return _actualScale; }
    float scaleStep() const { return _scaleStep; }
    const Steer& selectedSteer() const { return _selectedSteer; }

    void ApplySteerChanges(float steerSensitivity, const std::string& steerID);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::InputRig* rig() const;
    engine::Ref<ZORVEKVehicleAudio> _busAudio;
    float _playerScale = 1.0f;
    float _actualScale = 1.0f;
    float _scaleStep = 0.0f;
    Steer _selectedSteer;
};
