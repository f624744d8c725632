// A running change over time (a value, a move, a fade): timing, ease, callbacks and killing.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/ObjectRegistry.hpp"
#include "engine/tween/Easing.hpp"

namespace engine {

class Object;
class Sequence;
class Tweens;

/// Base of every tween. Tweens are made by Tweens::To, Tweens::CreateSequence and the shortcuts
/// (DOMove, DOFade ...), and are stepped once a frame by Tweens. Hold them as std::shared_ptr<Tween>;
/// the setters return the same tween so calls chain:
///     auto t = DOMove(transform, end, 0.3f)->SetEase(Ease::OutQuart)->SetUpdate(true);
///
/// Lifetime: a tween is active from creation until it completes or is killed; after that it does
/// nothing and IsActive() is false. Its start value is taken at its first step after the delay, so
/// it starts from wherever its target stands then. A tween whose target (SetTarget; the shortcuts set
/// it) is destroyed stops at its next step without callbacks.
///
/// A timed sequence waits for a tween with `co_await WaitUntil([t] { return !t->IsActive(); });`.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    std::shared_ptr<Tween> SetEase(Ease ease);
    /// true: runs on real time, also while the time scale is 0; false (the default): on game time.
    std::shared_ptr<Tween> SetUpdate(bool ignoreTimeScale);
    /// Seconds (on the tween's own clock) before it starts; ignored once the tween has started.
    std::shared_ptr<Tween> SetDelay(float seconds);
    /// The object the tween works on; Tweens::Kill(target) finds it by this, and it stops silently
    /// once the object is destroyed.
    std::shared_ptr<Tween> SetTarget(const Object* target);
    /// Runs after every step, the last one included.
    std::shared_ptr<Tween> OnUpdate(std::function<void()> callback);
    /// Runs once when the tween reaches its end (not when it is killed without completing).
    std::shared_ptr<Tween> OnComplete(std::function<void()> callback);

    /// Stops the tween. With complete, it first jumps to its end value and runs OnUpdate and
    /// OnComplete. Killing a tween that is no longer active does nothing.
    void Kill(bool complete = false);
    bool IsActive() const { return active_; }
    /// True once the tween reached its end (by time or by Kill(true)).
    bool IsComplete() const { return complete_; }

    float duration() const { return duration_; }
    /// Seconds played so far, delay not counted.
    float elapsed() const { return elapsed_; }
    Ease ease() const { return ease_; }
    bool ignoreTimeScale() const { return ignoreTimeScale_; }
    float delay() const { return delay_; }
    /// True when target was set with SetTarget and is that object.
    bool HasTarget(const Object* target) const;

protected:
    explicit Tween(float duration);

    /// Called once, at the first step after the delay: take start values.
    virtual void Startup() = 0;
    /// Plays dt seconds (delay already spent); sets done when the end is reached and returns the time
    /// left over past the end.
    virtual float Play(float dt, bool& done) = 0;
    /// Puts the target at the end value (Kill(true)).
    virtual void JumpToEnd() = 0;

    /// Shared by the value tweens: moves elapsed on by dt, clamped to the duration.
    float AdvanceClock(float dt, bool& done);
    bool started() const { return started_; }
    void MarkStarted() { started_ = true; }

private:
    friend class Tweens;
    friend class Sequence;

    /// One step of dt seconds; returns the seconds left over when the tween ended in this step.
    float Advance(float dt);
    bool TargetLost() const;
    void Finish();

    float duration_;
    float elapsed_ = 0.0f;
    float delay_ = 0.0f;
    float delayLeft_ = 0.0f;
    Ease ease_ = Easing::Default;
    bool ignoreTimeScale_ = false;
    bool active_ = true;
    bool complete_ = false;
    bool started_ = false;
    bool inSequence_ = false;
    bool hasTarget_ = false;
    ObjectHandle target_;
    std::function<void()> onUpdate_;
    std::function<void()> onComplete_;
};

}  // namespace engine
