// Base of game components: the engine's lifecycle calls, timed sequences and delayed calls.
#pragma once

#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace engine {

/// Order of calls: Awake when created (or on the first activation of an object made inactive); OnEnable
/// on every activation; Start once, before the first Update, after every component of its scene has
/// woken; then per fixed step FixedUpdate, per frame Update and LateUpdate (after all other per-frame
/// work); OnDisable on deactivation; OnDestroy when destroyed. Objects not active in the hierarchy, and
/// disabled behaviours, get no frame or physics calls. The application calls go to every active and
/// enabled behaviour.
class Behaviour : public Component {
public:
    Behaviour() = default;
    /// Copies the enabled flag only; lifecycle state, sequences and delayed calls are not copied.
    Behaviour(const Behaviour& other);
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    /// Disabling delivers OnDisable; enabling an active object's behaviour delivers OnEnable. Timed
    /// sequences keep running while a behaviour is disabled (they end with the object's deactivation).
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    /// Starts a timed sequence hosted by this behaviour and runs it up to its first wait before returning.
    /// On an object that is not active in the hierarchy nothing runs: a warning is logged and the handle
    /// is empty.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops a sequence of this behaviour; an empty, ended or foreign handle is ignored.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    /// Calls fn after `seconds` of game time, unless cancelled or this behaviour is destroyed first.
    void Invoke(std::function<void()> fn, float seconds);
    /// Calls fn after `delay` seconds of game time, then every `rate` seconds.
    void InvokeRepeating(std::function<void()> fn, float delay, float rate);
    /// Cancels every pending delayed call of this behaviour.
    void CancelInvoke();
    bool IsInvoking() const;

private:
    friend class World;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableDelivered_ = false;
    bool wakePending_ = false;
    int worldIndex_ = -1;
};

}  // namespace engine
