#include "game/garage/mod/VehicleDoors.hpp"

#include "engine/core/Ref.hpp"
#include "engine/core/Time.hpp"
#include "game/garage/mod/TransformAnimator.hpp"

float VehicleDoors::speed() const { return engine::Time::deltaTime(); }

void VehicleDoors::RegisterDoor(TransformAnimator& animator, VehiclePart::PartType) {
    // The animator may outlive this component's object only as a destroyed part of the same vehicle;
    // a door source that is gone reads as closed.
    engine::Ref<VehicleDoors> self(this);
    animator.GetDeltaFunc = [self] {
        const VehicleDoors* doors = self.get();
        return doors ? doors->GetDelta() : 0.0f;
    };
}

void VehicleDoors::Update() {
    switch (step_) {
        case Step::IdleClosed: IdleClosed(); break;
        case Step::UpdateOpen: UpdateOpen(); break;
        case Step::IdleOpened: IdleOpened(); break;
        case Step::UpdateClose: UpdateClose(); break;
    }
}

void VehicleDoors::IdleClosed() {
    if (opened) step_ = Step::UpdateOpen;
}

void VehicleDoors::UpdateOpen() {
    delta += speed();
    if (delta < 1.0f) return;
    delta = 1.0f;
    step_ = opened ? Step::IdleOpened : Step::UpdateClose;
}

void VehicleDoors::IdleOpened() {
    if (!opened) step_ = Step::UpdateClose;
}

void VehicleDoors::UpdateClose() {
    delta -= speed();
    if (delta > 0.0f) return;
    delta = 0.0f;
    step_ = opened ? Step::UpdateOpen : Step::IdleClosed;
}
