/*
 * Drives the coroutines of behaviours and makes their delayed calls. Start runs a new sequence at
 * once up to its first wait; later passes find the waits that are due, clear them and drive those
 * sequences on. Code run by a pass may start, stop or cancel entries, so these are marked dead
 * while the pass walks by index and erased afterwards. The counters on each host must match its
 * unstopped sequences and live calls, as they let whole searches be skipped.
 */
#include "engine/core/RoutineScheduler.hpp"

#include <algorithm>
#include <cassert>

#include "engine/core/AsyncOperation.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Engine.hpp"

namespace engine {

// Clear counts down the host of each sequence not yet stopped, so those hosts must still exist
// here.
RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(const Behaviour& host, Routine routine) {
    auto task = std::make_unique<RoutineTask>();
    task->id = ++lastId_;
    task->host = &host;
    ++host.liveRoutines_;
    Routine::Handle h = routine.Release();
    h.promise().task = task.get();
    task->stack.push_back(h);
    // Tasks sit on the heap, so this reference and the promise's pointer stay valid when the
    // coroutine starts others and tasks_ grows.
    RoutineTask& ref = *task;
    tasks_.push_back(std::move(task));
    Drive(ref);
    // A coroutine that ends before its first wait is already dead here, so the caller gets an
    // empty handle.
    return ref.dead ? RoutineHandle{} : RoutineHandle{ref.id};
}

// Each turn looks up the top again, so a coroutine pushed by the running one goes next: A pushes
// B, B runs until it is done and is popped, then A resumes. A wait set by either one ends the
// loop.
void RoutineScheduler::Drive(RoutineTask& task) {
    task.running = true;
    try {
        while (!task.stopped && !task.stack.empty() && task.wait.kind == RoutineWait::Kind::None) {
            Routine::Handle top = task.stack.back();
            top.resume();
            if (top.done()) {
                top.destroy();
                // The top may have pushed nothing more; it is still the last entry when it is done.
                task.stack.pop_back();
            }
        }
    } catch (...) {
        task.running = false;
        Finish(task);
        throw;
    }
    task.running = false;
    if (task.stopped || task.stack.empty()) Finish(task);
}

void RoutineScheduler::Finish(RoutineTask& task) {
    while (!task.stack.empty()) {
        task.stack.back().destroy();
        task.stack.pop_back();
    }
    task.wait = {};
    MarkStopped(task);
    task.dead = true;
}

// The host is counted down when its sequence is stopped or ends, while the host still exists.
void RoutineScheduler::MarkStopped(RoutineTask& task) {
    // After a stop from inside the routine, Finish calls this again; by then the host is already
    // counted down and may be gone.
    if (task.stopped) return;
    task.stopped = true;
    --task.host->liveRoutines_;
}

void RoutineScheduler::Stop(const Behaviour& host, RoutineHandle handle) {
    for (auto& task : tasks_) {
        if (task->id != handle.id || task->host != &host || task->dead) continue;
        MarkStopped(*task);
        // A coroutine can't be destroyed while it executes; Drive tears it down once resume
        // returns.
        if (!task->running) Finish(*task);
        return;
    }
}

void RoutineScheduler::StopAll(const Behaviour& host) {
    if (host.liveRoutines_ == 0) return;
    for (auto& task : tasks_) {
        if (task->host != &host || task->dead) continue;
        MarkStopped(*task);
        if (!task->running) Finish(*task);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(tasks_.begin(), tasks_.end(), [&](const auto& t) { return t->id == handle.id && !t->dead; });
}

RoutineHandle RoutineScheduler::Find(const Behaviour& host, Routine::Handle coroutine) const {
    for (const auto& t : tasks_) {
        // The bottom of the stack is the coroutine given to Start, so a nested one is not found.
        if (t->host == &host && !t->dead && !t->stopped && !t->stack.empty() && t->stack.front() == coroutine) {
            return RoutineHandle{t->id};
        }
    }
    return {};
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->dead; }));
}

bool RoutineScheduler::Due(const RoutineWait& wait) const {
    const TimeState& clock = Engine::Current().time();
    // With wait.frame 10 nothing is due before frame 11, even if the time has passed or the
    // condition holds.
    if (clock.frameCount <= wait.frame) return false;
    switch (wait.kind) {
        case RoutineWait::Kind::NextFrame: return true;
        case RoutineWait::Kind::GameTime: return clock.time >= wait.until;
        case RoutineWait::Kind::RealTime: return clock.realtime >= wait.until;
        case RoutineWait::Kind::Until: return wait.done();
        case RoutineWait::Kind::Operation: return !wait.operation || wait.operation->isDone();
        default: return false;
    }
}

template <class Pred>
void RoutineScheduler::ResumeWhere(Pred&& due) {
    // Sequences started while this runs wait for the next pass: the bound is taken first.
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask* task = tasks_[i].get();
        if (task->dead || task->running || task->stopped) continue;
        if (!due(task->wait)) continue;
        // Drive resumes only while the wait kind is None, so the due wait must be cleared first.
        task->wait = {};
        Drive(*task);
    }
}

void RoutineScheduler::ResumeFrame() {
    ResumeWhere([this](const RoutineWait& w) { return Due(w); });
}

void RoutineScheduler::ResumeEndOfFrame() {
    inEndOfFrame_ = true;
    const std::int64_t frame = Engine::Current().time().frameCount;
    ResumeWhere([frame](const RoutineWait& w) { return w.kind == RoutineWait::Kind::EndOfFrame && frame > w.frame; });
    inEndOfFrame_ = false;
}

void RoutineScheduler::ResumeFixedStep() {
    // For these waits w.frame holds a step count: 5 comes due when the count reaches 6.
    const std::int64_t step = ++fixedSteps_;
    ResumeWhere([step](const RoutineWait& w) { return w.kind == RoutineWait::Kind::FixedUpdate && step > w.frame; });
}

void RoutineScheduler::AddInvoke(const Behaviour& host, std::function<void()> fn, float delay, float rate,
                                 bool repeating) {
    const double now = Engine::Current().time().time;
    invokes_.push_back({&host, std::move(fn), now + std::max(0.0f, delay), rate, repeating, false});
    ++host.liveInvokes_;
}

void RoutineScheduler::CancelInvokes(const Behaviour& host) {
    if (host.liveInvokes_ == 0) return;
    for (auto& inv : invokes_) {
        if (inv.host == &host && !inv.dead) {
            inv.dead = true;
            --host.liveInvokes_;
        }
    }
}

bool RoutineScheduler::HasInvokes(const Behaviour& host) const {
    if (host.liveInvokes_ == 0) return false;
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const auto& i) { return i.host == &host && !i.dead; });
}

void RoutineScheduler::RunInvokes() {
    const double now = Engine::Current().time().time;
    // Calls added by a call wait for the next pass; entries are addressed by index since the list grows.
    const std::size_t count = invokes_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (invokes_[i].dead || invokes_[i].due > now) continue;
        // Runs a copy, since the call may add invocations and reallocate the list that holds the
        // original.
        std::function<void()> fn = invokes_[i].fn;
        if (invokes_[i].repeating) {
            // Counts from the planned time, not from now, so late calls cause no drift. Due 1.0
            // with rate 0.5 at time 2.2 runs once and leaves 1.5 for the next pass to catch up.
            invokes_[i].due += invokes_[i].rate;
        } else {
            // Retired before the call, so a callback that cancels its host's invokes does not
            // count this one down twice.
            invokes_[i].dead = true;
            --invokes_[i].host->liveInvokes_;
        }
        fn();
    }
    std::erase_if(invokes_, [](const Invocation& i) { return i.dead; });
}

void RoutineScheduler::Compact() {
    std::erase_if(tasks_, [](const auto& t) { return t->dead && !t->running; });
}

void RoutineScheduler::Clear() {
    for (auto& task : tasks_) {
        if (!task->dead) Finish(*task);
    }
    tasks_.clear();
    invokes_.clear();
}

}  // namespace engine
