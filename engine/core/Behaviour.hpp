// Base of game components: the engine's lifecycle calls, timed sequences and delayed calls.
#pragma once

#include <functional>
#include <type_traits>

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

    /// Bits of ComponentType::hooks: the frame calls a behaviour class overrides.
    enum Hook : unsigned { kFixedUpdate = 1u, kUpdate = 2u, kLateUpdate = 4u };

private:
    friend class World;
    friend class RoutineScheduler;
    // Live sequences and pending delayed calls hosted here, so that stopping none costs nothing.
    mutable int liveRoutines_ = 0;
    mutable int liveInvokes_ = 0;
    /// Where this behaviour sits in the world's lists (-1: not in it).
    enum List { kAll, kUnstarted, kFixedList, kUpdateList, kLateList, kListCount };
    int listIndex_[kListCount] = {-1, -1, -1, -1, -1};
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableDelivered_ = false;
    bool wakePending_ = false;
};

// A hook counts as not overridden only when its name in T plainly is Behaviour's own; anything else
// (an override anywhere between, a hidden or overloaded name) is called as before.
template <class T>
concept InheritsFixedUpdate = std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
template <class T>
concept InheritsUpdate = std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
template <class T>
concept InheritsLateUpdate = std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;

template <class T>
struct ComponentHooks<T, std::enable_if_t<std::is_base_of_v<Behaviour, T>>> {
    static constexpr unsigned mask = (InheritsFixedUpdate<T> ? 0u : Behaviour::kFixedUpdate) |
                                     (InheritsUpdate<T> ? 0u : Behaviour::kUpdate) |
                                     (InheritsLateUpdate<T> ? 0u : Behaviour::kLateUpdate);
};

}  // namespace engine
