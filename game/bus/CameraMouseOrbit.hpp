// The orbit camera: circles the bus by drag and zooms by scroll, keeping its angle relative to the bus.
#pragma once

#include <string>

#include "engine/math/Quaternion.hpp"
#include "game/bus/CameraMode.hpp"

/// Orbits the target at `m_orbitDistance`. Leaving the mode stores its rotation relative to the bus,
/// entering again (or a track switch) resumes from it unless DefaultAlign was asked for in between.
class CameraMouseOrbit : public CameraMode {
public:
    float distance = 10.0f;
    float minVerticalAngle = -20.0f;
    float maxVerticalAngle = 80.0f;
    float horizontalSpeed = 5.0f;
    float verticalSpeed = 2.5f;
    float orbitDamping = 4.0f;
    float minDistance = 5.0f;
    float maxDistance = 50.0f;
    float distanceSpeed = 10.0f;
    float distanceDamping = 4.0f;
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    std::string distanceAxis = "Mouse ScrollWheel";
    /// Yaw and pitch in degrees.
    float m_orbitX = 0.0f;
    float m_orbitY = 0.0f;
    float m_orbitDistance = 0.0f;
    float defaultDistance = 0.0f;
    bool needReset = true;
    engine::Quaternion localRotation = engine::Quaternion::identity();
    bool alreadyDefault = false;

    void SetViewConfig(engine::VehicleViewConfig* viewConfig) override;
    void Initialize(engine::Transform& camera) override;
    void DefaultAlign(engine::Transform& camera, engine::Transform* target) override;
    void Reset(engine::Transform& camera, engine::Transform* target, engine::Vector3 targetOffset) override;
    void Update(engine::Transform& camera, engine::Transform* target, engine::Vector3 targetOffset) override;
    void OnDisable(engine::Transform& camera, engine::Transform* target, engine::Vector3 targetOffset) override {
        SaveState(camera, target, targetOffset);
    }
    void SaveState(engine::Transform& camera, engine::Transform* target, engine::Vector3 targetOffset) override;
    void RestoreState(engine::Transform& camera, engine::Transform* target, engine::Vector3 targetOffset,
                      bool immediate) override;
};
