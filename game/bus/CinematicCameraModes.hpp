// The camera modes built on cinematic shots: the cinematic sequence, and the fly and front views.
#pragma once

#include <memory>

#include "engine/core/Ref.hpp"
#include "game/bus/CameraMode.hpp"
#include "game/bus/CinematicController.hpp"

/// Runs the scene's cinematic sequence from its first shot each time the mode is entered.
class CinematicCameraView_01 : public CameraMode {
public:
    engine::Ref<CinematicController> cineController;

    void Initialize(engine::Transform& camera) override;
    void OnEnable(engine::Transform& camera, engine::Transform* target, engine::Vector3 targetOffset) override;
    void Update(engine::Transform& camera, engine::Transform* target, engine::Vector3 targetOffset) override;
    void OnDisable(engine::Transform& camera, engine::Transform* target, engine::Vector3 targetOffset) override;
};

/// Stands on one uncategorised shot and keeps its pitch level: `FLY_CAM` or `FRONT_VIEW`.
class FixedShotView : public CameraMode {
public:
    engine::Ref<CinematicController> cineController;
    std::shared_ptr<CinematicPosition> _cinePos;
    engine::Vector3 originalEulerAngles = engine::Vector3::zero();

    explicit FixedShotView(CinematicCameraView kind) : kind_(kind) {}
    void Initialize(engine::Transform& camera) override;
    void OnEnable(engine::Transform& camera, engine::Transform* target, engine::Vector3 targetOffset) override;
    void Update(engine::Transform& camera, engine::Transform* target, engine::Vector3 targetOffset) override;

private:
    CinematicCameraView kind_;
};

class Flycam : public FixedShotView {
public:
    Flycam() : FixedShotView(CinematicCameraView::FLY_CAM) {}
};

class FrontView : public FixedShotView {
public:
    FrontView() : FixedShotView(CinematicCameraView::FRONT_VIEW) {}
};
