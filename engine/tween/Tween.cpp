/*
 * Runs the life cycle shared by all tweens: Advance spends the delay, calls Startup once, lets the
 * subclass Play the remaining time and ends in Finish. Kill(true) takes a similar route with
 * JumpToEnd in place of Play. Callbacks can kill the tween in the middle of either, so active_ is
 * checked again before Finish.
 */
#include "engine/tween/Tween.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"

namespace engine {

Tween::Tween(float duration) : duration_(std::max(0.0f, duration)) {}

std::shared_ptr<Tween> Tween::SetEase(Ease ease) {
    ease_ = ease;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetUpdate(bool ignoreTimeScale) {
    ignoreTimeScale_ = ignoreTimeScale;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetDelay(float seconds) {
    // Only before the tween has started; a delay set later would rewind nothing.
    if (!started_) {
        delay_ = std::max(0.0f, seconds);
        delayLeft_ = delay_;
    }
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetTarget(const Object* target) {
    hasTarget_ = target != nullptr;
    target_ = target ? target->handle() : ObjectHandle{};
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::OnUpdate(std::function<void()> callback) {
    onUpdate_ = std::move(callback);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return shared_from_this();
}

bool Tween::HasTarget(const Object* target) const {
    return hasTarget_ && target != nullptr && target->handle() == target_;
}

// hasTarget_ keeps a tween that was never given a target from counting as lost.
bool Tween::TargetLost() const { return hasTarget_ && ObjectRegistry::Resolve(target_) == nullptr; }

void Tween::Kill(bool complete) {
    if (!active_) return;
    if (!complete || TargetLost()) {
        active_ = false;
        return;
    }
    // Keeps this tween alive while its callbacks run, even if they drop the last handle to it.
    auto self = shared_from_this();
    // Killed before its first step: Startup still runs, since the setter may rely on what the
    // getter stores there.
    if (!started_) {
        started_ = true;
        Startup();
    }
    JumpToEnd();
    elapsed_ = duration_;
    if (onUpdate_) onUpdate_();
    // Skipped when OnUpdate has already ended the tween, so OnComplete cannot run twice.
    if (active_) Finish();
}

float Tween::AdvanceClock(float dt, bool& done) {
    elapsed_ += dt;
    done = elapsed_ >= duration_;
    if (!done) return 0.0f;
    // With duration 0.3, elapsed 0.25 and dt 0.1, left is 0.05 and elapsed stops at 0.3.
    float left = elapsed_ - duration_;
    elapsed_ = duration_;
    return left;
}

float Tween::Advance(float dt) {
    if (!active_) return dt;
    if (TargetLost()) {
        active_ = false;
        return 0.0f;
    }
    auto self = shared_from_this();
    if (delayLeft_ > 0.0f) {
        if (dt < delayLeft_) {
            delayLeft_ -= dt;
            return 0.0f;
        }
        // Only time past the delay is played: with 0.1 of the delay left, a dt of 0.25 gives Play
        // 0.15.
        dt -= delayLeft_;
        delayLeft_ = 0.0f;
    }
    if (!started_) {
        started_ = true;
        Startup();
    }
    bool done = false;
    float left = Play(dt, done);
    if (!active_) return 0.0f;  // killed by a step of its own (a sequence's step callback)
    if (onUpdate_) onUpdate_();
    if (!active_ || !done) return 0.0f;
    Finish();
    return left;
}

void Tween::Finish() {
    // Cleared before the callback, so a Kill from inside it does nothing.
    active_ = false;
    complete_ = true;
    if (onComplete_) onComplete_();
}

}  // namespace engine
