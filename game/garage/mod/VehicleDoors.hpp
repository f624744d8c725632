// The door movement of a mod vehicle: every door follows one position that opens and closes over 1 s.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "game/garage/mod/VehiclePart.hpp"

class TransformAnimator;

/// A component of the mod vehicle's template. `opened` is the wanted state, set from outside; a change
/// during a movement takes effect when that movement ends.
class VehicleDoors : public engine::Behaviour {
public:
    /// 0 closed, 1 open.
    float delta = 0.0f;
    bool opened = false;

    /// Makes the animator follow the door position. Every door moves together; the type is not used.
    void RegisterDoor(TransformAnimator& animator, VehiclePart::PartType doorType);
    float GetDelta() const { return delta; }
    /// True while the doors rest open.
    bool isFullOpened() const { return step_ == Step::IdleOpened; }
    float speed() const;

    void Update() override;

private:
    enum class Step { IdleClosed, UpdateOpen, IdleOpened, UpdateClose };

    void IdleClosed();
    void UpdateOpen();
    void IdleOpened();
    void UpdateClose();

    Step step_ = Step::IdleClosed;
};
