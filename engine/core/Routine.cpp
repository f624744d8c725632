/*
 * Connects coroutines to the task that runs them. Awaiting a wait object stores a RoutineWait in
 * the task, while awaiting a Routine pushes the child onto the task's stack. Both find the task
 * through the promise, so it must be set before the first suspending await. Wait deadlines and
 * frame numbers come from the current engine, which must therefore exist.
 */
#include "engine/core/Routine.hpp"

#include <cassert>

#include "engine/core/AsyncOperation.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/RoutineScheduler.hpp"

namespace engine {
namespace {

TimeState& Clock() { return Engine::Current().time(); }

RoutineWait MakeWait(RoutineWait::Kind kind) {
    RoutineWait w;
    w.kind = kind;
    w.frame = Clock().frameCount;
    return w;
}

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // Frees the coroutine held so far, which would otherwise leak; the self-assignment test
        // keeps this from destroying the one being moved.
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

Routine::Handle Routine::Release() {
    Handle h = handle_;
    // Clearing the member keeps the destructor from destroying a coroutine the caller now holds.
    handle_ = nullptr;
    return h;
}

// The nested sequence goes on top of the awaiting one's stack; the scheduler runs it next, in this same
// resumption, and resumes the parent as soon as it ends.
void Routine::await_suspend(Handle parent) {
    assert(handle_ && "awaiting an empty Routine");
    RoutineTask* task = parent.promise().task;
    assert(task && "a Routine can only be awaited inside a started timed sequence");
    Handle child = Release();
    // The child shares its parent's task, so its own waits and nested sequences land in the same
    // place.
    child.promise().task = task;
    task->stack.push_back(child);
}

namespace detail {
void SetWait(Routine::Handle h, RoutineWait wait) {
    RoutineTask* task = h.promise().task;
    assert(task && "engine waits can only be awaited inside a started timed sequence");
    // Replaces the whole wait, so no predicate or operation from an earlier one lingers.
    task->wait = std::move(wait);
}
}  // namespace detail

void NextFrame::await_suspend(Routine::Handle h) const { detail::SetWait(h, MakeWait(RoutineWait::Kind::NextFrame)); }

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    RoutineWait w = MakeWait(RoutineWait::Kind::GameTime);
    // The deadline is fixed here: 1.5 seconds awaited at game time 4 gives 5.5.
    w.until = Clock().time + seconds;
    detail::SetWait(h, std::move(w));
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    RoutineWait w = MakeWait(RoutineWait::Kind::RealTime);
    w.until = Clock().realtime + seconds;
    detail::SetWait(h, std::move(w));
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    RoutineWait w = MakeWait(RoutineWait::Kind::EndOfFrame);
    // Awaited before the end of this frame: due this frame; awaited during it: due at the next one.
    if (!Engine::Current().routines().inEndOfFrame()) w.frame -= 1;
    // Awaited in frame 7 before its end, the wait stores 6; awaited during the end-of-frame phase,
    // it stores 7.
    detail::SetWait(h, std::move(w));
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
    RoutineWait w = MakeWait(RoutineWait::Kind::FixedUpdate);
    // For this kind the field holds the count of fixed steps instead of the frame number.
    w.frame = Engine::Current().routines().fixedStepCount();
    detail::SetWait(h, std::move(w));
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    RoutineWait w = MakeWait(RoutineWait::Kind::Until);
    // Copied, not moved, so the same wait object can be awaited again.
    w.done = predicate;
    detail::SetWait(h, std::move(w));
}

void WaitWhile::await_suspend(Routine::Handle h) const {
    RoutineWait w = MakeWait(RoutineWait::Kind::Until);
    // Reuses the Until kind with the answer inverted; the lambda owns its copy of the predicate
    // and does not depend on this object.
    w.done = [p = predicate] { return !p(); };
    detail::SetWait(h, std::move(w));
}

// A null operation counts as done, so awaiting it continues without suspending.
bool OperationAwaiter::await_ready() const noexcept { return !operation || operation->isDone(); }

void OperationAwaiter::await_suspend(Routine::Handle h) const {
    RoutineWait w = MakeWait(RoutineWait::Kind::Operation);
    w.operation = operation;
    detail::SetWait(h, std::move(w));
}

OperationAwaiter operator co_await(std::shared_ptr<AsyncOperation> operation) {
    return OperationAwaiter{std::move(operation)};
}

}  // namespace engine
