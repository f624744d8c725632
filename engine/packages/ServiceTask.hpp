// The asynchronous result of a service call, with continuations run on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// A handle to one asynchronous service operation; copies share the same operation.
///
/// The service finishes it on a later frame. A continuation added with ContinueWithOnMainThread runs
/// once, through Engine::Post, on the frame after the operation finished (or after it is added, when
/// the operation had already finished); it receives the finished task. Continuations are dropped
/// with the engine that would have run them.
class ServiceTask {
public:
    enum class Status { Running, RanToCompletion, Faulted, Canceled };

    /// A running operation.
    ServiceTask();

    Status status() const;
    /// Finished in any way (completed, faulted or cancelled).
    bool IsCompleted() const;
    bool IsFaulted() const;
    bool IsCanceled() const;
    /// The boolean result of operations that have one (activation: values changed).
    bool Result() const;

    void ContinueWithOnMainThread(std::function<void(const ServiceTask&)> continuation) const;

    /// Finishes the operation; for the service only. Finishing twice is ignored.
    void Finish(Status status, bool result = false) const;

private:
    struct State {
        Status status = Status::Running;
        bool result = false;
        std::vector<std::function<void(const ServiceTask&)>> continuations;
    };
    void PostContinuation(std::function<void(const ServiceTask&)> continuation) const;

    std::shared_ptr<State> state_;
};

}  // namespace engine
