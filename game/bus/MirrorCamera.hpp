// Paces a rear-view mirror camera: it renders on every second frame, the two mirrors taking turns.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/render/Camera.hpp"

/// Number 0 (left) is enabled on the frames between those of number 1 (right). The camera is only
/// enabled or disabled here; it draws when its target's pixels are read.
class MirrorCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> cam;
    engine::RoutineHandle routine;
    int num = 0;
    bool controlUpdates = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine UpdateInterval();
};
