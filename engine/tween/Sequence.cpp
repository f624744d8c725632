/*
 * Passes each frame's time along a list of tweens, the unused rest of one step feeding the next.
 * Appended steps are flagged inSequence_, which makes Tweens::Step skip and drop them, so they are
 * not advanced twice.
 */
#include "engine/tween/Sequence.hpp"

namespace engine {

std::shared_ptr<Sequence> Sequence::Append(std::shared_ptr<Tween> step) {
    auto self = std::static_pointer_cast<Sequence>(shared_from_this());
    if (!step || !step->IsActive() || step->inSequence_ || step.get() == this) return self;
    step->inSequence_ = true;
    steps_.push_back(std::move(step));
    return self;
}

float Sequence::Play(float dt, bool& done) {
    float left = dt;
    while (current_ < steps_.size()) {
        // Copied: a step's callback may append to or kill this sequence.
        std::shared_ptr<Tween> step = steps_[current_];
        if (step->IsActive()) {
            left = step->Advance(left);
            if (step->IsActive()) {
                done = false;
                return 0.0f;
            }
        }
        // A step's callback has ended this sequence, so no later step may play.
        if (!IsActive()) return 0.0f;
        ++current_;
    }
    done = true;
    return left;
}

void Sequence::JumpToEnd() {
    for (; current_ < steps_.size(); ++current_) {
        std::shared_ptr<Tween> step = steps_[current_];
        step->Kill(true);
    }
}

}  // namespace engine
