// A tween made of other tweens played one after another.
#pragma once

#include <memory>
#include <vector>

#include "engine/tween/Tween.hpp"

namespace engine {

/// Plays its steps in the order appended; a step starts when the one before it ends (in the same frame
/// when that one ends early in it, so a zero-time step and the step after it both play in one frame).
/// Each step keeps its own ease, delay and callbacks; the sequence's own ease, and the steps' own
/// SetUpdate, are not used: the sequence's clock drives every step. Append steps before the first
/// frame of the sequence. A step whose target is destroyed is skipped. Make it with
/// Tweens::CreateSequence; its duration() reads 0.
class Sequence final : public Tween {
public:
    Sequence() : Tween(0.0f) {}

    /// Adds a step (a tween from Tweens::To or a shortcut); the sequence takes it over from the
    /// frame loop. Appending an inactive tween, or one already in a sequence, adds nothing.
    std::shared_ptr<Sequence> Append(std::shared_ptr<Tween> step);
    std::size_t stepCount() const { return steps_.size(); }

protected:
    void Startup() override {}
    float Play(float dt, bool& done) override;
    void JumpToEnd() override;

private:
    std::vector<std::shared_ptr<Tween>> steps_;
    std::size_t current_ = 0;
};

}  // namespace engine
