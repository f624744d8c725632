// The driver-seat camera and the upper-deck camera: a view point on the bus with a little look-around.
#pragma once

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/bus/CameraMode.hpp"

/// Sits on the driver view point and looks the seat's way, turned by up to `maxDriverTurn` degrees by a
/// drag; lifting the finger springs the view back to `driverPosPref` in 50 equal steps.
class CameraAttachTo : public CameraMode {
public:
    engine::Ref<engine::Transform> attachTarget;
    float maxDriverTurn = 11.0f;
    float resetSpeed = 0.02f;
    float horizontalSpeed = 0.01f;
    std::string horizontalAxis = "Mouse X";
    /// The seat yaw to spring back to.
    float driverPosPref = 0.0f;
    float input = 0.0f;
    bool beginBack = false;
    bool isBack = false;
    float step = 0.0f;
    /// The look-around yaw.
    float localOrbitX = 0.0f;
    float deltaLocalOrbitX = 0.0f;
    float deltaLocalOrbitStart = 0.0f;
    bool shouldAdjustDefaultRotation = false;
    /// The pivot under the view point; made once, it goes with that bus.
    engine::Ref<engine::GameObject> targetChild;

    void SetViewConfig(engine::VehicleViewConfig* viewConfig) override;
    void Reset(engine::Transform& camera, engine::Transform* target, engine::Vector3 targetOffset) override;
    void Update(engine::Transform& camera, engine::Transform* target, engine::Vector3 targetOffset) override;
    void RestoreState(engine::Transform& camera, engine::Transform* target, engine::Vector3 targetOffset,
                      bool) override {
        Reset(camera, target, targetOffset);
    }

    /// The next update snaps the view to `driverPosPref`.
    void AdjustDefaultRotation() { shouldAdjustDefaultRotation = true; }
    /// True when a touch is on the screen and the first one has just ended.
    static bool shouldBeginBack();

protected:
    /// Points the camera along the pivot turned by `localOrbitX`.
    void Turn(engine::Transform& camera);
    /// Makes the pivot under `attachTarget` when there is none yet.
    void MakePivot(const char* name);
};

/// The same view from the deck view point of a double-decker; its yaw springs back to 0.
class CameraDeck : public CameraAttachTo {
public:
    void SetViewConfig(engine::VehicleViewConfig* viewConfig) override;
    void Reset(engine::Transform& camera, engine::Transform* target, engine::Vector3 targetOffset) override;
};
