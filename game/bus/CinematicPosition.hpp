// One cinematic shot: where the camera stands near the road, and how it watches the bus go by.
#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Vector.hpp"
#include "engine/physics/Physics.hpp"

namespace engine {
class VehicleController;
}

enum class CinematicCameraView { POS_01 = 0, POS_02 = 1, POS_03 = 2, POS_04 = 3, DROPDOWN_01 = 4, DROPDOWN_02 = 5,
                                 FLY_CAM = 6, FRONT_VIEW = 7 };

/// A shot, authored under the cinematic placeholder on the bus. `camera` and `target` are objects:
/// the main camera and what it shows. The shot ends (`IsDone`) when the bus is far enough, its time is
/// up or something blocks the view; riding shots never end by themselves.
class CinematicPosition {
public:
    /// The shot's anchor (drop-down shots: its first and second child are the top and the bottom).
    engine::Ref<engine::Transform> transform;
    CinematicCameraView CamView = CinematicCameraView::POS_01;
    bool IsFollowingTarget = false;
    float Timer = 3.0f;
    float Distance = 30.0f;
    float DistanceFromCamera = 0.0f;
    bool IsDone = false;
    engine::Vector3 firstPosition = engine::Vector3::zero();
    engine::Vector3 Offset = engine::Vector3::zero();
    float Speed = 2.0f;
    bool IsEndTimer = false;
    bool IsEndTransition = false;
    engine::Vector3 rotationOffset = engine::Vector3::zero();
    bool IsSetNewPosition = false;
    engine::Ref<engine::VehicleController> _vehicleController;
    engine::RaycastHit HitInfo;
    engine::Ref<engine::Transform> start_dropDown;
    engine::Ref<engine::Transform> end_dropDown;
    int MovingIndex = 0;
    engine::Vector3 start = engine::Vector3::zero();
    engine::Vector3 end = engine::Vector3::zero();

    bool IsDropDown() const {
        return CamView == CinematicCameraView::DROPDOWN_01 || CamView == CinematicCameraView::DROPDOWN_02;
    }

    /// Puts the camera on the shot's anchor and notes where the bus is.
    void SetCineCamView(engine::GameObject& camera, engine::GameObject& target);
    /// One frame of the shot.
    void RunCineCamView(engine::GameObject& camera, engine::GameObject& target);
    /// Moves the camera clear of whatever blocks the sight line from the bus to the anchor.
    void UpdatePosition(engine::GameObject& target, engine::GameObject& camera);
    void ResetVariables() { IsSetNewPosition = IsEndTimer = IsEndTransition = false; }

    /// The sight line from the target to the anchor hits something other than a traffic car.
    bool IsAnyObstacleInFront(engine::GameObject& target);
    void CamMoveVertical(engine::GameObject& camera, engine::Vector3 first, engine::Vector3 current,
                         float maxDistance, const std::string& direction);

private:
    void SmoothLook(engine::Transform& camera, const engine::Transform& target) const;
    void EndShot();
    float BusSpeed() const;
    void RunNormal(engine::Transform& camera, engine::Transform& target, engine::GameObject& targetObject);
    void RunDropDown(engine::GameObject& camera, engine::Transform& target);
};
