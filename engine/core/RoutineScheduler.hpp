// Runs the timed sequences and delayed calls of all behaviours at their points of the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.hpp"

namespace engine {

class Behaviour;

/// One started sequence: a stack of coroutines (nested sequences on top) and what the top one waits for.
struct RoutineTask {
    std::uint64_t id = 0;
    const Behaviour* host = nullptr;
    std::vector<Routine::Handle> stack;
    RoutineWait wait;
    bool running = false;
    bool stopped = false;
    bool dead = false;
};

/// Owned by the Engine. Coroutine frames are destroyed when their sequence ends or is stopped, never
/// while they run: a sequence stopped from inside itself is torn down when it next suspends.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();

    RoutineHandle Start(const Behaviour& host, Routine routine);
    void Stop(const Behaviour& host, RoutineHandle handle);
    void StopAll(const Behaviour& host);
    bool IsRunning(RoutineHandle handle) const;
    /// The running sequence of `host` started with `coroutine`; empty when there is none.
    RoutineHandle Find(const Behaviour& host, Routine::Handle coroutine) const;
    std::size_t runningCount() const;

    /// Resumes sequences waiting for the next frame, a time, a condition or an operation.
    void ResumeFrame();
    void ResumeEndOfFrame();
    /// Called after each fixed step.
    void ResumeFixedStep();
    std::int64_t fixedStepCount() const { return fixedSteps_; }
    bool inEndOfFrame() const { return inEndOfFrame_; }

    void AddInvoke(const Behaviour& host, std::function<void()> fn, float delay, float rate, bool repeating);
    void CancelInvokes(const Behaviour& host);
    bool HasInvokes(const Behaviour& host) const;
    void RunInvokes();

    /// Removes finished entries; called by the frame loop between phases.
    void Compact();
    /// Destroys every sequence and delayed call.
    void Clear();

private:
    template <class Pred> void ResumeWhere(Pred&& due);
    void Drive(RoutineTask& task);
    void Finish(RoutineTask& task);
    static void MarkStopped(RoutineTask& task);
    bool Due(const RoutineWait& wait) const;

    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::uint64_t lastId_ = 0;
    std::int64_t fixedSteps_ = 0;
    bool inEndOfFrame_ = false;

    struct Invocation {
        const Behaviour* host;
        std::function<void()> fn;
        double due;
        float rate;
        bool repeating;
        bool dead;
    };
    std::vector<Invocation> invokes_;
};

}  // namespace engine
