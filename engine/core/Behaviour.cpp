/*
 * Passes a behaviour's requests to the current engine: enabling goes to the world, timed sequences
 * and delayed calls go to the routine scheduler with this behaviour as their host. Destruction and
 * SetEnabled also work without an engine; starting a sequence on an active object or adding a
 * delayed call needs one.
 */
#include "engine/core/Behaviour.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/RoutineScheduler.hpp"
#include "engine/core/TreeRevision.hpp"
#include "engine/core/World.hpp"

namespace engine {

// The remaining members take their defaults, so a copy starts unawoken and in none of the world's
// lists.
Behaviour::Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

Behaviour::~Behaviour() {
    // Normally already retired by the destroy path; this covers objects freed without it.
    if (Engine::HasCurrent()) Engine::Current().world().Forget(*this);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the world refreshes, so that isActiveAndEnabled() already gives the new answer
    // there.
    enabled_ = enabled;
    TreeRevision::Note();
    if (Engine::HasCurrent()) Engine::Current().world().RefreshBehaviour(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!routine.valid()) return {};
    if (!gameObject().activeInHierarchy()) {
        Log::Warning("Timed sequence not started: the object '" + name() + "' is inactive");
        return {};
    }
    return Engine::Current().routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (handle) Engine::Current().routines().Stop(*this, handle);
}

void Behaviour::StopAllRoutines() { Engine::Current().routines().StopAll(*this); }

void Behaviour::Invoke(std::function<void()> fn, float seconds) {
    Engine::Current().routines().AddInvoke(*this, std::move(fn), seconds, 0.0f, false);
}

void Behaviour::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
    // A rate of 0 or less gives no interval to repeat at, so fn is called once after `delay`
    // instead.
    if (rate <= 0.0f) {
        Log::Error("InvokeRepeating needs a rate above 0; calling once");
        Invoke(std::move(fn), delay);
        return;
    }
    Engine::Current().routines().AddInvoke(*this, std::move(fn), delay, rate, true);
}

void Behaviour::CancelInvoke() { Engine::Current().routines().CancelInvokes(*this); }

bool Behaviour::IsInvoking() const { return Engine::Current().routines().HasInvokes(*this); }

}  // namespace engine
